// The cloud, the enemies, the souls, the plaques and the icon.
#include "pictures/sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/font.h"
#include "pictures/palette.h"

namespace pictures {
namespace {

// A bat wing on the right of `root`: three finger bones fanning from `angle` degrees with a
// scalloped membrane between them; the left wing is its mirror about `axis`.
void PaintBatWings(Sprite& s, Vec root, float angle, float length, float axis) {
  Vec tips[3];
  for (int i = 0; i < 3; ++i)
    tips[i] = root + Heading(Radians(angle + 28.0f - 28.0f * i)) * (length * (1.0f - 0.17f * i));
  const auto scallop = [root](Vec a, Vec b) { return root + ((a + b) * 0.5f - root) * 0.72f; };
  const Region membrane = Polygon({root, tips[0], scallop(tips[0], tips[1]), tips[1], scallop(tips[1], tips[2]),
                                   tips[2], root + Heading(Radians(angle - 70.0f)) * (length * 0.35f)});
  s.Paint(Union(membrane, MirrorX(membrane, axis)), Upright(axis, length * 2.0f, kMembrane, 0.1f), kMembrane.steps[0]);
  for (const Vec tip : tips) {
    const Region bone = Stroke(root, tip, 0.9f, 0.5f);
    s.Paint(Union(bone, MirrorX(bone, axis)), Flat(kMembrane.steps[3]));
  }
}

// A pair of curved horns rising from `base` and its mirror: a chain of shrinking strokes that
// leaves at `start` degrees and bends by `curl` degrees at each joint.
void PaintHorns(Sprite& s, Vec base, float axis, float size, float start, float curl) {
  Vec p = base;
  float angle = start;
  for (int i = 0; i < 4; ++i) {
    const Vec next = p + Heading(Radians(angle)) * (size * 0.3f);
    const Region seg = Stroke(p, next, size * (0.3f - 0.06f * i), size * (0.24f - 0.06f * i));
    s.Paint(Union(seg, MirrorX(seg, axis)), Flat(kBone.steps[i < 2 ? 1 : 2]), kBone.steps[0]);
    p = next;
    angle -= curl;
  }
}

// Two slanted, glowing eyes: the one centred at `left` and its mirror about `axis`.
void PaintAngryEyes(Sprite& s, Vec left, float axis, float rx, float ry) {
  const Region eye =
      Intersect(Ellipse(left, rx, ry), [=](Vec p) { return p.y - left.y >= (p.x - left.x) * 0.6f - ry * 0.3f; });
  s.Paint(
      Union(eye, MirrorX(eye, axis)), [=](Vec p) { return p.y < left.y ? kEyeGlow : kEyeHot; }, kInk);
}

Image ImpTile(int t) {
  Sprite s(32, 32);
  const float phase = 2.0f * kPi * t / 9.0f;
  const float dy = std::round(1.4f * std::sin(phase + 1.2f));
  const Vec c{16.0f, 17.0f + dy};
  PaintBatWings(s, {20.0f, 15.0f + dy}, 18.0f + 40.0f * std::sin(phase), 11.0f, 16.0f);
  // Tail with an arrow tip.
  const Vec tail_end{22.0f, 29.0f + dy};
  s.Paint(Stroke({17.0f, 22.0f + dy}, tail_end, 1.2f, 0.8f), Flat(kImp.steps[1]));
  s.Paint(Polygon({tail_end + Vec{-1.5f, -1.5f}, tail_end + Vec{3.5f, -1.0f}, tail_end + Vec{1.0f, 3.0f}}),
          Flat(kImp.steps[2]));
  PaintHorns(s, {12.0f, 12.0f + dy}, 16.0f, 7.0f, 125.0f, 25.0f);
  s.Paint(Circle(c, 7.2f), Rounded(c, 7.2f, 7.2f, kImp), kImp.steps[0]);
  PaintAngryEyes(s, c + Vec{-3.0f, -1.2f}, 16.0f, 2.2f, 2.0f);
  // A toothy grin.
  s.Paint(Ellipse(c + Vec{0.0f, 3.6f}, 3.2f, 1.4f),
          [=](Vec p) { return static_cast<int>(p.x) % 2 == 0 ? kBone.steps[2] : kInk; });
  return s.Finish();
}

Image DemonTile(int t) {
  Sprite s(64, 64);
  const float phase = 2.0f * kPi * t / 4.0f;
  const float dy = std::round(1.5f * std::sin(phase));
  PaintBatWings(s, {40.0f, 26.0f + dy}, 12.0f + 26.0f * std::cos(phase), 22.0f, 32.0f);
  // The body tapers into a smoky tail: it floats.
  const Region tail = Polygon({{22.0f, 40.0f + dy},
                               {42.0f, 40.0f + dy},
                               {36.0f, 54.0f + dy},
                               {33.0f + 2.0f * std::sin(phase), 61.0f},
                               {28.0f, 52.0f + dy}});
  s.Paint(tail, Upright(32.0f, 10.0f, kDemon, -0.15f), kDemon.steps[0]);
  const Vec body{32.0f, 36.0f + dy};
  s.Paint(Ellipse(body, 12.5f, 11.0f), Rounded(body, 12.5f, 11.0f, kDemon), kDemon.steps[0]);
  // Arms reaching forward with bone-white claws.
  for (const float side : {-1.0f, 1.0f}) {
    const Vec shoulder{32.0f + side * 10.0f, 32.0f + dy};
    const Vec hand{32.0f + side * 13.0f, 45.0f + dy - std::sin(phase)};
    s.Paint(Stroke(shoulder, hand, 3.6f, 2.6f), Upright(32.0f + side * 11.0f, 5.0f, kDemon), kDemon.steps[0]);
    for (int k = -1; k <= 1; ++k) {
      s.Paint(Stroke(hand, hand + Vec{side * 0.8f + k * 1.6f, 4.0f}, 1.0f, 0.4f), Flat(kBone.steps[2]));
    }
  }
  PaintHorns(s, {25.0f, 16.0f + dy}, 32.0f, 15.0f, 160.0f, 36.0f);
  const Vec head{32.0f, 22.0f + dy};
  s.Paint(Ellipse(head, 10.0f, 9.0f), Rounded(head, 10.0f, 9.0f, kDemon, 0.1f), kDemon.steps[0]);
  PaintAngryEyes(s, head + Vec{-4.2f, -0.5f}, 32.0f, 3.0f, 2.4f);
  // Open jaw with fangs.
  const Vec mouth = head + Vec{0.0f, 5.0f};
  s.Paint(Ellipse(mouth, 4.6f, 2.2f), Flat(kInk));
  for (const float x : {-2.5f, 2.5f}) {
    s.Paint(Polygon({mouth + Vec{x - 1.2f, -2.0f}, mouth + Vec{x + 1.2f, -2.0f}, mouth + Vec{x, 1.6f}}),
            Flat(kBone.steps[2]));
  }
  return s.Finish();
}

const Ramp kSpringBody{{{150, 46, 34}, {214, 90, 40}, {248, 148, 58}, {255, 206, 118}}};

Image SpringTile(int t) {
  constexpr float kExtension[] = {0.0f, 0.55f, 1.0f, 0.8f, 0.45f, 0.15f};
  const float e = kExtension[t];
  Sprite s(48, 48);
  const float base_y = 43.0f;
  const float top_y = base_y - 7.0f - 12.0f * e;  // where the coil meets the head
  // The base plate and the coil.
  s.Paint(Ellipse({24.0f, base_y + 1.0f}, 9.0f, 2.6f), Rounded({24.0f, base_y}, 9.0f, 3.0f, kSteel), kSteel.steps[0]);
  constexpr int kTurns = 4;
  for (int i = 0; i < kTurns; ++i) {
    const float y0 = base_y - (base_y - top_y) * i / kTurns;
    const float y1 = base_y - (base_y - top_y) * (i + 1) / kTurns;
    s.Paint(Stroke({17.0f, y0 - 0.5f}, {31.0f, (y0 + y1) * 0.5f}, 1.3f, 1.3f), Flat(kSteel.steps[2]), kSteel.steps[0]);
    s.Paint(Stroke({31.0f, (y0 + y1) * 0.5f}, {17.0f, y1 - 0.5f}, 1.3f, 1.3f), Flat(kSteel.steps[3]), kSteel.steps[0]);
  }
  // The head squashes when the coil is pressed and stretches when it flies out.
  const float rx = 13.0f - 2.5f * e;
  const float ry = 9.5f + 2.5f * e;
  const Vec head{24.0f, top_y - ry + 2.0f};
  for (int k = -2; k <= 2; ++k) {
    const Vec root = head + Vec{k * rx * 0.36f, -ry * 0.78f + std::fabs(static_cast<float>(k)) * 1.2f};
    s.Paint(Polygon({root + Vec{-2.2f, 1.5f}, root + Vec{2.2f, 1.5f}, root + Vec{k * 0.8f, -4.5f}}),
            Flat(kBone.steps[1]), kBone.steps[0]);
  }
  s.Paint(Ellipse(head, rx, ry), Rounded(head, rx, ry, kSpringBody), kSpringBody.steps[0]);
  PaintAngryEyes(s, head + Vec{-4.5f, -2.0f}, 24.0f, 2.6f, 2.6f);
  const Vec mouth = head + Vec{0.0f, ry * 0.42f};
  s.Paint(Ellipse(mouth, rx * 0.5f, 2.0f),
          [=](Vec p) { return (static_cast<int>(p.x) % 3 == 0) != (p.y < mouth.y) ? kInk : kBone.steps[2]; });
  return s.Finish();
}

const Ramp kSoulRamps[] = {
    {{{44, 96, 196}, {74, 154, 238}, {144, 210, 255}, {216, 244, 255}, {255, 255, 255}}},
    {{{168, 42, 116}, {228, 92, 164}, {255, 152, 204}, {255, 216, 236}, {255, 255, 255}}},
    {{{188, 110, 24}, {238, 168, 40}, {255, 214, 92}, {255, 244, 192}, {255, 255, 255}}},
};

Image SoulTile(const Ramp& ramp, int t) {
  Sprite s(32, 32);
  const float phase = 2.0f * kPi * t / 5.0f;
  // A ball of soul-fire trailing a flame that waves and curls as it rises.
  constexpr int kLinks = 12;
  struct Link {
    Vec at;
    float r;
    float u;
  };
  std::vector<Link> chain;
  const float r = 6.4f + 0.8f * std::sin(phase);
  const Vec core{15.5f, 21.0f};
  for (int k = 0; k <= kLinks; ++k) {
    const float u = static_cast<float>(k) / kLinks;
    const float sway = 3.2f * u * std::sin(phase + u * 4.0f);
    chain.push_back({core + Vec{sway, -u * 16.0f}, r * std::pow(1.0f - u, 0.9f) + 0.6f, u});
  }
  const auto heat = [chain](Vec p) {
    float best = -1.0f;
    for (const Link& l : chain) best = std::max(best, (1.0f - Length(p - l.at) / l.r) * (1.0f - 0.55f * l.u) + 0.05f);
    return best;
  };
  s.Paint([heat](Vec p) { return heat(p) > 0.05f; }, [heat, &ramp](Vec p) { return ramp.At(heat(p) * 1.25f); });
  return s.Finish();
}

}  // namespace

Image CloudPicture() {
  Sprite s(88, 40);
  struct Puff {
    Vec c;
    float rx, ry;
  };
  // Back puffs first, then the flat top the angel stands on, then the billows in front.
  const Puff puffs[] = {{{18, 22}, 9.0f, 8.0f},  {{70, 22}, 9.0f, 8.0f},  {{44, 21}, 27.0f, 7.5f},
                        {{28, 28}, 10.0f, 7.5f}, {{46, 30}, 10.0f, 7.0f}, {{62, 29}, 9.5f, 7.0f},
                        {{12, 28}, 7.0f, 6.0f},  {{77, 28}, 7.0f, 6.0f}};
  for (const Puff& p : puffs)
    s.Paint(Ellipse(p.c, p.rx, p.ry), Rounded(p.c, p.rx, p.ry, kFeather, 0.12f), kFeather.steps[1]);
  return s.Finish();
}

Image ImpSheet() { return Sheet(9, ImpTile); }

Image DemonSheet() { return Sheet(4, DemonTile); }

Image SpringSheet() { return Sheet(6, SpringTile); }

Image ReaperPicture() {
  Sprite s(64, 64);
  // The scythe behind: a long staff and a crescent blade sweeping over the hood.
  s.Paint(Stroke({13.0f, 60.0f}, {20.0f, 8.0f}, 1.6f, 1.6f), Flat({120, 84, 60}), {70, 44, 34});
  const Region blade = Intersect(Minus(Ellipse({36.0f, 14.0f}, 19.0f, 10.0f), Ellipse({39.0f, 18.0f}, 18.0f, 9.0f)),
                                 [](Vec p) { return p.x > 19.0f && p.y < 17.0f; });
  s.Paint(
      blade, [](Vec p) { return kSteel.steps[p.y < 9.0f ? 3 : 2]; }, kSteel.steps[0]);
  // The cloak, ragged at the hem.
  std::vector<Vec> cloak{{32.0f, 9.0f}, {41.0f, 14.0f}, {44.0f, 30.0f}, {50.0f, 48.0f}};
  for (int k = 0; k <= 8; ++k) {
    const float x = 50.0f - k * 4.0f;
    cloak.push_back({x, k % 2 == 0 ? 60.0f - (k % 4) : 52.0f});
  }
  cloak.insert(cloak.end(), {{18.0f, 46.0f}, {22.0f, 30.0f}, {23.0f, 14.0f}});
  s.Paint(Polygon(cloak), Upright(32.0f, 16.0f, kShroud, 0.1f), kShroud.steps[0]);
  // The hood's shadow and the skull inside it.
  s.Paint(Ellipse({32.0f, 21.0f}, 7.0f, 8.0f), Flat(kInk));
  s.Paint(Ellipse({32.0f, 22.0f}, 5.0f, 5.5f), Rounded({32.0f, 21.0f}, 5.0f, 5.5f, kBone, 0.1f));
  for (const float x : {29.5f, 34.5f}) s.Paint(Circle({x, 21.5f}, 1.4f), Flat(kEyeHot));
  for (int x = 30; x <= 33; ++x) s.Dot(x, 26, x % 2 == 0 ? kInk : kBone.steps[0]);
  // A bony hand gripping the staff.
  s.Paint(Ellipse({16.5f, 34.0f}, 3.0f, 2.4f), Rounded({16.5f, 34.0f}, 3.0f, 2.4f, kBone), kBone.steps[0]);
  s.Paint(Stroke({19.0f, 34.0f}, {26.0f, 30.0f}, 3.0f, 3.8f), Upright(22.0f, 6.0f, kShroud, 0.25f), kShroud.steps[0]);
  return s.Finish();
}

Image SoulSheet(SoulHue hue) {
  const Ramp& ramp = kSoulRamps[static_cast<int>(hue)];
  return Sheet(5, [&ramp](int t) { return SoulTile(ramp, t); });
}

Image PlatePicture(PlateSide side) {
  // A tab rising from the bottom edge of the window, flush with its side, the free top corner
  // rounded: a gold frame around a parchment panel.
  const bool left = side == PlateSide::kSouls;
  const auto tab = [left](float inset) -> Region {
    return [=](Vec p) {
      const float x = left ? p.x : 160.0f - p.x;  // across from the window's edge
      if (p.y < 6.0f + inset || x > 156.0f - inset) return false;
      const Vec corner{144.0f, 18.0f};
      return x < corner.x || p.y > corner.y || Length(Vec{x, p.y} - corner) <= 12.0f - inset;
    };
  };
  Sprite s(160, 60);
  s.Paint(tab(0.0f), [](Vec p) { return kGold.At(1.0f - (p.y - 6.0f) / 60.0f); });
  const Ramp parchment{{{214, 194, 160}, {236, 222, 190}, {248, 240, 218}, {255, 250, 236}}};
  s.Paint(
      tab(4.0f), [&parchment](Vec p) { return parchment.At(1.05f - (p.y - 10.0f) / 70.0f); }, kGold.steps[0]);
  // The emblem sits left of the soul count, and right of the counter and the closing text.
  const Vec medal{left ? 42.0f : 141.0f, 37.0f};
  s.Paint(Circle(medal, 13.0f), Rounded(medal, 13.0f, 13.0f, kGold), kGold.steps[0]);
  s.Paint(Circle(medal, 10.0f), Flat({70, 88, 160}), kGold.steps[0]);
  if (left) {
    const Region flame = Union(Circle(medal + Vec{0.0f, 2.5f}, 5.0f),
                               Polygon({medal + Vec{-4.6f, 0.5f}, medal + Vec{4.6f, 0.5f}, medal + Vec{1.5f, -9.0f}}));
    s.Paint(flame, [=](Vec p) { return kSoulRamps[0].At(1.2f - Length(p - medal - Vec{0.0f, 2.0f}) / 7.0f); });
  } else {
    const Region arrow =
        Polygon({medal + Vec{0.0f, -8.0f}, medal + Vec{6.5f, -1.0f}, medal + Vec{2.5f, -1.0f}, medal + Vec{2.5f, 7.0f},
                 medal + Vec{-2.5f, 7.0f}, medal + Vec{-2.5f, -1.0f}, medal + Vec{-6.5f, -1.0f}});
    s.Paint(
        arrow, [](Vec p) { return kFeather.At(1.0f - (p.y - 29.0f) / 24.0f); }, kFeather.steps[0]);
  }
  // A small engraved label above where the number is written.
  const Bitmap label = SmallText(left ? "SOULS" : "HEIGHT");
  const int lx = left ? 86 : 66;
  for (int y = 0; y < label.h; ++y) {
    for (int x = 0; x < label.w; ++x) {
      if (label.At(x, y)) s.Dot(lx + x, 15 + y, kGold.steps[0]);
    }
  }
  return s.Finish();
}

Image IconPicture(int size) {
  // Drawn on a 24-pixel grid scaled to `size`: at 24 these are the window icon's own pixels.
  const float k = static_cast<float>(size) / 24.0f;
  const auto at = [k](float x, float y) { return Vec{x * k, y * k}; };
  Sprite s(size, size);
  // The wings, then the face with its halo, on the key: the window shows the icon's shape.
  for (const float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 3; ++i) {
      const Vec base = at(12.0f + side * 5.0f, 13.0f + i * 1.5f);
      s.Paint(Stroke(base, base + at(side * (8.5f - i), 4.0f + i * 2.5f - 6.0f), 2.3f * k, 1.0f * k),
              Flat(kFeather.steps[3 - i % 2]), kFeather.steps[0]);
    }
  }
  s.Paint(Minus(Ellipse(at(12.0f, 3.6f), 6.0f * k, 2.0f * k), Ellipse(at(12.0f, 3.6f), 3.6f * k, 0.8f * k)),
          Flat(kGold.steps[2]), kInk);
  s.Paint(Ellipse(at(12.0f, 13.0f), 7.0f * k, 6.8f * k), Rounded(at(12.0f, 12.5f), 7.0f * k, 7.0f * k, kHair), kInk);
  s.Paint(Ellipse(at(12.0f, 15.0f), 5.4f * k, 5.0f * k), Rounded(at(12.0f, 14.5f), 5.4f * k, 5.4f * k, kSkin, 0.15f),
          kHair.steps[0]);
  s.Paint(Intersect(Ellipse(at(12.0f, 15.0f), 5.4f * k, 5.0f * k),
                    [k](Vec p) { return p.y < (11.5f + std::fabs(std::sin(p.x / k * 1.1f))) * k; }),
          Rounded(at(12.0f, 12.5f), 7.0f * k, 7.0f * k, kHair));
  // The eyes, two pixels tall at 24, and the blush below them.
  for (const float x : {9.5f, 14.5f}) s.Paint(Ellipse(at(x, 16.0f), 0.5f * k, 1.0f * k), Flat(kEyeDark));
  for (const float x : {8.5f, 15.5f}) s.Paint(Circle(at(x, 18.5f), 0.5f * k), Flat(kBlush));
  return s.Finish();
}

}  // namespace pictures
