/*
 * Resamples RGBA32 images in two passes, first across every source row into a float buffer, then
 * down its columns into bytes. Each axis gets a table of source indices and weights worked out
 * once from the chosen kernel, and the passes only multiply and add. Values stay unrounded and
 * unclamped between the passes, so overshoot from negative kernel lobes is cut only at the end.
 * Nearest neighbour needs no table and picks its pixels by integer division.
 */
#include "outside/resample_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/alloc.h"
#include "core/parallel.h"

namespace mur {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The limit at 0 is 1; the formula itself would divide zero by zero.
double sinc(double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

// Cubic splines of the (B, C) family of Mitchell and Netravali.
double bcCubic(double x, double B, double C) {
  x = std::fabs(x);
  if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
  if (x < 2) return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
  return 0;
}

// Keys' cubic convolution with sharpness a.
double keysCubic(double x, double a) {
  // The curve is 1 at 0 and 0 at distances 1 and 2 for any a, so resampling to the same size
  // returns the source pixels.
  x = std::fabs(x);
  if (x < 1) return (a + 2) * x * x * x - (a + 3) * x * x + 1;
  if (x < 2) return a * x * x * x - 5 * a * x * x + 8 * a * x - 4 * a;
  return 0;
}

struct Kernel {
  // Half the kernel's width, in source pixels when not shrinking; weight gives 0, or for the
  // Gaussian is simply cut off, beyond it.
  double support;
  double (*weight)(double);
};

// The kernels, in the order of ResampleFilter.
const Kernel kKernels[] = {
    {0.5, [](double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }},
    {1.0, [](double x) { return std::max(0.0, 1 - std::fabs(x)); }},
    {1.0, [](double x) { return std::fabs(x) < 1 ? 0.54 + 0.46 * std::cos(kPi * x) : 0.0; }},
    {2.0, [](double x) { return std::exp(-2 * x * x) * std::sqrt(2 / kPi); }},
    {1.5,
     [](double x) {
       // The two pieces meet at 0.5, where both give 0.5.
       x = std::fabs(x);
       return x < 0.5 ? 0.75 - x * x : x < 1.5 ? 0.5 * (x - 1.5) * (x - 1.5) : 0.0;
     }},
    {2.0, [](double x) { return bcCubic(x, 1, 0); }},
    {2.0, [](double x) { return keysCubic(x, -1.0); }},
    {2.0, [](double x) { return keysCubic(x, -0.75); }},
    {3.0, [](double x) { return std::fabs(x) < 3 ? sinc(x) * sinc(x / 3) : 0.0; }},
    {2.0, [](double x) { return bcCubic(x, 1.0 / 3, 1.0 / 3); }},
    {4.0, [](double x) { return std::fabs(x) < 4 ? sinc(x) : 0.0; }},
    {1.0,
     [](double x) {
       x = std::fabs(x);
       return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0;
     }},
    {1.0, [](double x) { return std::fabs(x) < 1 ? 0.5 + 0.5 * std::cos(kPi * x) : 0.0; }},
    {2.0, [](double x) { return bcCubic(x, 0, 0.5); }},
};

// The taps of every destination position along one axis: first source
// index and normalised weights (edges repeat the border pixel).
struct Taps {
  // Taps in use at each position; the rest of its width slots stay zero and are not read.
  std::vector<int32_t> count;
  std::vector<int32_t> index;  // source index of each tap, the border repeated
  // Position i starts at i * width, as in index; its weights sum to 1.
  std::vector<float> weights;
  int32_t width = 0;  // taps per position
};

Taps tapsFor(int32_t srcSize, int32_t dstSize, const Kernel &k) {
  const double scale = double(srcSize) / dstSize;
  // Shrinking widens the kernel by the reduction; enlarging leaves it at its own size.
  const double stretch = std::max(1.0, scale);
  const double support = k.support * stretch;
  Taps t;
  // An interval of length 2 * support, open at one end, holds at most ceil(2 * support) whole
  // positions, so the two extra slots are spare.
  t.width = int32_t(std::ceil(support * 2)) + 2;
  t.count.resize(size_t(dstSize));
  t.index.assign(size_t(dstSize) * size_t(t.width), 0);
  t.weights.assign(size_t(dstSize) * size_t(t.width), 0.0f);
  for (int32_t i = 0; i < dstSize; ++i) {
    // Triangle from 100 to 50 pixels has scale 2 and support 2. For i = 0 the centre is 0.5 and
    // the taps run from -1 to 2, with weights 0.25, 0.75, 0.75, 0.25, which become 0.125, 0.375,
    // 0.375, 0.125 after division by their sum. Tap -1 reads pixel 0.
    const double centre = (i + 0.5) * scale - 0.5;
    const int32_t lo = int32_t(std::floor(centre - support)) + 1, hi = int32_t(std::floor(centre + support));
    const int32_t n = std::min(hi - lo + 1, t.width);
    double sum = 0;
    std::vector<double> w(size_t(std::max(n, 1)));
    for (int32_t j = 0; j < n; ++j) sum += w[size_t(j)] = k.weight((lo + j - centre) / stretch);
    if (sum == 0) {  // a kernel narrower than the spacing: the nearest pixel
      // Without this the division by sum would fail. Box from 2 pixels to 3 gets here at i = 1:
      // the centre is 0.5 and the only tap, pixel 1, lies at 0.5, where Box is already 0, so that
      // pixel gets the full weight.
      w.assign(w.size(), 0.0);
      w[size_t(std::clamp(int32_t(std::lround(centre)) - lo, 0, std::max(n - 1, 0)))] = 1, sum = 1;
    }
    t.count[size_t(i)] = n;
    for (int32_t j = 0; j < n; ++j) {
      t.weights[size_t(i) * size_t(t.width) + size_t(j)] = float(w[size_t(j)] / sum);
      t.index[size_t(i) * size_t(t.width) + size_t(j)] = std::clamp(lo + j, 0, srcSize - 1);
    }
  }
  return t;
}

inline uint8_t toByte(float v) { return uint8_t(std::clamp(std::floor(v + 0.5f), 0.0f, 255.0f)); }

}  // namespace

bool resampleFiltered(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh,
                      ResampleFilter filter) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  // The enum value is the table index, so a new filter has to take the same place in both.
  const Kernel &k = kKernels[int(filter)];
  const Taps across = tapsFor(sw, dw, k), down = tapsFor(sh, dh, k);
  Buffer<float> rows;  // every source row resampled across: sh x dw x 4
  // Four floats for each pixel of sh x dw; a failure here leaves dst untouched.
  if (!rows.tryAllocate(size_t(sh) * size_t(dw) * 4)) return false;
  parallel::forRows(sh, dw, [&](int64_t first, int64_t last) {
    std::vector<float> wide(size_t(sw) * 4);  // the source row as floats, once a row
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *in = src + size_t(y) * size_t(sw) * 4;
      for (size_t k = 0; k < size_t(sw) * 4; ++k) wide[k] = float(in[k]);
      float *out = rows.data() + size_t(y) * size_t(dw) * 4;
      for (int32_t i = 0; i < dw; ++i) {
        float acc[4] = {0, 0, 0, 0};
        const float *w = across.weights.data() + size_t(i) * size_t(across.width);
        const int32_t *at = across.index.data() + size_t(i) * size_t(across.width);
        for (int32_t j = 0; j < across.count[size_t(i)]; ++j) {
          const float *p = wide.data() + size_t(at[j]) * 4;
          for (int c = 0; c < 4; ++c) acc[c] += w[j] * p[c];
        }
        for (int c = 0; c < 4; ++c) out[size_t(i) * 4 + size_t(c)] = acc[c];
      }
    }
  });
  // Relies on the first pass having finished, since a row's taps can reach into rows made by
  // another band.
  parallel::forRows(dh, dw, [&](int64_t first, int64_t last) {
    std::vector<float> line(size_t(dw) * 4);  // one accumulator row a band
    for (int64_t y = first; y < last; ++y) {
      // Whole rows at a time: each tap adds one weighted source row.
      const float *w = down.weights.data() + size_t(y) * size_t(down.width);
      const int32_t *at = down.index.data() + size_t(y) * size_t(down.width);
      float *acc = line.data();
      std::fill(acc, acc + size_t(dw) * 4, 0.0f);
      for (int32_t j = 0; j < down.count[size_t(y)]; ++j) {
        const float *p = rows.data() + size_t(at[j]) * size_t(dw) * 4;
        const float wj = w[j];
        for (size_t k = 0; k < size_t(dw) * 4; ++k) acc[k] += wj * p[k];
      }
      uint8_t *out = dst + size_t(y) * size_t(dw) * 4;
      for (size_t k = 0; k < size_t(dw) * 4; ++k) out[k] = toByte(acc[k]);
    }
  });
  return true;
}

bool resampleNearest(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  parallel::forRows(dh, dw, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      // The pixel under the centre (y + 0.5) * sh / dh, in whole numbers: 10 rows into 4 take rows
      // 1, 3, 6 and 8.
      const int64_t sy = std::min<int64_t>((2 * y + 1) * sh / (2 * int64_t(dh)), sh - 1);
      for (int64_t x = 0; x < dw; ++x) {
        const int64_t sx = std::min<int64_t>((2 * x + 1) * sw / (2 * int64_t(dw)), sw - 1);
        std::copy_n(src + (sy * sw + sx) * 4, 4, dst + (y * dw + x) * 4);
      }
    }
  });
  return true;
}

}  // namespace mur
