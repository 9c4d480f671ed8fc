#pragma once
// The game's random numbers: the same seed gives the same numbers on every build, compiler
// and standard library, so that a recorded session replays everywhere.
#include <cstdint>

namespace platform {

// PCG32 (the XSH RR variant of O'Neill's permuted congruential generators): a 64-bit linear
// congruential state, each output a 32-bit permutation of it.
class RandomNumbers {
 public:
  explicit RandomNumbers(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t Next();
  // 0..maximum, both included, every value equally likely: outputs below 2^32 mod (maximum + 1)
  // are drawn again, so that the remainder is unbiased. A maximum below 0 gives 0.
  int UpTo(int maximum);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace platform
