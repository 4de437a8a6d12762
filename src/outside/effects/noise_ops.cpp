/*
 * Adds random grain to interleaved pixels, or mixes a coloured noise over them. The four add
 * functions differ only in the distribution they pass to addNoise, which turns it into a table of
 * whole-level offsets and then picks entries with hash bits. generateColoredNoise needs no table
 * and blends hash bytes straight into the colour channels. Every random number comes from a hash
 * of the pixel's coordinates and a seed, so rows can be processed in any order.
 */
#include "outside/effects/noise_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/parallel.h"
#include "outside/effects/stable_hash.h"

namespace mur {
namespace {

constexpr int32_t kMaxAmount = 25500;
// Four channels at 12 bits use 48 of the hash's 64 bits. Above 16 bits, the fourth channel would
// run out of random bits.
constexpr int kTableBits = 12, kTableSize = 1 << kTableBits;

// Acklam's rational approximation of the inverse normal distribution
// (relative error below 1.2e-9, far finer than a level).
double inverseNormal(double p) {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771720e+01, -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549671010229768e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  auto tail = [&](double q) {
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  };
  // p must lie strictly between 0 and 1, since the logarithm is infinite at either end. The upper
  // tail is the lower one mirrored with its sign changed.
  if (p < 0.02425) return tail(std::sqrt(-2 * std::log(p)));
  if (p > 1 - 0.02425) return -tail(std::sqrt(-2 * std::log(1 - p)));
  // The middle part is odd in q, so p = 0.5 gives exactly 0.
  const double q = p - 0.5, r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// Each kind as its quantile function at unit strength, zero mean.
struct NoiseKind {
  double (*quantile)(double p);
  uint64_t seed;
};
constexpr NoiseKind kGaussian{inverseNormal, 0x6A09E667F3BCC908ull};
constexpr NoiseKind kUniform{[](double p) { return 2 * p - 1; }, 0xBB67AE8584CAA73Bull};
// The plain distribution has mean 1, which is subtracted, so samples start near -1 and have a long
// bright tail.
constexpr NoiseKind kNegativeExp{[](double p) { return -std::log(1 - p) - 1; }, 0x3C6EF372FE94F82Bull};
// The square root of pi / 2, about 1.253, is the mean of a Rayleigh distribution of scale 1.
constexpr NoiseKind kRayleigh{[](double p) { return std::sqrt(-2 * std::log(1 - p)) - std::sqrt(std::numbers::pi / 2); },
                              0xA54FF53A5F1D36F1ull};

// The noise is drawn through a table of level offsets at evenly spaced
// probabilities: 12 random bits pick an entry, so every sample is integer
// arithmetic and a pixel's four channels share one 64-bit hash.
bool addNoise(const NoiseKind &kind, const ImageView &image, int32_t amount, int32_t mean, int32_t seed,
              int32_t monochrome, uint32_t channelMask) noexcept {
  if (!image.valid() || image.channels < 3) return false;
  const double scale = std::clamp(amount, 0, kMaxAmount) / 100.0;
  const int32_t offsetMean = std::clamp(mean, -255, 255);
  int16_t table[kTableSize];
  bool changes = false;
  for (int i = 0; i < kTableSize; ++i) {
    // The half step keeps the probability off 0 and 1, where some quantiles are infinite. Uniform
    // noise of amount 1000 has scale 10, so entry 3071 (p about 0.75) becomes offset 5.
    const double v = scale * kind.quantile((i + 0.5) / kTableSize) + offsetMean;
    // Clipping at 510 fits int16_t and changes no pixel, because an offset of 255 or more already
    // drives every level to black or white.
    table[i] = int16_t(std::clamp(std::lround(v), -510l, 510l));
    // Very weak noise can round to zero in every entry, such as uniform noise of amount 40. The
    // pixel pass is then skipped.
    changes |= table[i] != 0;
  }
  // Drops mask bits for channels the image does not have, so a mask with only such bits counts as
  // empty.
  const uint32_t mask = channelMask & ((1u << image.channels) - 1);
  if (!changes || !mask) return true;
  const uint64_t pattern = fx::variantSeed(kind.seed, uint32_t(seed));
  const int32_t channels = image.channels;
  const bool mono = monochrome != 0;
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *p = image.row(int32_t(y));
      for (int32_t x = 0; x < image.width; ++x, p += channels) {
        const uint64_t bits = fx::hashXY(pattern, x, y);
        for (int32_t c = 0; c < channels; ++c) {
          if (!((mask >> c) & 1)) continue;
          // In monochrome every channel reads the same low 12 bits; otherwise channel c takes its
          // own group, bits 24-35 for channel 2. The sum is made in 32 bits and clamped
          // afterwards, so it cannot wrap.
          const int32_t v = p[c] + table[(mono ? bits : bits >> (kTableBits * c)) & (kTableSize - 1)];
          p[c] = uint8_t(std::clamp(v, 0, 255));
        }
      }
    }
  });
  return true;
}

}  // namespace

bool addGaussianNoise(const ImageView &image, int32_t amount, int32_t mean, int32_t seed, int32_t monochrome,
                      uint32_t channelMask) noexcept {
  return addNoise(kGaussian, image, amount, mean, seed, monochrome, channelMask);
}

bool addUniformNoise(const ImageView &image, int32_t amount, int32_t mean, int32_t seed, int32_t monochrome,
                     uint32_t channelMask) noexcept {
  return addNoise(kUniform, image, amount, mean, seed, monochrome, channelMask);
}

bool addNegativeExpNoise(const ImageView &image, int32_t amount, int32_t monochrome, uint32_t channelMask) noexcept {
  // The two zeros are mean and seed: the pattern is fixed and no extra level offset is added.
  return addNoise(kNegativeExp, image, amount, 0, 0, monochrome, channelMask);
}

bool addRayleighNoise(const ImageView &image, int32_t amount, int32_t monochrome, uint32_t channelMask) noexcept {
  return addNoise(kRayleigh, image, amount, 0, 0, monochrome, channelMask);
}

bool generateColoredNoise(const ImageView &image, uint32_t colour, int32_t amount, int32_t style) noexcept {
  if (!image.valid() || image.channels < 3) return false;
  const int32_t a = std::clamp(amount, 0, 100);
  if (a == 0) return true;
  // The lowest byte goes to channel 0: 0x00204080 gives tints 128, 64 and 32.
  const int32_t tint[3] = {int32_t(colour & 255), int32_t((colour >> 8) & 255), int32_t((colour >> 16) & 255)};
  constexpr uint64_t kSeed = 0x510E527FADE682D1ull;
  const int32_t channels = image.channels;
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *p = image.row(int32_t(y));
      for (int32_t x = 0; x < image.width; ++x, p += channels) {
        const uint64_t bits = fx::hashXY(kSeed, x, y);
        for (int32_t c = 0; c < 3; ++c) {
          // Style 0 reads the same byte for all three channels, which keeps the tint's hue; other
          // styles take a separate byte for each.
          const int32_t brightness = int32_t((style == 0 ? bits : bits >> (8 * c)) & 255);
          const int32_t noise = tint[c] * brightness / 255;
          // The weights add up to 100 and the 50 rounds to nearest, so the result cannot exceed
          // 255 and needs no clamp. Level 200 with noise 100 at 25 percent gives 17550 / 100 =
          // 175.
          p[c] = uint8_t((p[c] * (100 - a) + noise * a + 50) / 100);
        }
      }
    }
  });
  return true;
}

}  // namespace mur
