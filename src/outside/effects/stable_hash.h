// Counter-based randomness for the effects. A value depends only on a seed
// and the pixel's coordinates, never on the order pixels are visited, so a
// random effect gives the same bytes on every run and for any thread count.
#pragma once

#include <cstdint>

namespace mur::fx {

// The splitmix64 finaliser: every input bit reaches every output bit.
constexpr uint64_t mix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// 64 random bits for the point (x, y) of the pattern named by seed.
constexpr uint64_t hashXY(uint64_t seed, int64_t x, int64_t y) {
  return mix64(seed ^ mix64((uint64_t(uint32_t(y)) << 32) | uint32_t(x)));
}

// A seed for a variant of a pattern (an octave, a second set of curves, a
// caller's choice); variant 0 keeps the base seed.
constexpr uint64_t variantSeed(uint64_t seed, uint64_t variant) {
  return variant ? mix64(seed + variant * 0x9E3779B97F4A7C15ull) : seed;
}

// The top 24 bits as a float in [0, 1).
inline float unitFloat(uint64_t bits) { return float(bits >> 40) * (1.0f / 16777216.0f); }

}  // namespace mur::fx
