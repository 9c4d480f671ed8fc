#pragma once
// The drawing toolkit of the asset generator: pixels, colours, painting canvases and the
// file formats the game reads (BMP, JPEG) or a person reviews (PNG).
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// An 8-bit colour as stored in the files.
struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// The game's transparent colour: pixels of exactly this colour are left out when drawn.
inline constexpr Rgb kKey{0, 255, 0};

// A colour with float channels (0..1) for painting soft skies.
struct Color {
  float r, g, b;
};
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);
Color Add(Color a, Color b);
Color ToColor(Rgb c);
Rgb ToRgb(Color c);

float Clamp01(float v);
float Smoothstep(float edge0, float edge1, float v);

// A finished picture: w × h pixels, row by row from the top.
struct Image {
  Image() = default;
  Image(int width, int height, Rgb fill);
  Rgb& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  const Rgb& At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

  int w = 0;
  int h = 0;
  std::vector<Rgb> px;
};

// Copies src onto dst with its top-left corner at (x, y); keyed leaves the key colour out.
void Blit(const Image& src, Image& dst, int x, int y, bool keyed);
// Cuts the rectangle (x, y, w, h) out of src.
Image Crop(const Image& src, int x, int y, int w, int h);
// Every pixel becomes a factor × factor block: pixel art stays crisp.
Image Enlarge(const Image& src, int factor);
// Averages factor × factor blocks (for overviews of big pictures).
Image Shrink(const Image& src, int factor);

// A painting surface with float colours, for skies and scenes.
struct Canvas {
  Canvas(int width, int height, Color fill);
  Color& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  // Lays colour c over pixel (x, y) with opacity a; pixels outside are ignored.
  void Over(int x, int y, Color c, float a);
  // Lays an image over the canvas (key pixels left out), each pixel a factor × factor block,
  // its colours multiplied by `tint`.
  void Stamp(const Image& sprite, int x, int y, int factor, Color tint = {1.0f, 1.0f, 1.0f});
  // The finished picture, with a faint fixed dither so soft gradients do not band.
  Image ToImage() const;

  int w;
  int h;
  std::vector<Color> px;
};

// Each writer reports a failure on stderr and returns false.
bool SaveBmp(const Image& image, const std::string& path);
bool SaveJpg(const Image& image, const std::string& path, int quality);
bool SavePng(const Image& image, const std::string& path);
// A PNG with an alpha channel: the key colour becomes fully transparent (desktop icons).
bool SaveKeyedPng(const Image& image, const std::string& path);
// The bytes of an 8-bit palettised BMP of the image; empty if it has more than 256 colours.
std::vector<std::uint8_t> IndexedBmpBytes(const Image& image);

}  // namespace pictures
