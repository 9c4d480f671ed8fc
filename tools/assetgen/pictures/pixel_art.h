#pragma once
// Crisp pixel-art sprites built from shaded shapes: every pixel is either fully painted or the
// key, so the game's colour key never leaves a fringe; the figure is ringed in one dark ink.
#include <functional>
#include <vector>

#include "pictures/raster.h"

namespace pictures {

// The ink of every sprite's outline: a deep plum, dark against the sky, never near the key.
inline constexpr Rgb kInk{38, 24, 58};

inline constexpr float kPi = 3.14159265f;
inline constexpr float Radians(float degrees) { return degrees * kPi / 180.0f; }

struct Vec {
  float x, y;
};
Vec operator+(Vec a, Vec b);
Vec operator-(Vec a, Vec b);
Vec operator*(Vec a, float k);
float Dot(Vec a, Vec b);
float Length(Vec a);
// The unit vector at `angle` radians from the x axis, turning towards -y (up on screen).
Vec Heading(float angle);

// Which pixels a part covers, tested at each pixel's centre.
using Region = std::function<bool(Vec)>;
// The colour of a part at a pixel's centre.
using Shader = std::function<Rgb(Vec)>;

Region Ellipse(Vec centre, float rx, float ry);
Region Circle(Vec centre, float r);
// A stroke from a to b whose radius goes from ra to rb: limbs, feathers, horns.
Region Stroke(Vec a, Vec b, float ra, float rb);
// A polygon, corners in order (either winding).
Region Polygon(std::vector<Vec> corners);
Region Union(Region a, Region b);
Region Minus(Region a, Region b);
Region Intersect(Region a, Region b);
// The region or shader reflected about the vertical line x = axis: the far wing, the other horn.
Region MirrorX(Region r, float axis);
Shader MirrorX(Shader s, float axis);

// Colours from shadow to highlight.
struct Ramp {
  std::vector<Rgb> steps;
  // The step for a light level in [0, 1].
  Rgb At(float light) const;
};

Shader Flat(Rgb colour);
// Lit like a ball (ellipsoid) from the upper left: the common light of every sprite.
Shader Rounded(Vec centre, float rx, float ry, const Ramp& ramp, float bias = 0.0f);
// Lit like an upright cylinder from the left.
Shader Upright(float centre_x, float radius, const Ramp& ramp, float bias = 0.0f);

// A sprite being drawn, back to front.
class Sprite {
 public:
  Sprite(int width, int height);
  // Every pixel whose centre lies in the region takes the shader's colour.
  void Paint(const Region& region, const Shader& shade);
  // As Paint, and the painted pixels just around the part (4-neighbours) take `edge`:
  // an inner line that sets the part off from what lies behind it.
  void Paint(const Region& region, const Shader& shade, Rgb edge);
  void Dot(int x, int y, Rgb colour);
  // The picture: the figure ringed in ink, the key everywhere else.
  Image Finish() const;

 private:
  bool Covered(int x, int y) const;

  int w_;
  int h_;
  std::vector<Rgb> colour_;
  std::vector<bool> covered_;
};

// A sprite sheet: tiles 0 .. count - 1, drawn by `tile`, side by side in one row.
Image Sheet(int count, const std::function<Image(int)>& tile);

}  // namespace pictures
