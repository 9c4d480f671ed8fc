/*
 * Builds sprites out of small functions: a Region answers whether a point is inside a part, a
 * Shader gives the colour there, and both can be combined or mirrored before anything is drawn.
 * Sprite samples them at pixel centres, and each Paint covers what earlier ones left, so parts
 * must be painted from back to front. Finish then adds the outline, which is why it belongs after
 * the last Paint or Dot, and Sheet joins finished tiles into a row.
 */
#include "pictures/pixel_art.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pictures {

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec Heading(float angle) { return {std::cos(angle), -std::sin(angle)}; }

Region Ellipse(Vec centre, float rx, float ry) {
  return [=](Vec p) {
    const float dx = (p.x - centre.x) / rx;
    const float dy = (p.y - centre.y) / ry;
    return dx * dx + dy * dy <= 1.0f;
  };
}

Region Circle(Vec centre, float r) { return Ellipse(centre, r, r); }

Region Stroke(Vec a, Vec b, float ra, float rb) {
  return [=](Vec p) {
    const Vec ab = b - a;
    // Projects p onto the segment as a fraction from 0 to 1; the clamp gives round ends, and the
    // 1e-6 floor avoids dividing by zero when a equals b. From (0,0) to (10,0) with radii 3 and 1,
    // the point (5,2) has t = 0.5 and radius 2, so it is just inside.
    const float t = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    const float r = ra + (rb - ra) * t;
    return Length(p - (a + ab * t)) <= r;
  };
}

Region Polygon(std::vector<Vec> corners) {
  return [corners = std::move(corners)](Vec p) {
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vec a = corners[i];
      const Vec b = corners[j];
      // Even-odd rule: each edge crossed to the right of p flips the answer. The first test counts
      // a shared corner once and skips horizontal edges, so b.y - a.y is never zero in the
      // division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
}

Region Union(Region a, Region b) {
  return [=](Vec p) { return a(p) || b(p); };
}
Region Minus(Region a, Region b) {
  return [=](Vec p) { return a(p) && !b(p); };
}
Region Intersect(Region a, Region b) {
  return [=](Vec p) { return a(p) && b(p); };
}

Region MirrorX(Region r, float axis) {
  return [=](Vec p) { return r({2.0f * axis - p.x, p.y}); };
}
Shader MirrorX(Shader s, float axis) {
  return [=](Vec p) { return s({2.0f * axis - p.x, p.y}); };
}

Rgb Ramp::At(float light) const {
  const int n = static_cast<int>(steps.size());
  // With four steps, light 0.6 gives 2.4 and so step 2; light 1.0 gives 4, clamped to 3. Levels
  // outside [0, 1] take the end steps, and the ramp needs at least one.
  return steps[static_cast<std::size_t>(std::clamp(static_cast<int>(light * n), 0, n - 1))];
}

Shader Flat(Rgb colour) {
  return [=](Vec) { return colour; };
}

namespace {
// Light from the upper left and in front.
constexpr float kLightX = -0.48f;
constexpr float kLightY = -0.62f;
constexpr float kLightZ = 0.62f;
}  // namespace

Shader Rounded(Vec centre, float rx, float ry, const Ramp& ramp, float bias) {
  // The capture copies the ramp itself, not the reference, so the shader may outlive the caller's
  // ramp.
  return [=](Vec p) {
    const float nx = (p.x - centre.x) / rx;
    const float ny = (p.y - centre.y) / ry;
    // The floor at zero covers points outside the ellipse, where the root would otherwise be of a
    // negative number.
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float lambert = nx * kLightX + ny * kLightY + nz * kLightZ;
    // At the centre the light is 0.5 + 0.55 * 0.62 = 0.84, the top step of four; at the right edge
    // it is 0.24, the lowest.
    return ramp.At(0.5f + 0.55f * lambert + bias);
  };
}

Shader Upright(float centre_x, float radius, const Ramp& ramp, float bias) {
  return [=](Vec p) {
    // Points beyond the radius are shaded like the edge, and the clamp keeps the root below from
    // going negative.
    const float nx = std::clamp((p.x - centre_x) / radius, -1.0f, 1.0f);
    const float nz = std::sqrt(1.0f - nx * nx);
    return ramp.At(0.5f + 0.6f * (nx * kLightX + nz * kLightZ) + bias);
  };
}

Sprite::Sprite(int width, int height)
    : w_(width),
      h_(height),
      colour_(static_cast<std::size_t>(width) * height, kKey),
      covered_(static_cast<std::size_t>(width) * height, false) {}

bool Sprite::Covered(int x, int y) const {
  return x >= 0 && y >= 0 && x < w_ && y < h_ && covered_[static_cast<std::size_t>(y) * w_ + x];
}

void Sprite::Paint(const Region& region, const Shader& shade) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const Vec p{x + 0.5f, y + 0.5f};
      if (region(p)) Dot(x, y, shade(p));
    }
  }
}

void Sprite::Paint(const Region& region, const Shader& shade, Rgb edge) {
  // The whole mask is worked out first, since the edge test also looks at neighbours to the right
  // and below that the loop has not reached.
  std::vector<bool> part(covered_.size(), false);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) part[static_cast<std::size_t>(y) * w_ + x] = region({x + 0.5f, y + 0.5f});
  }
  const auto in_part = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w_ && y < h_ && part[static_cast<std::size_t>(y) * w_ + x];
  };
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      if (in_part(x, y)) {
        Dot(x, y, shade({x + 0.5f, y + 0.5f}));
      } else if (Covered(x, y) && (in_part(x - 1, y) || in_part(x + 1, y) || in_part(x, y - 1) || in_part(x, y + 1))) {
        // Only pixels already painted by an earlier part take the edge, so it never widens the
        // silhouette.
        Dot(x, y, edge);
      }
    }
  }
}

void Sprite::Dot(int x, int y, Rgb colour) {
  // Dots off the tile are dropped, so shapes may run past its border.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  colour_[static_cast<std::size_t>(y) * w_ + x] = colour;
  covered_[static_cast<std::size_t>(y) * w_ + x] = true;
}

Image Sprite::Finish() const {
  Image out(w_, h_, kKey);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      if (Covered(x, y)) {
        out.At(x, y) = colour_[static_cast<std::size_t>(y) * w_ + x];
      } else if (Covered(x - 1, y) || Covered(x + 1, y) || Covered(x, y - 1) || Covered(x, y + 1)) {
        // The test reads coverage, not the output, so ink does not spread from ink and the ring
        // stays one pixel wide. A figure touching the tile's border has no ring on that side.
        out.At(x, y) = kInk;
      }
    }
  }
  return out;
}

Image Sheet(int count, const std::function<Image(int)>& tile) {
  Image out;
  for (int i = 0; i < count; ++i) {
    const Image t = tile(i);
    // The first tile sets the size of the sheet, so all tiles must share its width and height.
    if (i == 0) out = Image(t.w * count, t.h, kKey);
    Blit(t, out, i * t.w, 0, false);
  }
  return out;
}

}  // namespace pictures
