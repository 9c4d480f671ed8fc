#include "platform/common/crisp_scaler.h"

#include <cstring>

namespace platform {
namespace {

constexpr int kWhole = 128;  // a weight of 7 bits: 128 is all of it
constexpr int kFractionShift = 16 - 7;

using Lanes = CrispScaler::Lanes;
typedef std::uint64_t TwoPixels __attribute__((vector_size(16)));
typedef std::uint8_t EightBytes __attribute__((vector_size(8)));

Lanes Load(const std::uint32_t* two_pixels) {
  EightBytes bytes;
  std::memcpy(&bytes, two_pixels, sizeof bytes);
  return __builtin_convertvector(bytes, Lanes);
}

void Store(Lanes lanes, std::uint32_t* two_pixels) {
  const EightBytes bytes = __builtin_convertvector(lanes, EightBytes);
  std::memcpy(two_pixels, &bytes, sizeof bytes);
}

Lanes Splat(int value) {
  const std::uint16_t v = static_cast<std::uint16_t>(value);
  return Lanes{v, v, v, v, v, v, v, v};
}

}  // namespace

// The sample points of SDL's smooth scaling of `source * factor` pixels to `target`: the middle of
// each target pixel in the source, in 16.16 fixed point, rounded as SDL rounds it; those before
// the middle of the first source pixel take the first, those past the second last the last.
std::vector<CrispScaler::Sample> CrispScaler::Samples(int source, int factor, int target) {
  std::vector<Sample> samples;
  const int enlarged = source * factor;
  if (enlarged < 1 || target < 1) return samples;
  samples.reserve(static_cast<std::size_t>(target));
  const int step = static_cast<int>((static_cast<std::uint32_t>(enlarged) << 16) / static_cast<std::uint32_t>(target));
  const int start = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  int at = start;
  for (int i = 0; i < target; ++i, at += step) {
    if (at < 0) {
      samples.push_back({0, 0, 0});
      continue;
    }
    const int index = at >> 16;
    if (index > enlarged - 2) {
      const int last = (enlarged - 1) / factor;
      samples.push_back({last, last, 0});
      continue;
    }
    const int first = index / factor;
    const int second = (index + 1) / factor;
    // Inside one enlarged pixel both samples are the same pixel: its weight changes nothing.
    samples.push_back({first, second, first == second ? 0 : (at >> kFractionShift) & (kWhole - 1)});
  }
  return samples;
}

bool CrispScaler::Prepare(int source_width, int source_height, int factor, int target_width, int target_height) {
  if (factor < 1) factor = 1;
  const int most = 0x7FFF;  // the sample points are kept in 16.16 fixed point
  if (source_width < 2 || source_width % 2 || source_height < 1 || target_width < 1 || target_height < 1 ||
      source_width > most / factor || source_height > most / factor || target_width > most || target_height > most) {
    *this = CrispScaler{};
    return false;
  }
  source_width_ = source_width;
  source_height_ = source_height;
  factor_ = factor;
  columns_ = Samples(source_width, factor, target_width);
  rows_ = Samples(source_height, factor, target_height);
  weighted_.assign(static_cast<std::size_t>(source_width), 0);
  weighted_row_ = {-1, -1, -1};
  column_pairs_.clear();
  for (std::size_t column = 0; column < columns_.size(); column += 2) {
    const Sample& one = columns_[column];
    const Sample& two = column + 1 < columns_.size() ? columns_[column + 1] : one;
    const auto lanes = [](int a, int b) {
      const std::uint16_t x = static_cast<std::uint16_t>(a);
      const std::uint16_t y = static_cast<std::uint16_t>(b);
      return Lanes{x, x, x, x, y, y, y, y};
    };
    column_pairs_.push_back({{one.first, two.first},
                             {one.second, two.second},
                             lanes(kWhole - one.weight, kWhole - two.weight),
                             lanes(one.weight, two.weight)});
  }
  return true;
}

bool CrispScaler::PreparedFor(int source_width, int source_height, int factor, int target_width,
                              int target_height) const {
  return source_width == source_width_ && source_height == source_height_ && (factor < 1 ? 1 : factor) == factor_ &&
         static_cast<std::size_t>(target_width) == columns_.size() &&
         static_cast<std::size_t>(target_height) == rows_.size();
}

// Two pixels of the target from the weighted row.
CrispScaler::Lanes CrispScaler::Weighed(const std::uint64_t* weighted, const ColumnPair& columns, Lanes low_bits) {
  const TwoPixels first{weighted[columns.first[0]], weighted[columns.first[1]]};
  const TwoPixels second{weighted[columns.second[0]], weighted[columns.second[1]]};
  const Lanes a = (Lanes)first;
  const Lanes b = (Lanes)second;
  const Lanes upper = (a >> 7) * columns.left + (b >> 7) * columns.right;
  const Lanes lower = (a & low_bits) * columns.left + (b & low_bits) * columns.right;
  return (upper + (lower >> 7)) >> 7;
}

void CrispScaler::Scale(const std::uint32_t* source, int source_pitch, std::uint32_t* target, int target_pitch) {
  // A row of the target is the source's two rows weighted (once for the rows of the target that
  // sample the same two), each byte a 16-bit lane: at most 255 x 128. Then its columns: two of
  // those weighted and added need 22 bits, so each is split into its upper and lower 7 bits,
  // weighted apart in 16 bits and put together again, rounded down just as the whole would be.
  const int width = source_width_;
  const int pairs = static_cast<int>(columns_.size() / 2);
  const Lanes low_bits = Splat(kWhole - 1);
  weighted_row_ = {-1, -1, -1};
  for (const Sample& row : rows_) {
    std::uint64_t* weighted = weighted_.data();
    if (row.first != weighted_row_.first || row.second != weighted_row_.second || row.weight != weighted_row_.weight) {
      const std::uint32_t* top = source + static_cast<std::ptrdiff_t>(row.first) * source_pitch;
      const std::uint32_t* bottom = source + static_cast<std::ptrdiff_t>(row.second) * source_pitch;
      const Lanes upper = Splat(kWhole - row.weight);
      const Lanes lower = Splat(row.weight);
      for (int x = 0; x < width; x += 2) {
        const Lanes both = Load(top + x) * upper + Load(bottom + x) * lower;
        std::memcpy(weighted + x, &both, sizeof both);
      }
      weighted_row_ = row;
    }
    for (int pair = 0; pair < pairs; ++pair) {
      const ColumnPair& columns = column_pairs_[pair];
      Store(Weighed(weighted, columns, low_bits), target + 2 * pair);
    }
    if (column_pairs_.size() > static_cast<std::size_t>(pairs)) {  // an odd column left at the end
      std::uint32_t both[2];
      Store(Weighed(weighted, column_pairs_[pairs], low_bits), both);
      target[2 * pairs] = both[0];
    }
    target += target_pitch;
  }
}

}  // namespace platform
