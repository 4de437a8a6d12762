// The generators that compute a value for every pixel (noise, plasmas, the
// pattern): the value plane is the coverage the colour is laid through.
#include <algorithm>
#include <cmath>

#include "core/parallel.h"
#include "outside/effects/lattice_noise.h"
#include "outside/effects/stable_hash.h"
#include "outside/script_gen/generator_support.h"
#include "outside/script_gen/generators.h"

namespace mur::isl {
namespace {

// Computes one coverage byte per pixel and then lays a single flat colour on the image through
// that plane. Each effect hands fillAndLay a lambda that reads its slots and fills the plane; the
// image changes only after the lambda returns true. Fills run over rows in parallel, so a value
// function may read its own pixel or a separate copy, but not neighbours in the plane being
// written. The noise fields are computed from a seed and a position rather than a running
// sequence, so splitting the rows differently cannot change the picture.
constexpr double kTurn = 6.283185307179586;

// Shared frame: a plane filled by fill(plane view), then the colour.
template <class Fill>
bool fillAndLay(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v, int32_t styleSlot, int32_t redSlot,
                Fill &&fill) {
  if (!bgra || w <= 0 || h <= 0) return false;
  Buffer<uint8_t> plane;
  // The casts make the product 64-bit where size_t is, before it can overflow int32_t. Rows are
  // packed, which is why layColour below gets w as the row length.
  if (!plane.tryAllocate(size_t(w) * size_t(h))) return false;
  if (!fill(packedView(plane.data(), w, h, 1))) return false;
  int32_t colour[3];
  colourFromSlots(v, redSlot, colour);
  layColour(bgra, w, h, plane.data(), size_t(w), v[styleSlot], colour);
  return true;
}

template <class Value>
void eachPixel(const ImageView &plane, Value &&value) {
  parallel::forRows(plane.height, plane.width, [&](int64_t first, int64_t last) {
    for (int32_t y = int32_t(first); y < int32_t(last); ++y)
      for (int32_t x = 0; x < plane.width; ++x) *plane.at(x, y) = value(x, y);
  });
}

uint64_t seedOf(int32_t seed, int32_t effect) { return fx::variantSeed(uint32_t(seed), uint64_t(effect)); }

// Octaves from a feature size in pixels, each half the size and persistence
// times the weight of the one before; turbulence folds the values about
// mid-grey.
bool fractal(const ImageView &plane, uint64_t seed, double size, int32_t octaves, float persistence,
             fx::Lattice kind, bool turbulence) {
  // The array has one entry for each octave the clamp allows, so both limits must change together.
  fx::Octave list[12];
  octaves = std::clamp(octaves, 1, 12);
  // Sizes under one pixel count as one. A size of 64 gives frequencies 1/64, 1/32, 1/16 and so on.
  double frequency = 1.0 / std::max(1.0, size);
  float amplitude = 1.0f;
  for (int32_t i = 0; i < octaves; ++i, frequency *= 2, amplitude *= persistence)
    list[i] = {frequency, amplitude, fx::variantSeed(seed, uint64_t(i))};
  if (!fx::fillLatticeNoise(plane, list, octaves, kind)) return false;
  if (turbulence)
    eachPixel(plane, [&](int32_t x, int32_t y) {
      // Distance from 128, doubled: 128 becomes 0, 28 becomes 200, and 0 would give 256, hence the
      // cap.
      const int32_t d = *plane.at(x, y) - 128;
      return uint8_t(std::min(255, std::abs(d) * 2));
    });
  return true;
}

// A box blur of the plane, radius pixels each way, edges repeated.
bool soften(const ImageView &plane, int32_t radius) {
  if (radius <= 0) return true;
  Buffer<uint8_t> copy;
  const size_t n = size_t(plane.width) * size_t(plane.height);
  if (!copy.tryAllocate(n)) return false;
  // One pass along rows, then one along columns, costs 2(2r + 1) samples a pixel instead of (2r +
  // 1) squared. The copy is renewed for each pass because the second must read the result of the
  // first.
  for (int pass = 0; pass < 2; ++pass) {
    std::copy(plane.data, plane.data + n, copy.data());
    const bool across = pass == 0;
    eachPixel(plane, [&](int32_t x, int32_t y) {
      int32_t sum = 0;
      for (int32_t k = -radius; k <= radius; ++k) {
        const int32_t sx = across ? std::clamp(x + k, 0, plane.width - 1) : x;
        const int32_t sy = across ? y : std::clamp(y + k, 0, plane.height - 1);
        sum += copy[size_t(sy) * size_t(plane.width) + size_t(sx)];
      }
      return uint8_t(sum / (2 * radius + 1));
    });
  }
  return true;
}

}  // namespace

bool noiseEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return fillAndLay(bgra, w, h, v, 13, 7, [&](const ImageView &plane) {
    const int32_t cw = std::max(1, v[4]), ch = std::max(1, v[5]), strength = std::clamp(v[6], 0, 100);
    const uint64_t seed = seedOf(v[3], 21);
    eachPixel(plane, [&](int32_t x, int32_t y) {
      // Smooth noise takes a fractional position in cells. Otherwise integer division gives a
      // whole cell one hash, whose top byte is the value: with cw 8, columns 0-7 share it.
      const double value = v[14] ? fx::valueNoiseAt(seed, double(x) / cw, double(y) / ch) * 256.0
                                 : double(fx::hashXY(seed, x / cw, y / ch) >> 56);
      return uint8_t(std::min(255.0, value) * strength / 100);
    });
    return true;
  });
}

bool plasmaEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return fillAndLay(bgra, w, h, v, 11, 5, [&](const ImageView &plane) {
    // Maps roughness 0, 250 and 500 to persistence 0.3, 0.6 and 0.9; a higher value keeps more
    // weight in the fine octaves.
    const float persistence = float(0.3 + std::clamp(v[4], 0, 500) / 500.0 * 0.6);
    // The largest feature is half the longer side: for 512 pixels the eight octaves run from 256
    // down to 2 pixels.
    return fractal(plane, seedOf(v[3], 5), std::max(w, h) / 2.0, 8, persistence, fx::Lattice::Value, v[12] != 0);
  });
}

bool fractalPlasmaEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return fillAndLay(bgra, w, h, v, 10, 4, [&](const ImageView &plane) {
    return fractal(plane, seedOf(v[3], 55), std::max(w, h) / 4.0, 8, 0.5f, fx::Lattice::Gradient, v[11] != 0);
  });
}

bool perlinEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return fillAndLay(bgra, w, h, v, 12, 6, [&](const ImageView &plane) {
    return fractal(plane, seedOf(v[3], 11), std::max(1, v[4]), v[5], 0.5f, fx::Lattice::Gradient, v[13] != 0);
  });
}

// Three sine waves: across, down and along the diagonal, averaged.
bool sinePlasmaEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return fillAndLay(bgra, w, h, v, 13, 7, [&](const ImageView &plane) {
    const double fx = double(v[3]) / w, fy = double(v[4]) / h, px = v[5] / 100.0, py = v[6] / 100.0;
    eachPixel(plane, [&](int32_t x, int32_t y) {
      const double u = x * fx, t = y * fy;
      const double s = std::sin(kTurn * (u + px)) + std::sin(kTurn * (t + py)) + std::sin(kTurn * (u + t) / 2);
      // The sum lies between -3 and 3, so it is moved and scaled to 0-255; a sum of 0 gives 127.
      return uint8_t(std::clamp((s + 3.0) / 6.0 * 255.0, 0.0, 255.0));
    });
    return true;
  });
}

bool patternEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return fillAndLay(bgra, w, h, v, 10, 7, [&](const ImageView &plane) {
    const double cell = std::max(2, v[3]), share = std::clamp(v[4], 0, 100) / 100.0;
    const double turn = std::clamp(v[12], 0, 100) * kTurn / 100.0, c = std::cos(turn), s = std::sin(turn);
    const int32_t kind = v[6], strength = std::clamp(v[11], 0, 100);
    eachPixel(plane, [&](int32_t x, int32_t y) {
      // The pixel centre is turned about the image origin and measured in cells: the whole part of
      // u and t names the cell, the fraction the place within it.
      const double u = ((x + 0.5) * c + (y + 0.5) * s) / cell, t = (-(x + 0.5) * s + (y + 0.5) * c) / cell;
      const double fu = u - std::floor(u), ft = t - std::floor(t);
      bool on;
      switch (kind) {
        case 1: on = fu < share; break;
        case 2: on = fu < share || ft < share; break;
        case 3: on = std::hypot(fu - 0.5, ft - 0.5) < share / 2; break;
        // Comparing with 0 also works left of or above the origin, where an odd sum leaves -1
        // rather than 1.
        default: on = (int64_t(std::floor(u)) + int64_t(std::floor(t))) % 2 == 0; break;
      }
      return uint8_t(on != (v[13] != 0) ? 255 : 0);
    });
    // Softening comes after inversion and before the strength scaling, so it blurs full 0-255
    // values and loses less to rounding.
    if (!soften(plane, std::clamp(v[5], 0, 25))) return false;
    eachPixel(plane, [&](int32_t x, int32_t y) { return uint8_t(*plane.at(x, y) * strength / 100); });
    return true;
  });
}

}  // namespace mur::isl
