#pragma once
// Deterministic randomness for the pictures: the same numbers on every run and machine.
#include <cstdint>

namespace pictures {

// A well-mixed 32-bit hash of a lattice point.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
// The hash as a float in [0, 1).
float HashUnit(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1], one lattice cell per unit.
float ValueNoise(float x, float y, std::uint32_t seed);
// Fractal sum of `octaves` noise layers, each twice as fine and half as strong; in [0, 1].
float Fbm(float x, float y, int octaves, std::uint32_t seed);

// A small fixed-seed generator (splitmix64) for placing things.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  float Unit();  // [0, 1)
  float Range(float lo, float hi);

 private:
  std::uint64_t state_;
};

}  // namespace pictures
