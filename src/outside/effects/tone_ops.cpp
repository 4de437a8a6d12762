/*
 * Changes tones in place through 256-entry tables. Each adjustment checks its arguments, computes
 * the new value of each level once, and passes the table by way of applyOne to applyLuts, which
 * does the writing. The brightness adjustment may read the whole image first, for its mean.
 */
#include "outside/effects/tone_ops.h"

#include <algorithm>
#include <cmath>

#include "core/parallel.h"
#include "outside/effects/effect_support.h"

namespace mur::effects {
namespace {

using Table = uint8_t[256];

// The image's colour channels (or those in mask) through one table.
bool applyOne(const ImageView &image, const Table &table, uint32_t mask) {
  // Entries start null, and those of unselected channels stay so, which makes applyLuts skip them.
  const uint8_t *tables[4] = {};
  for (int32_t c = 0; c < image.channels; ++c)
    if ((mask >> c) & 1u) tables[c] = table;
  return applyLuts(image, tables, 0);
}

template <class F>
void fillTable(Table &table, F &&f) {
  for (int v = 0; v < 256; ++v) table[v] = f(v);
}

uint8_t roundedByte(double v) { return clampByte(int64_t(std::floor(v + 0.5))); }

// Mean of the colour channels, rounded; sums are exact, so any thread count agrees.
int32_t colourMean(const ImageView &image) {
  const int32_t cc = colourChannels(image.channels);
  const uint64_t sum = parallel::reduceRows<uint64_t>(
      image.height, image.width, 0,
      [&](int64_t first, int64_t last) {
        uint64_t s = 0;
        for (int64_t y = first; y < last; ++y) {
          const uint8_t *row = image.row(int32_t(y));
          for (int32_t x = 0; x < image.width; ++x)
            for (int32_t c = 0; c < cc; ++c) s += row[size_t(x) * image.channels + c];
        }
        return s;
      },
      [](uint64_t a, uint64_t b) { return a + b; });
  // Not 0 as long as the image has pixels, so callers check the view before asking for the mean.
  const uint64_t n = uint64_t(image.width) * uint64_t(image.height) * uint64_t(cc);
  // Adding n / 2 rounds to nearest: a sum of 7 over 2 values gives 4.
  return int32_t((sum + n / 2) / n);
}

}  // namespace

bool applyLuts(const ImageView &image, const uint8_t *const tables[4], int32_t options) {
  if (!image.valid() || !tables || options != 0) return false;
  const int32_t c = image.channels;
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *row = image.row(int32_t(y));
      for (int32_t k = 0; k < c; ++k) {
        const uint8_t *t = tables[k];
        if (!t) continue;
        // Each byte is read once and then replaced, so working in place needs no copy.
        for (size_t i = size_t(k); i < size_t(image.width) * c; i += size_t(c)) row[i] = t[row[i]];
      }
    }
  });
  return true;
}

bool adjustBrightnessContrast(const ImageView &image, double brightness, double contrast, int32_t pivotAtMidGrey) {
  // NaN would pass through std::clamp unchanged and reach the integer conversion in roundedByte;
  // infinities are clamped.
  if (!image.valid() || std::isnan(brightness) || std::isnan(contrast)) return false;
  if (pivotAtMidGrey != 0 && pivotAtMidGrey != 1) return false;
  const double b = std::clamp(brightness, -1.0, 1.0) * 255.0, c = std::clamp(contrast, -1.0, 1.0);
  // c = 1 is set apart because 1 / (1 - c) would divide by zero. c = 0.5 gives f = 2, so with
  // pivot 128 and no brightness, level 100 becomes 72.
  const double f = c >= 1.0 ? 256.0 : c >= 0.0 ? 1.0 / (1.0 - c) : 1.0 + c;
  const double pivot = pivotAtMidGrey ? 128.0 : double(colourMean(image));
  Table table;
  fillTable(table, [&](int v) { return roundedByte((v - pivot) * f + pivot + b); });
  return applyOne(image, table, colourMask(image.channels));
}

bool adjustGamma(const ImageView &image, double gamma, int32_t exponentIsGamma) {
  if (!image.valid() || std::isnan(gamma) || (exponentIsGamma != 0 && exponentIsGamma != 1)) return false;
  // The lower bound keeps 1 / g finite. Gamma 2 gives e = 0.5, taking level 64 to 128, while 0 and
  // 255 stay put.
  const double g = std::clamp(gamma, 0.01, 100.0), e = exponentIsGamma ? g : 1.0 / g;
  Table table;
  fillTable(table, [&](int v) { return roundedByte(255.0 * std::pow(v / 255.0, e)); });
  return applyOne(image, table, colourMask(image.channels));
}

bool thresholdFilter(const ImageView &image, int32_t lo, int32_t hi, uint32_t channelMask) {
  if (!image.valid()) return false;
  const int32_t l = std::clamp(lo, 0, 255), h = std::clamp(hi, 0, 255);
  Table table;
  // Both bounds are inclusive: lo = hi = 10 turns level 10 to 255 and the rest to 0.
  fillTable(table, [&](int v) { return uint8_t(v >= l && v <= h ? 255 : 0); });
  return applyOne(image, table, channelBits(channelMask, image.channels));
}

bool invertImage(const ImageView &image, int32_t options) {
  if (!image.valid() || options != 0) return false;
  Table table;
  fillTable(table, [](int v) { return uint8_t(255 - v); });
  return applyOne(image, table, colourMask(image.channels));
}

bool posterize(const ImageView &image, int32_t levels) {
  if (!image.valid()) return false;
  // n is at least 2, so the divisions by n - 1 below are defined.
  const int32_t n = levels < 2 ? 4 : std::min(levels, 255);
  Table table;
  fillTable(table, [&](int v) {
    // The nearest step, then its level. With n = 4, level 100 gives 427 / 255 = 1, and step 1
    // gives 256 / 3 = 85; level 255 gives step 3 and stays 255.
    const int32_t step = (v * (n - 1) + 127) / 255;
    return uint8_t((step * 255 + (n - 1) / 2) / (n - 1));
  });
  return applyOne(image, table, colourMask(image.channels));
}

bool solarize(const ImageView &image, int32_t threshold) {
  if (!image.valid()) return false;
  const int32_t t = threshold <= 0 ? 127 : std::min(threshold, 255);
  Table table;
  // With t = 127, level 200 becomes 55 and 127 stays; t = 255 changes nothing.
  fillTable(table, [&](int v) { return uint8_t(v > t ? 255 - v : v); });
  return applyOne(image, table, colourMask(image.channels));
}

}  // namespace mur::effects
