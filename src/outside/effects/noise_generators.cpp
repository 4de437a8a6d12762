/*
 * Turns a few user settings into a list of octaves and hands it to fillLatticeNoise, which checks
 * the plane and writes it. Settings are tested for NaN before clamping, because std::clamp would
 * let it through.
 */
#include "outside/effects/noise_generators.h"

#include <algorithm>
#include <cmath>

#include "outside/effects/lattice_noise.h"
#include "outside/effects/source_guard.h"
#include "outside/effects/stable_hash.h"

namespace mur {
namespace {

constexpr int32_t kMaxOctaves = 8;
constexpr uint64_t kHugoSeed = 0x1F83D9ABFB41BD6Bull, kPerlinSeed = 0x5BE0CD19137E2179ull;

// Octaves from cellSize pixels down, each half the size and persistence
// times the amplitude of the one before.
int32_t makeOctaves(fx::Octave (&octaves)[kMaxOctaves], int32_t count, double cellSize, float persistence,
                    uint64_t seed) {
  // The first amplitude is 1, so the total stays positive even with persistence 0. Each octave
  // gets its own seed, so the layers do not repeat one pattern at different sizes.
  float amplitude = 1;
  for (int32_t i = 0; i < count; ++i, cellSize /= 2, amplitude *= persistence)
    octaves[i] = {1.0 / cellSize, amplitude, fx::variantSeed(seed, uint64_t(i))};
  return count;
}

}  // namespace

bool generateHugoNoise(const ImageView &plane, int32_t octaves, float scale, float persistence) noexcept {
  if (!fx::finite(scale) || !fx::finite(persistence)) return false;
  fx::Octave list[kMaxOctaves];
  const int32_t count = makeOctaves(list, std::clamp(octaves, 1, kMaxOctaves),
                                    std::exp2(double(std::clamp(scale, 0.0f, 12.0f))),
                                    std::clamp(persistence, 0.0f, 1.0f), kHugoSeed);
  return fx::fillLatticeNoise(plane, list, count, fx::Lattice::Value);
}

bool generatePerlinNoise(const ImageView &plane, float persistence) noexcept {
  if (!fx::finite(persistence) || !plane.valid()) return false;
  // The sides are read here, so the plane's validity is tested first.
  const double cell = std::max(8.0, std::max(plane.width, plane.height) / 4.0);
  // Adds octaves while the next cell is at least 2 pixels. A larger side of 100 gives cells of 25,
  // 12.5, 6.25 and 3.125; the next would be 1.5625, so count is 4.
  int32_t count = 1;
  while (count < kMaxOctaves && cell / double(1 << count) >= 2) ++count;
  fx::Octave list[kMaxOctaves];
  makeOctaves(list, count, cell, std::clamp(persistence, 0.0f, 1.0f), kPerlinSeed);
  return fx::fillLatticeNoise(plane, list, count, fx::Lattice::Gradient);
}

}  // namespace mur
