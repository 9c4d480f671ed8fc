// Skies painted in soft light: gradients, layered clouds lit from above, stars, rays of light,
// distant hills; the crisp sprites are stamped on top, enlarged.
#include "pictures/scenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pictures/font.h"
#include "pictures/noise.h"
#include "pictures/pixel_art.h"
#include "pictures/sprites.h"

namespace pictures {
namespace {

Color C(int r, int g, int b) {
  return ToColor(Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
}

// Colours along a line (rows, usually); `at` between two stops blends them smoothly.
struct Stop {
  float at;
  Color colour;
};
using Gradient = std::vector<Stop>;

Color Sample(const Gradient& g, float at) {
  if (at <= g.front().at) return g.front().colour;
  for (std::size_t i = 1; i < g.size(); ++i) {
    if (at <= g[i].at) return Mix(g[i - 1].colour, g[i].colour, Smoothstep(g[i - 1].at, g[i].at, at));
  }
  return g.back().colour;
}

void PaintSky(Canvas& c, const Gradient& by_row) {
  for (int y = 0; y < c.h; ++y) {
    const Color sky = Sample(by_row, static_cast<float>(y));
    for (int x = 0; x < c.w; ++x) c.At(x, y) = sky;
  }
}

// A soft round light: strength at the centre, fading out over `radius`.
void PaintGlow(Canvas& c, Vec centre, float radius, Color colour, float strength) {
  const int y0 = std::max(0, static_cast<int>(centre.y - radius));
  const int y1 = std::min(c.h - 1, static_cast<int>(centre.y + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const float d = Length(Vec{x + 0.5f, y + 0.5f} - centre) / radius;
      if (d < 1.0f) c.Over(x, y, colour, strength * (1.0f - d) * (1.0f - d));
    }
  }
}

// Shafts of light fanning down from a source above the picture, over rows y_from .. y_to;
// they fade out over the last part of the range, leaving no edge.
void PaintRays(Canvas& c, Vec source, Color colour, float strength, float reach, int y_from, int y_to,
               std::uint32_t seed) {
  for (int y = std::max(0, y_from); y < std::min(c.h, y_to); ++y) {
    for (int x = 0; x < c.w; ++x) {
      const Vec d = Vec{x + 0.5f, y + 0.5f} - source;
      const float angle = std::atan2(d.x, d.y);
      const float shaft = Smoothstep(0.45f, 0.8f, ValueNoise(angle * 14.0f, 0.5f, seed)) * 0.7f +
                          Smoothstep(0.5f, 0.9f, ValueNoise(angle * 37.0f, 3.5f, seed + 7)) * 0.3f;
      const float fade =
          std::exp(-Length(d) / reach) *
          (1.0f - Smoothstep(y_from + 0.6f * (y_to - y_from), static_cast<float>(y_to), static_cast<float>(y)));
      c.Over(x, y, colour, strength * shaft * fade);
    }
  }
}

// Stars: rare bright pixels, a few with a small cross; `amount(y)` says how many show on a row.
void PaintStars(Canvas& c, const std::function<float(int)>& amount, std::uint32_t seed) {
  for (int y = 0; y < c.h; ++y) {
    const float a = amount(y);
    if (a <= 0.0f) continue;
    for (int x = 1; x < c.w - 1; ++x) {
      const float h = HashUnit(x, y, seed);
      if (h > 0.0016f * a) continue;
      const float bright = 0.35f + 0.65f * HashUnit(x, y, seed + 1);
      const Color star = Mix(C(255, 244, 220), C(200, 220, 255), HashUnit(x, y, seed + 2));
      c.Over(x, y, star, bright);
      if (bright > 0.9f && y > 0 && y + 1 < c.h) {
        for (const Vec d : {Vec{1, 0}, Vec{-1, 0}, Vec{0, 1}, Vec{0, -1}}) {
          c.Over(x + static_cast<int>(d.x), y + static_cast<int>(d.y), star, 0.35f);
        }
      }
    }
  }
}

// A layer of soft clouds: fractal noise stretched sideways, lit on its upper edges.
struct CloudLayer {
  float cells_x;  // noise cells per pixel across
  float cells_y;  // and down
  float softness;
  float opacity;
  std::uint32_t seed;
};

// What a cloud layer needs to know about each row and pixel of its picture.
struct CloudLight {
  std::function<float(int)> cover;                                      // 0 clear .. 1 overcast
  std::function<Color(int)> lit;                                        // the colour of sunlit tops
  std::function<Color(int)> shade;                                      // the colour of the undersides
  std::function<float(int, int)> calm = [](int, int) { return 0.0f; };  // 1 keeps a pixel clear
};

// The layer's cloud noise at a pixel, its sideways drift bent by a slower noise into billows.
float Billow(const CloudLayer& layer, float x, float y) {
  const float warp = Fbm(x * layer.cells_x * 0.5f, y * layer.cells_y * 0.5f, 3, layer.seed + 55) - 0.5f;
  return Fbm(x * layer.cells_x + warp * 1.6f, y * layer.cells_y + warp * 0.8f, 6, layer.seed);
}

void PaintClouds(Canvas& c, const CloudLayer& layer, const CloudLight& light) {
  const float lift = 0.35f / layer.cells_y;  // how far above a pixel its light is judged
  for (int y = 0; y < c.h; ++y) {
    const float cover = light.cover(y);
    if (cover <= 0.0f) continue;
    const float threshold = 1.0f - 0.62f * cover - 0.2f;
    const Color lit = light.lit(y);
    const Color shade = light.shade(y);
    for (int x = 0; x < c.w; ++x) {
      const float n = Billow(layer, static_cast<float>(x), static_cast<float>(y));
      const float d = Smoothstep(threshold, threshold + layer.softness, n);
      if (d <= 0.0f) continue;
      const float above = Billow(layer, static_cast<float>(x), y - lift);
      const float rim = Clamp01(0.45f + (n - above) * 7.0f);
      const Color colour = Mix(shade, lit, Clamp01(0.15f + 0.85f * rim * (0.55f + 0.45f * d)));
      c.Over(x, y, colour, d * layer.opacity * (1.0f - light.calm(x, y)));
    }
  }
}

// Rolling hills: a ridge line from 1-D fractal noise, everything under it in one colour.
void PaintHills(Canvas& c, float base_y, float height, float cells, Color colour, std::uint32_t seed) {
  for (int x = 0; x < c.w; ++x) {
    const float ridge = base_y - height * Fbm(x * cells, 0.5f, 4, seed);
    for (int y = std::max(0, static_cast<int>(ridge)); y < c.h; ++y) {
      c.Over(x, y, colour, y + 1 - ridge < 1.0f ? y + 1 - ridge : 1.0f);
    }
  }
}

// Warm windows scattered low on the nearest hills.
void PaintTownLights(Canvas& c, float top_y, std::uint32_t seed) {
  for (int y = static_cast<int>(top_y); y < c.h - 1; ++y) {
    for (int x = 0; x < c.w - 1; ++x) {
      if (HashUnit(x, y, seed) > 0.0022f * Smoothstep(0.0f, 0.55f, ValueNoise(x / 60.0f, 3.0f, seed))) continue;
      const Color lamp = Mix(C(255, 214, 140), C(255, 170, 110), HashUnit(x, y, seed + 1));
      c.Over(x, y, lamp, 0.95f);
      c.Over(x + 1, y, lamp, 0.6f);
    }
  }
}

// The angel or a soul enlarged onto a scene, with a halo of light behind it.
void StampGlowing(Canvas& c, const Image& sprite, Vec centre, int factor, Color glow, float strength,
                  Color tint = {1.0f, 1.0f, 1.0f}) {
  PaintGlow(c, centre, sprite.w * factor * 0.75f, glow, strength);
  c.Stamp(sprite, static_cast<int>(centre.x) - sprite.w * factor / 2,
          static_cast<int>(centre.y) - sprite.h * factor / 2, factor, tint);
}

Image Tile(const Image& sheet, int tile_size, int index) {
  return Crop(sheet, index * tile_size, 0, tile_size, tile_size);
}

// The gate of heaven, far off: two pillars under a round arch, light pouring through.
void PaintGate(Canvas& c, Vec arch_centre, float radius, float bottom, float pillar, Color colour, float strength) {
  PaintGlow(c, arch_centre + Vec{0.0f, (bottom - arch_centre.y) * 0.4f}, radius * 2.2f, C(255, 255, 246), 0.8f);
  for (int y = std::max(0, static_cast<int>(arch_centre.y - radius - 2)); y < std::min(c.h, static_cast<int>(bottom));
       ++y) {
    for (int x = 0; x < c.w; ++x) {
      const Vec p{x + 0.5f, y + 0.5f};
      // Distance outside the stone: the ring above the arch's centre, the pillars below it.
      const float d = p.y < arch_centre.y
                          ? std::fabs(Length(p - arch_centre) - (radius - pillar / 2)) - pillar / 2
                          : std::fabs(std::fabs(p.x - arch_centre.x) - (radius - pillar / 2)) - pillar / 2;
      const float fade = 1.0f - Smoothstep(arch_centre.y, bottom, p.y);
      const bool within =
          p.y < arch_centre.y ? Length(p - arch_centre) < radius : std::fabs(p.x - arch_centre.x) < radius;
      if (within) c.Over(x, y, C(255, 255, 250), 0.3f * fade);
      c.Over(x, y, colour, strength * Clamp01(0.5f - d) * (0.4f + 0.6f * fade));
    }
  }
}

// Two passes of a box blur of radius r over a w × h field: a soft glow from a hard shape.
std::vector<float> Blur(std::vector<float> field, int w, int h, int r) {
  std::vector<float> tmp(field.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float sum = 0.0f;
        for (int k = -r; k <= r; ++k) sum += field[static_cast<std::size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
        tmp[static_cast<std::size_t>(y) * w + x] = sum / (2 * r + 1);
      }
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float sum = 0.0f;
        for (int k = -r; k <= r; ++k) sum += tmp[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
        field[static_cast<std::size_t>(y) * w + x] = sum / (2 * r + 1);
      }
    }
  }
  return field;
}

// The title logo: chunky letters filled with a golden gradient, each stroke lit on its upper
// edge, ringed in ink `ring` pixels wide, dropped on a shadow and wrapped in a warm glow.
void PaintLogo(Canvas& c, const std::string& text, int scale, int top, int ring = 4) {
  const Bitmap b = LogoText(text);
  const int left = (c.w - b.w * scale) / 2;
  const auto cell = [scale](int v) { return static_cast<int>(std::floor(static_cast<float>(v) / scale)); };
  const auto letter = [&](int x, int y) { return b.At(cell(x - left), cell(y - top)); };
  const auto near_letter = [&](int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        if (dx * dx + dy * dy <= reach * reach + 1 && letter(x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  const int y0 = std::max(0, top - 40);
  const int y1 = std::min(c.h, top + b.h * scale + 40);
  std::vector<float> glow(static_cast<std::size_t>(c.w) * (y1 - y0), 0.0f);
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < c.w; ++x) glow[static_cast<std::size_t>(y - y0) * c.w + x] = letter(x, y) ? 1.0f : 0.0f;
  }
  glow = Blur(std::move(glow), c.w, y1 - y0, 9);
  const Gradient fill{
      {0, C(255, 252, 234)}, {0.35f, C(255, 224, 120)}, {0.7f, C(250, 176, 64)}, {1.0f, C(226, 112, 48)}};
  const Color ink = ToColor(kInk);
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < c.w; ++x) {
      c.Over(x, y, C(255, 246, 214), 1.6f * glow[static_cast<std::size_t>(y - y0) * c.w + x]);
      if (near_letter(x - (ring + 1), y - (ring + 2), ring - 1)) c.Over(x, y, ink, 0.45f);
      if (near_letter(x, y, ring)) c.Over(x, y, ink, 1.0f);
      if (!letter(x, y)) continue;
      const float v = static_cast<float>(y - top) / (b.h * scale);
      Color colour = Sample(fill, v);
      const int cx = (x - left) / scale;
      const int cy = (y - top) / scale;
      const int in_y = (y - top) % scale;
      if (!b.At(cx, cy - 1) && in_y < scale / 3) colour = Mix(colour, C(255, 255, 255), 0.7f);
      if (!b.At(cx, cy + 1) && in_y >= scale - scale / 3) colour = Mix(colour, C(190, 80, 50), 0.5f);
      c.Over(x, y, colour, 1.0f);
    }
  }
}

// Slanting streaks of rain, kept out of the calm parts.
void PaintRain(Canvas& c, Color colour, const std::function<float(int, int)>& calm, std::uint32_t seed) {
  Random random(seed);
  for (int i = 0; i < 420; ++i) {
    const float x = random.Range(-100.0f, 640.0f);
    const float y = random.Range(-20.0f, 640.0f);
    const float length = random.Range(10.0f, 26.0f);
    const float strength = random.Range(0.12f, 0.3f);
    for (int k = 0; k < static_cast<int>(length); ++k) {
      const int px = static_cast<int>(x + k * 0.35f);
      const int py = static_cast<int>(y + k);
      if (px >= 0 && px < c.w && py >= 0 && py < c.h) c.Over(px, py, colour, strength * (1.0f - calm(px, py)));
    }
  }
}

// 1 inside the ellipse, fading to 0 over `margin` beyond it: a natural clearing.
std::function<float(int, int)> Clearing(Vec centre, float rx, float ry, float margin) {
  return [=](int x, int y) {
    const float dx = (x - centre.x) / rx;
    const float dy = (y - centre.y) / ry;
    const float outside = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
    return 1.0f - Smoothstep(0.0f, margin, outside);
  };
}

// ----------------------------------------------------------------------------------------------
// The backdrop of the climb. Rows are counted from the bottom (r), where the run starts.

constexpr int kBackdropHeight = 15000;

const Gradient kClimbSky{{0, C(250, 170, 122)},     {260, C(238, 136, 126)},   {700, C(182, 108, 150)},
                         {1500, C(118, 94, 166)},   {3200, C(88, 92, 172)},    {5200, C(98, 112, 194)},
                         {6900, C(150, 142, 214)},  {8000, C(226, 170, 198)},  {9000, C(164, 198, 244)},
                         {11500, C(124, 186, 250)}, {12800, C(168, 210, 255)}, {13350, C(220, 232, 252)},
                         {13900, C(255, 226, 180)}, {15000, C(255, 238, 204)}};
const Gradient kClimbLight{{0, C(255, 204, 168)},    {2200, C(196, 178, 232)}, {6200, C(220, 200, 244)},
                           {8000, C(255, 226, 222)}, {9800, C(255, 255, 255)}, {13600, C(255, 250, 232)},
                           {14400, C(255, 244, 210)}};
const Gradient kClimbShadow{{0, C(150, 82, 120)},     {1500, C(72, 62, 130)},   {6000, C(104, 96, 170)},
                            {8000, C(170, 120, 170)}, {9800, C(120, 150, 214)}, {13000, C(150, 170, 220)},
                            {14000, C(226, 150, 112)}};

float ClimbCover(float r) {
  const auto band = [r](float at, float width, float amount) {
    const float d = (r - at) / width;
    return amount * std::exp(-d * d);
  };
  return 0.32f + 0.22f * (ValueNoise(r / 700.0f, 0.5f, 91) - 0.5f) + band(420, 260, 0.3f) + band(7800, 900, 0.3f) +
         band(11200, 700, 0.18f) + band(14650, 450, 0.35f);
}

}  // namespace

Image Backdrop() {
  const int h = kBackdropHeight;
  Canvas c(640, h, C(0, 0, 0));
  const auto rise = [h](int y) { return static_cast<float>(h - 1 - y); };
  PaintSky(c, [&] {
    Gradient by_row;
    for (auto it = kClimbSky.rbegin(); it != kClimbSky.rend(); ++it) by_row.push_back({h - 1 - it->at, it->colour});
    return by_row;
  }());
  // The last light of the day over the world below, the first light of heaven at the top.
  PaintGlow(c, {455.0f, h - 150.0f}, 520.0f, C(255, 200, 140), 0.55f);
  PaintGlow(c, {320.0f, -260.0f}, 1300.0f, C(255, 250, 226), 0.8f);
  PaintStars(
      c,
      [&](int y) {
        const float r = rise(y);
        return Smoothstep(500, 1800, r) * (1.0f - Smoothstep(4800, 7200, r));
      },
      17);
  const CloudLight light{[&](int y) { return ClimbCover(rise(y)); },
                         [&](int y) { return Sample(kClimbLight, rise(y)); },
                         [&](int y) { return Mix(Sample(kClimbSky, rise(y)), Sample(kClimbShadow, rise(y)), 0.55f); }};
  PaintClouds(c, {1.0f / 240.0f, 1.0f / 50.0f, 0.2f, 0.4f, 101}, light);
  PaintClouds(c, {1.0f / 150.0f, 1.0f / 80.0f, 0.22f, 0.6f, 202}, light);
  // Heaven's light: warmer towards the sides, shafts fanning down from above.
  for (int y = 0; y < 3000; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const float side = (x - 320.0f) / 320.0f;
      c.Over(x, y, C(240, 170, 110), 0.22f * side * side * (1.0f - Smoothstep(0, 3000, static_cast<float>(y))));
    }
  }
  PaintRays(c, {320.0f, -300.0f}, C(255, 252, 236), 0.55f, 1800.0f, 0, 4400, 5);
  PaintClouds(c, {1.0f / 120.0f, 1.0f / 105.0f, 0.16f, 0.72f, 303},
              {[&](int y) { return 0.75f * ClimbCover(rise(y)); }, light.lit, light.shade});
  PaintGate(c, {320.0f, 170.0f}, 120.0f, 520.0f, 22.0f, C(255, 248, 228), 0.75f);
  // Hills of the world below: far and hazy, then near and dark with a village's lights.
  PaintHills(c, h - 150.0f, 90.0f, 1.0f / 160.0f, C(128, 92, 140), 41);
  PaintHills(c, h - 70.0f, 80.0f, 1.0f / 110.0f, C(58, 40, 78), 42);
  PaintTownLights(c, h - 110.0f, 43);
  return c.ToImage();
}

Image TitlePicture() {
  Canvas c(640, 640, C(0, 0, 0));
  PaintSky(c, {{0, C(255, 238, 196)},
               {150, C(190, 214, 252)},
               {300, C(150, 150, 226)},
               {390, C(124, 96, 176)},
               {460, C(50, 38, 94)},
               {540, C(34, 26, 70)},
               {640, C(30, 22, 58)}});
  PaintGlow(c, {320.0f, -60.0f}, 460.0f, C(255, 248, 224), 0.9f);
  PaintRays(c, {320.0f, -120.0f}, C(255, 246, 214), 0.45f, 420.0f, 0, 460, 11);
  const auto calm = Clearing({320.0f, 488.0f}, 130.0f, 22.0f, 30.0f);
  // Stars over the dusk, none in the band of the prompt.
  PaintStars(
      c, [&](int y) { return Smoothstep(380, 470, static_cast<float>(y)) * 1.6f * (y < 462 || y > 514 ? 1.0f : 0.0f); },
      23);
  const CloudLight light{
      [](int y) {
        return 0.9f * Smoothstep(200, 330, static_cast<float>(y)) *
               (1.0f - Smoothstep(350, 460, static_cast<float>(y)));
      },
      [](int y) { return Mix(C(255, 236, 214), C(236, 170, 190), Smoothstep(250, 430, static_cast<float>(y))); },
      [](int y) { return Mix(C(150, 130, 210), C(84, 58, 130), Smoothstep(250, 430, static_cast<float>(y))); }, calm};
  PaintClouds(c, {1.0f / 150.0f, 1.0f / 40.0f, 0.2f, 0.55f, 61}, light);
  PaintClouds(c, {1.0f / 90.0f, 1.0f / 60.0f, 0.16f, 0.85f, 62}, light);
  PaintGlow(c, {320.0f, 700.0f}, 420.0f, C(236, 120, 140), 0.45f);
  PaintHills(c, 600.0f, 50.0f, 1.0f / 140.0f, C(70, 48, 104), 63);
  PaintHills(c, 630.0f, 34.0f, 1.0f / 90.0f, C(40, 26, 60), 64);
  PaintTownLights(c, 612.0f, 65);
  // The angel glides up out of the dusk with souls around it.
  StampGlowing(c, Tile(AngelSheet(AngelPose::kGliding), 64, 1), {320.0f, 292.0f}, 4, C(255, 246, 220), 0.75f);
  const SoulHue hues[] = {SoulHue::kSky, SoulHue::kRose, SoulHue::kGold};
  const Vec souls[] = {{120, 250}, {520, 230}, {170, 380}, {470, 372}, {84, 160}, {566, 142}};
  for (int i = 0; i < 6; ++i) {
    StampGlowing(c, Tile(SoulSheet(hues[i % 3]), 32, i % 5), souls[i], 2, C(255, 255, 255), 0.3f);
  }
  PaintLogo(c, "VOLUKIRA!", 6, 46);
  return c.ToImage();
}

Image EndingPicture(int rank) {
  struct Look {
    Gradient sky;
    Vec glow_at;
    Color glow;
    float rays;
    float cover;  // how overcast, most of it in a bank along the bottom
    Color lit, shade;
    AngelPose pose;
    Color tint;  // the light on the angel
    int souls;
    bool rain;
  };
  const Color daylight{1.0f, 1.0f, 1.0f};
  // clang-format off
  const Look looks[] = {
      // 1: radiant heaven, golden light pouring down, a host of souls around the angel.
      {{{0, C(255, 246, 222)}, {260, C(255, 226, 170)}, {640, C(255, 198, 140)}}, {320, 150}, C(255, 255, 240), 0.6f,
       0.85f, C(255, 250, 236), C(222, 150, 112),
       AngelPose::kGliding, daylight, 18, false},
      // 2: a clear blue day above the clouds.
      {{{0, C(92, 150, 236)}, {300, C(140, 196, 250)}, {640, C(200, 228, 255)}}, {320, 150}, C(255, 252, 232), 0.25f,
       0.75f, C(255, 255, 255), C(136, 156, 214),
       AngelPose::kStanding, daylight, 9, false},
      // 3: a sunset, a few souls.
      {{{0, C(86, 70, 150)}, {260, C(196, 110, 140)}, {500, C(246, 156, 104)}, {640, C(255, 196, 130)}}, {320, 150},
       C(255, 210, 150), 0.0f,
       0.65f, C(255, 200, 170), C(120, 70, 130),
       AngelPose::kStanding, {1.0f, 0.9f, 0.85f}, 3, false},
      // 4: a gloomy overcast sky in the rain, the angel alone in the grey light.
      {{{0, C(58, 58, 80)}, {320, C(84, 86, 108)}, {640, C(64, 66, 86)}}, {330, 405}, C(178, 178, 196), 0.0f,
       0.95f, C(142, 144, 164), C(46, 46, 64),
       AngelPose::kStanding, {0.62f, 0.64f, 0.74f}, 0, true},
  };
  // clang-format on
  const Look& look = looks[std::clamp(rank, 1, 4) - 1];
  Canvas c(640, 640, C(0, 0, 0));
  PaintSky(c, look.sky);
  if (look.rays > 0.0f) PaintRays(c, {320.0f, 40.0f}, C(255, 250, 226), look.rays, 520.0f, 0, 640, 31);
  // The clouds part around the middle, where the result is written.
  const auto calm = Clearing({330.0f, 405.0f}, 150.0f, 80.0f, 70.0f);
  const float cover = look.cover;
  const bool overcast = look.rain;
  const CloudLight light{[overcast, cover](int y) {
                           return overcast ? cover
                                           : cover * (0.35f + 0.65f * Smoothstep(420, 600, static_cast<float>(y)));
                         },
                         [&look](int) { return look.lit; }, [&look](int) { return look.shade; }, calm};
  PaintClouds(c, {1.0f / 220.0f, 1.0f / 50.0f, 0.25f, 0.5f, 70u + static_cast<std::uint32_t>(rank)}, light);
  PaintClouds(c, {1.0f / 120.0f, 1.0f / 90.0f, 0.16f, 0.85f, 80u + static_cast<std::uint32_t>(rank)}, light);
  PaintGlow(c, look.glow_at, 300.0f, look.glow, 0.6f);
  if (look.rain) PaintRain(c, C(200, 206, 230), calm, 99);
  const Vec angel{320.0f, 168.0f};
  StampGlowing(c, Tile(AngelSheet(look.pose), 64, 1), angel, 3, C(255, 250, 230), overcast ? 0.0f : 0.7f, look.tint);
  if (look.pose == AngelPose::kStanding) {
    const Image cloud = CloudPicture();
    c.Stamp(cloud, static_cast<int>(angel.x) - cloud.w * 3 / 2, static_cast<int>(angel.y) + 37 * 3 - cloud.h * 3 / 2, 3,
            look.tint);
  }
  const SoulHue hues[] = {SoulHue::kSky, SoulHue::kRose, SoulHue::kGold};
  Random random(static_cast<std::uint64_t>(rank));
  const int on_arc = std::min(look.souls, 10);
  for (int i = 0; i < look.souls; ++i) {
    // Up to ten souls ride an arc over the angel; the rest rise from the clouds below.
    Vec at{};
    if (i < on_arc) {
      const float a = kPi * (1.0f + (i + 0.5f) / on_arc);
      at = {320.0f + 255.0f * std::cos(a), 250.0f + 190.0f * std::sin(a)};
    } else {
      at = {60.0f + 520.0f * (i - on_arc + 0.5f) / (look.souls - on_arc), 560.0f};
    }
    at = at + Vec{random.Range(-14.0f, 14.0f), random.Range(-18.0f, 18.0f)};
    StampGlowing(c, Tile(SoulSheet(hues[i % 3]), 32, i % 5), at, 2, C(255, 255, 255), 0.35f);
  }
  return c.ToImage();
}

Image InstallerSidePicture() {
  // The title's climb out of the dusk, stood upright in the welcome page's narrow strip.
  Canvas c(164, 314, C(0, 0, 0));
  PaintSky(c, {{0, C(255, 238, 196)},
               {80, C(190, 214, 252)},
               {160, C(150, 150, 226)},
               {205, C(124, 96, 176)},
               {245, C(50, 38, 94)},
               {280, C(34, 26, 70)},
               {314, C(30, 22, 58)}});
  PaintGlow(c, {82.0f, -30.0f}, 240.0f, C(255, 248, 224), 0.9f);
  PaintRays(c, {82.0f, -60.0f}, C(255, 246, 214), 0.45f, 220.0f, 0, 240, 11);
  PaintStars(
      c, [](int y) { return 1.6f * Smoothstep(200, 250, static_cast<float>(y)); }, 23);
  const CloudLight light{
      [](int y) {
        return 0.9f * Smoothstep(120, 175, static_cast<float>(y)) *
               (1.0f - Smoothstep(190, 245, static_cast<float>(y)));
      },
      [](int y) { return Mix(C(255, 236, 214), C(236, 170, 190), Smoothstep(140, 230, static_cast<float>(y))); },
      [](int y) { return Mix(C(150, 130, 210), C(84, 58, 130), Smoothstep(140, 230, static_cast<float>(y))); }};
  PaintClouds(c, {1.0f / 80.0f, 1.0f / 22.0f, 0.2f, 0.55f, 61}, light);
  PaintClouds(c, {1.0f / 50.0f, 1.0f / 32.0f, 0.16f, 0.85f, 62}, light);
  PaintGlow(c, {82.0f, 350.0f}, 200.0f, C(236, 120, 140), 0.45f);
  PaintHills(c, 296.0f, 26.0f, 1.0f / 70.0f, C(70, 48, 104), 63);
  PaintHills(c, 310.0f, 18.0f, 1.0f / 45.0f, C(40, 26, 60), 64);
  PaintTownLights(c, 300.0f, 65);
  // The angel glides up at twice its size in play, souls around it at theirs, as on the title.
  StampGlowing(c, Tile(AngelSheet(AngelPose::kGliding), 64, 1), {82.0f, 148.0f}, 2, C(255, 246, 220), 0.75f);
  const SoulHue hues[] = {SoulHue::kSky, SoulHue::kRose, SoulHue::kGold};
  const Vec souls[] = {{20, 78}, {146, 70}, {28, 222}, {138, 214}, {60, 262}, {112, 250}};
  for (int i = 0; i < 6; ++i) {
    StampGlowing(c, Tile(SoulSheet(hues[i % 3]), 32, i % 5), souls[i], 1, C(255, 255, 255), 0.3f);
  }
  PaintLogo(c, "VOLUKIRA!", 2, 14, 2);
  return c.ToImage();
}

Image InstallerHeader() {
  // Heaven at the end of the climb: the angel standing on a cloud in the golden light, the souls
  // it has led drifting beside it.
  Canvas c(150, 57, C(0, 0, 0));
  PaintSky(c, {{0, C(255, 238, 204)}, {30, C(220, 232, 252)}, {57, C(168, 210, 255)}});
  PaintGlow(c, {104.0f, -20.0f}, 110.0f, C(255, 250, 226), 0.8f);
  PaintRays(c, {104.0f, -40.0f}, C(255, 252, 236), 0.4f, 120.0f, 0, 57, 5);
  const CloudLight light{[](int y) { return 0.9f * Smoothstep(28, 50, static_cast<float>(y)); },
                         [](int) { return C(255, 250, 236); }, [](int) { return C(150, 170, 220); }};
  PaintClouds(c, {1.0f / 50.0f, 1.0f / 14.0f, 0.2f, 0.7f, 71}, light);
  const Vec angel{104.0f, 28.0f};
  StampGlowing(c, Tile(AngelSheet(AngelPose::kStanding), 64, 1), angel, 1, C(255, 250, 230), 0.6f);
  const Image cloud = CloudPicture();
  // The angel is taller than the header: the cloud it stands on hides its feet at the bottom edge.
  c.Stamp(cloud, static_cast<int>(angel.x) - cloud.w / 2, static_cast<int>(angel.y) + 9, 1);
  const SoulHue hues[] = {SoulHue::kSky, SoulHue::kRose, SoulHue::kGold};
  const Vec souls[] = {{18, 30}, {42, 22}, {66, 32}};
  for (int i = 0; i < 3; ++i) {
    StampGlowing(c, Tile(SoulSheet(hues[i]), 32, i + 1), souls[i], 1, C(255, 255, 255), 0.35f);
  }
  return c.ToImage();
}

}  // namespace pictures
