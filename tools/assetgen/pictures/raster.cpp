/*
 * Holds the pixel work beneath the pictures and the code that saves them. Image stores bytes per
 * channel and treats one key colour as transparent, while Canvas stores floats, so that many
 * blended layers lose nothing to rounding until ToImage converts them. Finished images go to disk
 * through SDL surfaces, except the indexed BMP, which is assembled byte by byte in memory and
 * returned to the caller.
 */
#include "pictures/raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "pictures/noise.h"

namespace pictures {

// t is not clamped here; Canvas::Over limits it before calling.
Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Color ToColor(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

float Smoothstep(float edge0, float edge1, float v) {
  // The edges must differ. With edge0 above edge1 the curve falls instead: edges 1 and 0 at v =
  // 0.25 give t = 0.75 and a result of about 0.84.
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

namespace {
// Clamping comes before the conversion so that overbright or negative colours saturate instead of
// wrapping; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Rgb ToRgb(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b)}; }

Image::Image(int width, int height, Rgb fill)
    : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}

void Blit(const Image& src, Image& dst, int x, int y, bool keyed) {
  for (int sy = 0; sy < src.h; ++sy) {
    for (int sx = 0; sx < src.w; ++sx) {
      const Rgb c = src.At(sx, sy);
      // Clips pixel by pixel, so x and y may be negative and the source may overhang the
      // destination on any side.
      if ((keyed && c == kKey) || !dst.Inside(x + sx, y + sy)) continue;
      dst.At(x + sx, y + sy) = c;
    }
  }
}

Image Crop(const Image& src, int x, int y, int w, int h) {
  Image out(w, h, kKey);
  // The negative offset moves source pixel (x, y) to the origin; whatever part of the window lies
  // outside the source stays in the key colour.
  Blit(src, out, -x, -y, false);
  return out;
}

Image Enlarge(const Image& src, int factor) {
  Image out(src.w * factor, src.h * factor, kKey);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) out.At(x, y) = src.At(x / factor, y / factor);
  }
  return out;
}

Image Shrink(const Image& src, int factor) {
  // Integer division drops leftover pixels: a width of 10 with factor 4 gives 2, and the last two
  // columns are not read.
  Image out(src.w / factor, src.h / factor, kKey);
  const float n = static_cast<float>(factor * factor);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      Color sum{0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        // The key is averaged like any other colour, so a keyed sprite would get its key mixed
        // into its borders.
        for (int dx = 0; dx < factor; ++dx) sum = Add(sum, ToColor(src.At(x * factor + dx, y * factor + dy)));
      }
      out.At(x, y) = ToRgb(Scale(sum, 1.0f / n));
    }
  }
  return out;
}

Canvas::Canvas(int width, int height, Color fill)
    : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Over(int x, int y, Color c, float a) {
  // Points off the canvas are ignored, which lets Stamp and other callers draw across its borders.
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f) return;
  Color& p = At(x, y);
  p = Mix(p, c, std::min(a, 1.0f));
}

void Canvas::Stamp(const Image& sprite, int x, int y, int factor, Color tint) {
  for (int sy = 0; sy < sprite.h * factor; ++sy) {
    for (int sx = 0; sx < sprite.w * factor; ++sx) {
      // Dividing by the factor repeats each sprite pixel as a square block. The tint multiplies
      // the channels, so white leaves the sprite's colours as they are.
      const Rgb c = sprite.At(sx / factor, sy / factor);
      if (c == kKey) continue;
      const Color colour = ToColor(c);
      Over(x + sx, y + sy, {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b}, 1.0f);
    }
  }
}

Image Canvas::ToImage() const {
  Image out(w, h, kKey);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Adds up to half a byte step of noise before rounding, which breaks up bands in smooth
      // gradients: a level of 100.3 becomes 101 in about 30% of pixels and 100 in the rest. The
      // offset is shared by the three channels to avoid coloured specks, and depends only on
      // position, so output is repeatable.
      const float d = (HashUnit(x, y, 0x5eed) - 0.5f) / 255.0f;
      const Color c = px[static_cast<std::size_t>(y) * w + x];
      out.At(x, y) = ToRgb({c.r + d, c.g + d, c.b + d});
    }
  }
  return out;
}

namespace {

// An SDL view of the image as packed 24-bit RGB; freed by the caller.
SDL_Surface* ToSurface(const Image& image) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 24, SDL_PIXELFORMAT_RGB24);
  if (s == nullptr) return nullptr;
  for (int y = 0; y < image.h; ++y) {
    // Rows are found through the pitch because SDL may pad them beyond 3 * w bytes.
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < image.w; ++x) {
      const Rgb c = image.At(x, y);
      row[3 * x] = c.r;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.b;
    }
  }
  return s;
}

// Shared path of the plain savers: `write` must return 0 on success, as the SDL functions do. The
// surface is freed on both outcomes, and SDL_FreeSurface accepts null.
template <class Write>
bool Save(const Image& image, const std::string& path, Write write) {
  SDL_Surface* s = ToSurface(image);
  const bool ok = s != nullptr && write(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

// Lowest byte first, as BMP requires: 1078 (0x436) in four bytes is 36 04 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

}  // namespace

bool SaveBmp(const Image& image, const std::string& path) {
  return Save(image, path, [](SDL_Surface* s, const char* p) { return SDL_SaveBMP(s, p); });
}

bool SaveJpg(const Image& image, const std::string& path, int quality) {
  return Save(image, path, [quality](SDL_Surface* s, const char* p) { return IMG_SaveJPG(s, p, quality); });
}

bool SavePng(const Image& image, const std::string& path) {
  return Save(image, path, [](SDL_Surface* s, const char* p) { return IMG_SavePNG(s, p); });
}

bool SaveKeyedPng(const Image& image, const std::string& path) {
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the indexing below
  // relies on.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s != nullptr) {
    for (int y = 0; y < image.h; ++y) {
      auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
      for (int x = 0; x < image.w; ++x) {
        const Rgb c = image.At(x, y);
        const bool keyed = c == kKey;
        // Keyed pixels become zero in all four channels, so no trace of the key colour is left for
        // a scaler to blend in.
        row[4 * x] = keyed ? 0 : c.r;
        row[4 * x + 1] = keyed ? 0 : c.g;
        row[4 * x + 2] = keyed ? 0 : c.b;
        row[4 * x + 3] = keyed ? 0 : 255;
      }
    }
  }
  const bool ok = s != nullptr && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

std::vector<std::uint8_t> IndexedBmpBytes(const Image& image) {
  // The palette lists the colours in order of first appearance, padded to 256 entries.
  std::map<std::uint32_t, std::size_t> index;
  std::vector<Rgb> palette;
  for (const Rgb& c : image.px) {
    // emplace succeeds only for a new colour, and the size passed to it is the place that colour
    // is about to take in the palette.
    if (index.emplace(Packed(c), palette.size()).second) palette.push_back(c);
  }
  // One byte cannot index more colours than this; the empty result tells the caller so.
  if (palette.size() > 256) return {};
  // The header always declares 256 entries and the pixel offset counts on them, so the palette
  // must be filled up.
  palette.resize(256, Rgb{0, 0, 0});

  // BMP rows are padded to a multiple of four bytes: width 24 stays 24, width 25 becomes 28.
  const int stride = (image.w + 3) / 4 * 4;
  // File header, info header and four bytes per palette entry come to 1078; a 24 x 24 image then
  // makes 1654 bytes in all.
  const std::uint32_t pixels_at = 14 + 40 + 256 * 4;
  const std::uint32_t size = pixels_at + static_cast<std::uint32_t>(stride * image.h);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, size, 4);
  PutLe(out, 0, 4);
  PutLe(out, pixels_at, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, static_cast<std::uint32_t>(image.w), 4);
  PutLe(out, static_cast<std::uint32_t>(image.h), 4);  // positive: rows stored bottom-up
  PutLe(out, 1, 2);                                    // planes
  PutLe(out, 8, 2);                                    // bits per pixel
  PutLe(out, 0, 4);                                    // no compression
  PutLe(out, static_cast<std::uint32_t>(stride * image.h), 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 256, 4);  // colours used
  PutLe(out, 0, 4);    // all important
  for (const Rgb& c : palette) {
    // Palette entries are stored blue first, with a fourth byte that is reserved.
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = image.h - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) {
      // The index fits a byte thanks to the limit above; columns past the width are padding.
      out.push_back(x < image.w ? static_cast<std::uint8_t>(index.at(Packed(image.At(x, y)))) : 0);
    }
  }
  return out;
}

}  // namespace pictures
