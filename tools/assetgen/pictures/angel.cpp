// The angel: a small robed figure with a halo and two big white wings, seen from the front.
#include <cmath>

#include "pictures/palette.h"
#include "pictures/sprites.h"

namespace pictures {
namespace {

constexpr float kAxis = 32.0f;  // the figure is symmetric about the tile's middle

// How one wing is held: the arm rises from the shoulder at `lift` degrees to the wrist, and the
// feathers fan from hanging straight down (open 0) to spreading out past the wrist (open 1).
struct WingPose {
  float lift;
  float arm;
  float open;
  float reach;  // length of the longest feather
};

// Paints the wing on the right of the figure and its mirror image on the left.
void PaintWings(Sprite& s, WingPose pose, float shoulder_y) {
  const Vec root{37.0f, shoulder_y};
  const Vec wrist = root + Heading(Radians(pose.lift)) * pose.arm;
  constexpr int kFeathers = 7;
  for (int i = kFeathers - 1; i >= 0; --i) {
    const float u = static_cast<float>(i) / (kFeathers - 1);  // 0 inner .. 1 tip
    const Vec base = root + (wrist - root) * std::fmin(1.0f, 0.3f + u);
    const float hanging = -100.0f + 30.0f * u;
    const float spread = -90.0f + (pose.lift + 12.0f + 90.0f) * u;
    const float angle = Radians(hanging + (spread - hanging) * pose.open);
    const float length = pose.reach * (0.55f + 0.45f * u);
    const Vec tip = base + Heading(angle) * length;
    const Region feather = Stroke(base, tip, 2.8f, 1.3f);
    const Shader shade = Flat(kFeather.steps[i % 2 == 0 ? 2 : 3]);
    s.Paint(Union(feather, MirrorX(feather, kAxis)), shade, kFeather.steps[0]);
  }
  const Region arm = Union(Stroke(root, wrist, 3.6f, 3.0f), Circle(wrist, 3.0f));
  s.Paint(Union(arm, MirrorX(arm, kAxis)), Flat(kFeather.steps[3]), kFeather.steps[1]);
}

void PaintBody(Sprite& s, float dy) {
  const auto at = [dy](float x, float y) { return Vec{x, y + dy}; };
  // The robe, flaring from the shoulders to a scalloped hem above the feet.
  const Region robe =
      Polygon({at(27, 27), at(37, 27), at(40, 32), at(41, 44), at(44, 56), at(41, 59 - dy), at(36, 58 - dy),
               at(32, 59 - dy), at(28, 58 - dy), at(23, 59 - dy), at(20, 56), at(23, 44), at(24, 32)});
  s.Paint(robe, Upright(32.0f, 11.0f, kRobe), kRobe.steps[0]);
  for (const float x : {28.0f, 36.0f}) {
    s.Paint(Intersect(robe, Stroke(at(x, 44), at(x + (x - 32) * 0.35f, 58), 0.5f, 0.6f)), Flat(kRobe.steps[1]));
  }
  const Region sash = Intersect(robe, [dy](Vec p) { return p.y >= 37.0f + dy && p.y < 39.5f + dy; });
  s.Paint(sash, Upright(32.0f, 10.0f, kGold));
  const Region hem = Intersect(robe, [dy](Vec p) { return p.y >= 55.5f; });
  s.Paint(hem, Flat(kGold.steps[2]));
  // Feet peeking out under the hem.
  for (const float x : {29.0f, 35.0f}) s.Paint(Ellipse({x, 61.4f}, 2.2f, 1.5f), Flat(kSkin.steps[2]), kSkin.steps[0]);
  // Sleeves meeting at hands folded in prayer.
  const Region sleeve = Stroke(at(26.5f, 30), at(30.0f, 37.5f), 2.8f, 3.2f);
  s.Paint(Union(sleeve, MirrorX(sleeve, kAxis)), Upright(32.0f, 9.0f, kRobe, 0.1f), kRobe.steps[0]);
  s.Paint(Ellipse(at(32, 38.5f), 2.2f, 2.0f), Rounded(at(32, 38.0f), 2.2f, 2.2f, kSkin, 0.2f), kSkin.steps[1]);
}

void PaintHead(Sprite& s, float dy) {
  const auto at = [dy](float x, float y) { return Vec{x, y + dy}; };
  // Halo.
  s.Paint(Minus(Ellipse(at(32, 7.5f), 8.0f, 2.8f), Ellipse(at(32, 7.5f), 5.2f, 1.2f)),
          [dy](Vec p) { return p.y < 7.5f + dy ? kGold.steps[3] : kGold.steps[2]; });
  // Hair: a golden bob with locks down both cheeks.
  const Region lock = Stroke(at(25.0f, 18.0f), at(24.6f, 26.5f), 2.6f, 2.0f);
  const Region hair = Union(Ellipse(at(32, 18.0f), 8.6f, 7.6f), Union(lock, MirrorX(lock, kAxis)));
  s.Paint(hair, Rounded(at(32, 18.0f), 8.6f, 8.6f, kHair), kHair.steps[0]);
  const Region face = Ellipse(at(32, 21.6f), 6.2f, 5.6f);
  s.Paint(face, Rounded(at(32, 21.0f), 6.2f, 6.2f, kSkin, 0.15f));
  const Region fringe =
      Intersect(face, [dy](Vec p) { return p.y < 17.6f + dy + 1.4f * std::fabs(std::sin(p.x * 0.9f)); });
  s.Paint(fringe, Rounded(at(32, 18.0f), 8.6f, 8.6f, kHair));
  for (const int x : {29, 34}) {
    s.Dot(x, static_cast<int>(21 + dy), kEyeDark);
    s.Dot(x, static_cast<int>(22 + dy), kEyeDark);
  }
  for (const int x : {27, 36}) s.Dot(x, static_cast<int>(24 + dy), kBlush);
  for (const int x : {31, 32}) s.Dot(x, static_cast<int>(25 + dy), kSkin.steps[0]);
}

Image AngelTile(WingPose wings, float dy) {
  Sprite s(64, 64);
  PaintWings(s, wings, 31.0f + dy);
  PaintBody(s, dy);
  PaintHead(s, dy);
  return s.Finish();
}

}  // namespace

Image AngelSheet(AngelPose pose) {
  return Sheet(4, [pose](int t) {
    const float wave = std::sin(t * kPi / 2.0f);  // 0, 1, 0, -1: one beat over the sheet
    if (pose == AngelPose::kStanding) {
      return AngelTile({62.0f + 6.0f * wave, 8.0f, 0.12f + 0.08f * wave, 17.0f}, t == 1 || t == 2 ? 1.0f : 0.0f);
    }
    if (pose == AngelPose::kJumping) {
      constexpr float kLift[] = {70.0f, 35.0f, -25.0f, 30.0f};
      constexpr float kOpen[] = {0.6f, 1.0f, 0.8f, 0.55f};
      return AngelTile({kLift[t], 9.0f, kOpen[t], 17.0f}, 0.0f);
    }
    return AngelTile({14.0f + 4.0f * wave, 10.0f, 1.0f, 17.5f}, 0.0f);  // gliding
  });
}

}  // namespace pictures
