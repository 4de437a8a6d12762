/*
 * Changes an image's tones from exact level counts. Most editing functions share one path: check
 * the arguments, count every pixel into 256-level histograms, turn a histogram into a 256-entry
 * table, then write pixels through that table. Counting always ends before the first pixel is
 * written, because the edits work in place and a half-changed image would spoil its own counts.
 * Tables are applied to channels directly, or as a shift shared by a pixel's colour channels; the
 * lightness stretch works from the two end levels instead. Mean and deviation come from integer
 * sums, and the local enhancement compares window statistics with figures the caller passes in.
 */
#include "outside/effects/histogram_ops.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "core/alloc.h"
#include "core/parallel.h"
#include "imaging/colour_models.h"
#include "outside/effects/effect_support.h"
#include "outside/effects/tone_ops.h"
#include "outside/opencv_threads.h"

namespace mur::effects {
namespace {

using Counts = uint64_t[256];
using Table = uint8_t[256];

// Room for four histograms is kept whatever the image has; rows beyond the counted planes stay
// zero.
struct Histograms {
  uint64_t count[4][256] = {};
};

// levels(pixel, out) writes the level of each of `planes` histograms; bands
// count into slices of their own, summed after (exact, so in any order).
template <class Levels>
Histograms countLevels(const ImageView &image, int32_t planes, Levels levels) {
  // There are never more bands than rows, so each band covers at least one row.
  const int64_t bands = std::min<int64_t>(image.height, parallel::kReduceBands);
  Buffer<uint64_t> slices;
  slices.allocate(size_t(bands) * 4 * 256);
  slices.zero();
  parallel::forRows(bands, int64_t(image.width) * image.height / bands, [&](int64_t first, int64_t last) {
    for (int64_t b = first; b < last; ++b) {
      // A slice is 4 x 256 = 1024 counters and belongs to one band alone, so threads can count
      // without locks.
      uint64_t *slice = slices.data() + size_t(b) * 1024;
      // These edges cover every row exactly once even when the division is uneven: 10 rows in 4
      // bands start at 0, 2, 5 and 7.
      for (int64_t y = image.height * b / bands; y < image.height * (b + 1) / bands; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
          int32_t level[4];
          levels(image.at(x, int32_t(y)), level);
          // The index is not checked. planes must be at most 4 and each level 0-255, or a count
          // lands in another histogram or slice.
          for (int32_t p = 0; p < planes; ++p) ++slice[p * 256 + level[p]];
        }
    }
  });
  Histograms h;
  // Flat index i splits into plane and level: 600 is plane 2, level 88.
  for (int64_t b = 0; b < bands; ++b)
    for (size_t i = 0; i < 1024; ++i) h.count[i / 256][i % 256] += slices[size_t(b) * 1024 + i];
  return h;
}

Histograms channelHistograms(const ImageView &image) {
  return countLevels(image, image.channels, [c = image.channels](const uint8_t *p, int32_t *level) {
    for (int32_t k = 0; k < c; ++k) level[k] = p[k];
  });
}

int32_t brightness(const uint8_t *p, int32_t channels) { return channels >= 3 ? luma(p) : p[0]; }

// Uses the same brightness function as shiftByBrightness, so a table built from these counts is
// later indexed by the very levels that were counted.
Histograms lumaHistogram(const ImageView &image) {
  return countLevels(image, 1, [c = image.channels](const uint8_t *p, int32_t *level) { level[0] = brightness(p, c); });
}

// floor(num / den) for den > 0.
int64_t floorDiv(int64_t num, int64_t den) { return num >= 0 ? num / den : -((-num + den - 1) / den); }

// Identity where the histogram holds a single level.
void equalizeTable(const Counts &count, int32_t lo, int32_t hi, Table &table) {
  uint64_t n = 0;
  for (int v = 0; v < 256; ++v) n += count[v];
  // Stops at 255 even when every count is zero, so the search stays inside the table.
  int first = 0;
  while (first < 255 && count[first] == 0) ++first;
  // den is the number of pixels above the lowest occupied level. It is zero for a single level,
  // and the loop below tests that before dividing.
  const int64_t cdfMin = int64_t(count[first]), den = int64_t(n) - cdfMin;
  int64_t cdf = 0;
  for (int v = 0; v < 256; ++v) {
    cdf += int64_t(count[v]);
    if (den == 0) {
      table[v] = uint8_t(v);
      continue;
    }
    // Levels below the first occupied one have a cdf under cdfMin; the max holds them at lo. The
    // product is signed because hi - lo is negative for an inverted range.
    const int64_t num = int64_t(hi - lo) * std::max<int64_t>(cdf - cdfMin, 0);
    // Doubling both terms and adding den rounds to the nearest level, halves upward. With 2 pixels
    // at level 10 and one each at 20 and 30, range 0-255, den is 2 and level 20 gives num 255, so
    // (510 + 2) / 4 = 128.
    table[v] = clampByte(lo + floorDiv(2 * num + den, 2 * den));
  }
}

// The stretch's levels a and b; false when there is nothing to stretch.
bool stretchEnds(const Counts &count, double lowPercent, double highPercent, int32_t noiseFloor, int &a, int &b) {
  // The percentages are taken of the pixels left after the noise floor, not of the whole image.
  // noiseFloor must not be negative here, since the cast would make it huge.
  uint64_t kept[256], n = 0;
  for (int v = 0; v < 256; ++v) n += kept[v] = count[v] > uint64_t(noiseFloor) ? count[v] : 0;
  const double lowCut = double(n) * lowPercent / 100.0, highCut = double(n) * highPercent / 100.0;
  // Both start values lie outside 0-255 and mean "not found". If either search fails, as with a
  // cut of 100 percent or no kept levels, a < b is false and the caller stretches nothing.
  a = 256, b = -1;
  uint64_t sum = 0;
  // The comparison is strict, so a cut of 0 percent picks the darkest occupied level and not level
  // 0. The search for b mirrors this from the top.
  for (int v = 0; v < 256 && a == 256; ++v)
    if (double(sum += kept[v]) > lowCut) a = v;
  sum = 0;
  for (int v = 255; v >= 0 && b == -1; --v)
    if (double(sum += kept[v]) > highCut) b = v;
  return a < b;
}

// Needs a < b, as stretchEnds guarantees when it returns true; otherwise the divisor is not
// positive. With a = 50 and b = 150, level 100 gives (25500 + 100) / 200 = 128, while level 40
// gives -25 and is clamped to 0.
void stretchTable(int a, int b, Table &table) {
  for (int v = 0; v < 256; ++v)
    table[v] = clampByte(floorDiv(2 * int64_t(v - a) * 255 + (b - a), 2 * int64_t(b - a)));
}

void identityTable(Table &table) {
  for (int v = 0; v < 256; ++v) table[v] = uint8_t(v);
}

// NaN has to be caught here because std::clamp in percent() would pass it through. Infinities are
// accepted and become 0 or 100 there.
bool percentsUsable(float lowPercent, float highPercent, int32_t noiseFloor) {
  return !std::isnan(lowPercent) && !std::isnan(highPercent) && noiseFloor >= 0;
}

double percent(float p) { return std::clamp(double(p), 0.0, 100.0); }

// Each selected colour channel moves by the change of its pixel's brightness.
void shiftByBrightness(const ImageView &image, const Table &table, uint32_t mask) {
  const int32_t c = image.channels, cc = colourChannels(c);
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < image.width; ++x) {
        uint8_t *p = image.at(x, int32_t(y));
        // The brightness is read before any channel is written, and one shift serves the whole
        // pixel. If the table sends brightness 100 to 130, each selected channel gains 30, and one
        // at 240 stops at 255.
        const int32_t before = brightness(p, c), shift = int32_t(table[before]) - before;
        for (int32_t k = 0; k < cc; ++k)
          if ((mask >> k) & 1u) p[k] = clampByte(p[k] + shift);
      }
  });
}

bool brightnessImage(const ImageView &image) { return image.valid() && image.channels != 2; }

// Exact per-channel sums and sums of squares.
struct Moments {
  // 64 bits are needed: one square can reach 65025, so a 32-bit sum could overflow after about
  // 66,000 bright pixels.
  uint64_t sum[4] = {}, squares[4] = {};
};

Moments moments(const ImageView &image) {
  const int32_t c = image.channels;
  // Each range of rows fills its own Moments and the second lambda adds them. The sums are
  // integers, so the order of joining cannot change the result.
  return parallel::reduceRows<Moments>(
      image.height, image.width, Moments{},
      [&](int64_t first, int64_t last) {
        Moments m;
        for (int64_t y = first; y < last; ++y) {
          const uint8_t *row = image.row(int32_t(y));
          for (size_t i = 0; i < size_t(image.width) * c; ++i) {
            m.sum[i % c] += row[i];
            m.squares[i % c] += uint64_t(row[i]) * row[i];
          }
        }
        return m;
      },
      [](Moments a, const Moments &b) {
        for (int k = 0; k < 4; ++k) a.sum[k] += b.sum[k], a.squares[k] += b.squares[k];
        return a;
      });
}

// Multiplied as doubles, since the product of two 32-bit sides can overflow an int32_t.
double pixelCount(const ImageView &image) { return double(image.width) * double(image.height); }

}  // namespace

bool equalizeHistogram(const ImageView &image, int32_t lo, int32_t hi, uint32_t channelMask) {
  if (!image.valid()) return false;
  const int32_t l = std::clamp(lo, 0, 255), h = std::clamp(hi, 0, 255);
  return guarded([&] {
    const Histograms hist = channelHistograms(image);
    // Only selected channels get their table filled. The others stay uninitialised, so they may be
    // reached only through use, where their entry remains null.
    Table tables[4];
    const uint8_t *use[4] = {};
    for (int32_t k = 0; k < image.channels; ++k)
      if ((channelMask >> k) & 1u) equalizeTable(hist.count[k], l, h, tables[k]), use[k] = tables[k];
    return applyLuts(image, use, 0);
  });
}

bool equalizeBrightnessHistogram(const ImageView &image, int32_t lo, int32_t hi, uint32_t channelMask) {
  if (!brightnessImage(image)) return false;
  const int32_t l = std::clamp(lo, 0, 255), h = std::clamp(hi, 0, 255);
  return guarded([&] {
    Table table;
    equalizeTable(lumaHistogram(image).count[0], l, h, table);
    shiftByBrightness(image, table, channelMask);
    return true;
  });
}

bool stretchHistogram(const ImageView &image, float lowPercent, float highPercent, int32_t noiseFloor,
                      uint32_t channelMask) {
  if (!image.valid() || !percentsUsable(lowPercent, highPercent, noiseFloor)) return false;
  return guarded([&] {
    const Histograms hist = channelHistograms(image);
    Table tables[4];
    const uint8_t *use[4] = {};
    for (int32_t k = 0; k < image.channels; ++k) {
      int a, b;
      // The mask is tested first, so an unselected channel is never searched. A channel with a >=
      // b is skipped too, and its table stays unfilled.
      if (!((channelMask >> k) & 1u) ||
          !stretchEnds(hist.count[k], percent(lowPercent), percent(highPercent), noiseFloor, a, b))
        continue;
      stretchTable(a, b, tables[k]);
      use[k] = tables[k];
    }
    return applyLuts(image, use, 0);
  });
}

bool stretchBrightnessHistogram(const ImageView &image, float lowPercent, float highPercent, int32_t noiseFloor,
                                int32_t options) {
  if (!brightnessImage(image) || !percentsUsable(lowPercent, highPercent, noiseFloor) || options != 0) return false;
  return guarded([&] {
    int a, b;
    Table table;
    // With nothing to stretch, the identity table makes every shift zero, so the common path below
    // leaves the pixels as they are.
    if (stretchEnds(lumaHistogram(image).count[0], percent(lowPercent), percent(highPercent), noiseFloor, a, b))
      stretchTable(a, b, table);
    else
      identityTable(table);
    shiftByBrightness(image, table, kColourChannels);
    return true;
  });
}

bool stretchLightnessHistogram(const ImageView &image, float lowPercent, float highPercent, int32_t noiseFloor) {
  if (!image.valid() || image.channels < 3 || !percentsUsable(lowPercent, highPercent, noiseFloor)) return false;
  return guarded([&] {
    const Histograms hist = countLevels(image, 1, [](const uint8_t *p, int32_t *level) {
      double h, s, l;
      RGBToHSL(p[0], p[1], p[2], &h, &s, &l);
      // Rounds to the nearest level; the clamp keeps the value a valid histogram index.
      level[0] = std::clamp(int32_t(std::floor(l * 255.0 + 0.5)), 0, 255);
    });
    int a, b;
    if (!stretchEnds(hist.count[0], percent(lowPercent), percent(highPercent), noiseFloor, a, b)) return true;
    parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
          uint8_t *p = image.at(x, int32_t(y));
          double h, s, l;
          RGBToHSL(p[0], p[1], p[2], &h, &s, &l);
          // The unrounded lightness is stretched, so rounding to levels affects only the choice of
          // a and b. With a = 51 and b = 204, l = 0.5 gives (127.5 - 51) / 153 = 0.5. A fourth
          // channel is not written.
          HSLToRGB(h, s, std::clamp((l * 255.0 - a) / (b - a), 0.0, 1.0), &p[0], &p[1], &p[2]);
        }
    });
    return true;
  });
}

bool findImageMean(const ImageView &image, ChannelStats &mean, uint32_t channelMask) {
  if (!image.valid()) return false;
  const Moments m = moments(image);
  ChannelStats out;
  for (int32_t k = 0; k < image.channels; ++k)
    if ((channelMask >> k) & 1u) out.value[k] = double(m.sum[k]) / pixelCount(image);
  mean = out;
  return true;
}

bool findImageStandardDeviation(const ImageView &image, ChannelStats &deviation, uint32_t channelMask) {
  if (!image.valid()) return false;
  const Moments m = moments(image);
  const double n = pixelCount(image);
  ChannelStats out;
  for (int32_t k = 0; k < image.channels; ++k) {
    if (!((channelMask >> k) & 1u)) continue;
    const double mean = double(m.sum[k]) / n;
    // Variance is the mean of the squares less the square of the mean: values 10 and 20 give 250 -
    // 225 = 25, so the deviation is 5. Rounding can leave a flat channel slightly below zero,
    // which would make the root NaN.
    out.value[k] = std::sqrt(std::max(0.0, double(m.squares[k]) / n - mean * mean));
  }
  deviation = out;
  return true;
}

bool localHistogramEnhancement(const ImageView &src, const ImageView &dst, int32_t window, const ChannelStats &mean,
                               const ChannelStats &deviation, float gain, float meanLimit, float lowDeviation,
                               float highDeviation, uint32_t channelMask) {
  if (!sameShape(src, dst) || window < 1) return false;
  for (const float f : {gain, meanLimit, lowDeviation, highDeviation})
    if (!std::isfinite(f)) return false;
  for (int k = 0; k < 4; ++k)
    if (!std::isfinite(mean.value[k]) || !std::isfinite(deviation.value[k])) return false;
  // Window sums of v^2 stay within 32 bits up to a side of 181.
  const int32_t side = std::min(window | 1, 181);
  return guarded([&] {
    const cv::Mat in = asMat(src);
    cv::Mat wide, squares, sums, squareSums;
    {
      // The inner scope ends this object's life before the parallel loop below starts.
      OpenCvThreads threads;
      // Widened before squaring, because an 8-bit multiply in OpenCV saturates at 255.
      in.convertTo(wide, CV_32S);
      squares = wide.mul(wide);
      const cv::Size size(side, side);
      // The false argument asks for plain sums, not averages. Replicated borders give edge pixels
      // a full window too, so dividing by side x side is right everywhere.
      cv::boxFilter(wide, sums, CV_32S, size, cv::Point(-1, -1), false, cv::BORDER_REPLICATE);
      cv::boxFilter(squares, squareSums, CV_32S, size, cv::Point(-1, -1), false, cv::BORDER_REPLICATE);
    }
    const double n = double(side) * side;
    const int32_t c = src.channels;
    cv::Mat out(src.height, src.width, CV_8UC(c));
    parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        const int32_t *s1 = sums.ptr<int32_t>(int(y)), *s2 = squareSums.ptr<int32_t>(int(y));
        const uint8_t *f = src.row(int32_t(y));
        uint8_t *o = out.ptr<uint8_t>(int(y));
        for (size_t i = 0; i < size_t(src.width) * c; ++i) {
          const int32_t k = int32_t(i % c);
          const double m = s1[i] / n, sd = std::sqrt(std::max(0.0, s2[i] / n - m * m));
          // All three limits must hold. With a global mean of 60 and a meanLimit of 0.5, only
          // places with a local mean up to 30 qualify; the deviation limits can then leave out
          // flat areas and strong edges.
          const bool enhance = m <= meanLimit * mean.value[k] && sd >= lowDeviation * deviation.value[k] &&
                               sd <= highDeviation * deviation.value[k];
          // The clamp comes before the cast, since converting an out-of-range double to uint8_t is
          // undefined.
          o[i] = enhance ? uint8_t(std::floor(std::clamp(gain * double(f[i]) + 0.5, 0.0, 255.0))) : f[i];
        }
      }
    });
    // out holds every channel; the mask is applied only here, after all rows are finished.
    commitMasked(src, out, dst, channelMask);
    return true;
  });
}

}  // namespace mur::effects
