#pragma once
// The generator's own letter shapes: a small 5 × 7 pixel font for labels, and the chunky
// two-pixel-stroke letters of the title logo.
#include <string>
#include <vector>

namespace pictures {

// Which pixels of a line of text are set, row by row.
struct Bitmap {
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h && bits[static_cast<std::size_t>(y) * w + x];
  }

  int w = 0;
  int h = 0;
  std::vector<bool> bits;
};

// Capitals, digits, space and full stop in 5 × 7 cells, one column apart.
Bitmap SmallText(const std::string& text);
// The letters of "VOLUKIRA!" in 8 × 10 cells with two-pixel strokes.
Bitmap LogoText(const std::string& text);

}  // namespace pictures
