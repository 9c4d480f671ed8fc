#pragma once
// The field scaled crisp in one pass, for renderers that draw on the processor: the picture a
// whole-factor enlargement with nearest-neighbour and then a smooth (bilinear) scaling to the
// window would make, pixel for pixel, without making the enlargement. Where the enlargement is
// made, a window of 880 x 880 costs 1280 x 1280 pixels written and read again every frame.
//
// The smooth scaling is SDL's: the same sample points, 7-bit weights, the vertical weighting of
// both rows first and one rounding down at the end. Each of the four bytes of a pixel is scaled
// on its own, so any 32-bit pixel format will do, as long as the source and the target share it.
#include <cstdint>
#include <vector>

namespace platform {

class CrispScaler {
 public:
  // Eight 16-bit lanes: the four bytes of two pixels. The compilers' vector type, which becomes
  // the processor's vector instructions where it has them, and plain arithmetic where it has not.
  typedef std::uint16_t Lanes __attribute__((vector_size(16)));

  // For a source of `source_width` x `source_height` pixels enlarged `factor` times (1: not
  // enlarged), scaled to `target_width` x `target_height`. Allocates: call it when a size
  // changes, not every frame. False for sizes it cannot scale: an odd source width (its pixels
  // are taken two at a time), a size below 1, or over 32767 once enlarged.
  bool Prepare(int source_width, int source_height, int factor, int target_width, int target_height);
  bool PreparedFor(int source_width, int source_height, int factor, int target_width, int target_height) const;

  // Pitches in pixels. Allocates nothing.
  void Scale(const std::uint32_t* source, int source_pitch, std::uint32_t* target, int target_pitch);

 private:
  // Where a row or column of the target samples the source: between two of its rows or
  // columns (the same one twice at the edges and inside an enlarged pixel), `weight` 0..128
  // of the way from the first to the second.
  struct Sample {
    int first;
    int second;
    int weight;
  };
  static std::vector<Sample> Samples(int source, int factor, int target);

  int source_width_ = 0;
  int source_height_ = 0;
  int factor_ = 0;
  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
  // One row of the source weighted between two of its rows: each pixel's four bytes in 16 bits each.
  std::vector<std::uint64_t> weighted_;
  // The columns of the target two at a time: the source's columns each samples, and their
  // weights in the lanes of the two pixels' bytes.
  struct ColumnPair {
    int first[2];
    int second[2];
    Lanes left;
    Lanes right;
  };
  std::vector<ColumnPair> column_pairs_;
  static Lanes Weighed(const std::uint64_t* weighted, const ColumnPair& columns, Lanes low_bits);
  Sample weighted_row_{-1, -1, -1};
};

}  // namespace platform
