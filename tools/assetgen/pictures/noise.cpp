/*
 * Derives repeatable pseudo-random values from coordinates and a seed. The lattice hash feeds
 * ValueNoise, which blends the four surrounding points, and Fbm sums several layers of that.
 * Random instead keeps state, so its results depend on the order of draws.
 */
#include "pictures/noise.h"

#include <cmath>

namespace pictures {

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h =
      seed ^ (static_cast<std::uint32_t>(x) * 0x9e3779b1u) ^ (static_cast<std::uint32_t>(y) * 0x85ebca77u);
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// Keeps 24 bits, which a float holds exactly, so the result never rounds up to 1.
float HashUnit(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f; }

float ValueNoise(float x, float y, std::uint32_t seed) {
  // Floor rather than a plain cast, so negative input works: -0.25 gives cell -1 and offset 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  // Eases the offsets so the slope is zero at cell borders and no creases show.
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  const float a = HashUnit(ix, iy, seed);
  const float b = HashUnit(ix + 1, iy, seed);
  const float c = HashUnit(ix, iy + 1, seed);
  const float d = HashUnit(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + 1013u * static_cast<std::uint32_t>(i)) * weight;
    total += weight;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 9.7f;
    weight *= 0.5f;
  }
  // Dividing by the summed weights keeps the range of a single layer; octaves must be at least 1.
  return sum / total;
}

std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

float Random::Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

}  // namespace pictures
