#include "platform/common/random_numbers.h"

namespace platform {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005u;
// The stream (odd increment) of the reference implementation's demonstration, stream 54, so that
// its published first numbers check these.
constexpr std::uint64_t kIncrement = (54u << 1) | 1u;
}  // namespace

void RandomNumbers::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t RandomNumbers::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int RandomNumbers::UpTo(int maximum) {
  if (maximum <= 0) return 0;
  const auto bound = static_cast<std::uint32_t>(maximum) + 1u;
  const std::uint32_t threshold = (0u - bound) % bound;  // 2^32 mod bound
  for (;;) {
    const std::uint32_t value = Next();
    if (value >= threshold) return static_cast<int>(value % bound);
  }
}

}  // namespace platform
