/*
 * Fills a grey plane with layered noise computed from hashed lattice corners. fillLatticeNoise
 * works out each octave's column positions once, then every row adds its own positions and sums
 * cellNoise over the octaves. cellNoise blends the four corners around a point, taking either a
 * hashed value or a gradient product at each. Threads share only data that is no longer changing
 * and write separate rows, so no locking is needed.
 */
#include "outside/effects/lattice_noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/effects/stable_hash.h"

namespace mur::fx {
namespace {

// Also the size of the per-range rows array, so count must be checked against it first.
constexpr int32_t kMaxOctaves = 16;

// Both fades run from 0 to 1 with zero slope at each end, which hides the seams between cells.
float cosineFade(float t) { return (1.0f - std::cos(t * std::numbers::pi_v<float>)) * 0.5f; }
float quinticFade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Where a pixel column or row falls on one octave's lattice.
struct AxisPoint {
  int64_t cell;
  float t, fade;
};

AxisPoint axisPoint(double pixel, double frequency, Lattice kind) {
  // Samples the pixel's centre. At frequency 0.25, pixel 5 lies at 1.375: cell 1, t 0.375. Without
  // the half, gradient noise at frequency 1 would hit only corners, where it is zero.
  const double at = (pixel + 0.5) * frequency;
  const double cell = std::floor(at);
  const float t = float(at - cell);
  return {int64_t(cell), t, kind == Lattice::Value ? cosineFade(t) : quinticFade(t)};
}

// dx and dy run from the corner to the point, so a corner contributes nothing at its own position.
float gradientDot(uint64_t seed, int64_t ix, int64_t iy, float dx, float dy) {
  // Eight directions: the axes and the diagonals, the diagonals of unit length.
  constexpr float k = 0.70710678f;
  static constexpr float gx[8] = {1, -1, 0, 0, k, -k, k, -k}, gy[8] = {0, 0, 1, -1, k, k, -k, -k};
  const uint64_t g = hashXY(seed, ix, iy) & 7;
  return gx[g] * dx + gy[g] * dy;
}

float cellNoise(Lattice kind, uint64_t seed, const AxisPoint &px, const AxisPoint &py) {
  const int64_t x = px.cell, y = py.cell;
  if (kind == Lattice::Value) {
    const float top = lerp(unitFloat(hashXY(seed, x, y)), unitFloat(hashXY(seed, x + 1, y)), px.fade);
    const float bottom = lerp(unitFloat(hashXY(seed, x, y + 1)), unitFloat(hashXY(seed, x + 1, y + 1)), px.fade);
    return lerp(top, bottom, py.fade);
  }
  // The right-hand corners use t - 1 because the point lies to their left; the lower ones do the
  // same vertically.
  const float top = lerp(gradientDot(seed, x, y, px.t, py.t), gradientDot(seed, x + 1, y, px.t - 1, py.t), px.fade);
  const float bottom =
      lerp(gradientDot(seed, x, y + 1, px.t, py.t - 1), gradientDot(seed, x + 1, y + 1, px.t - 1, py.t - 1), px.fade);
  return lerp(top, bottom, py.fade);
}

}  // namespace

float valueNoiseAt(uint64_t seed, double x, double y) {
  const double cx = std::floor(x), cy = std::floor(y);
  // x and y are already in lattice units, so no half-pixel offset is added.
  const AxisPoint px{int64_t(cx), float(x - cx), cosineFade(float(x - cx))};
  const AxisPoint py{int64_t(cy), float(y - cy), cosineFade(float(y - cy))};
  return cellNoise(Lattice::Value, seed, px, py);
}

bool fillLatticeNoise(const ImageView &plane, const Octave *octaves, int32_t count, Lattice kind) noexcept {
  if (!plane.valid() || plane.channels != 1 || !octaves || count < 1 || count > kMaxOctaves) return false;
  float total = 0;
  for (int32_t i = 0; i < count; ++i) total += octaves[i].amplitude;
  // Written as a negation so that a NaN total is refused along with zero and negative ones; total
  // is a divisor below.
  if (!(total > 0)) return false;
  // The columns' lattice positions, worked out once for every row.
  Buffer<AxisPoint> columns;
  if (!columns.tryAllocate(size_t(plane.width) * size_t(count))) return false;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t x = 0; x < plane.width; ++x)
      columns[size_t(i) * size_t(plane.width) + size_t(x)] = axisPoint(x, octaves[i].frequency, kind);
  const float bias = kind == Lattice::Value ? 0.0f : 0.5f;
  // Dividing by total keeps the range the same for any number of octaves. Two value octaves of
  // amplitude 1 give a gain of 128, so a sum of 1 becomes level 128.
  const float gain = (kind == Lattice::Value ? 256.0f : 181.0f) / total;  // 181 = 256 / sqrt 2
  parallel::forRows(plane.height, int64_t(plane.width) * count, [&](int64_t first, int64_t last) {
    AxisPoint rows[kMaxOctaves];
    for (int64_t y = first; y < last; ++y) {
      for (int32_t i = 0; i < count; ++i) rows[i] = axisPoint(double(y), octaves[i].frequency, kind);
      uint8_t *out = plane.row(int32_t(y));
      for (int32_t x = 0; x < plane.width; ++x) {
        float sum = 0;
        for (int32_t i = 0; i < count; ++i)
          sum += octaves[i].amplitude *
                 cellNoise(kind, octaves[i].seed, columns[size_t(i) * size_t(plane.width) + size_t(x)], rows[i]);
        out[x] = uint8_t(std::clamp(bias * 256.0f + sum * gain, 0.0f, 255.0f));
      }
    }
  });
  return true;
}

}  // namespace mur::fx
