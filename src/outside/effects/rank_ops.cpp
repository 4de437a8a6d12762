/*
 * Filters 8-bit images over a square window, building each result in a cv::Mat of its own and
 * handing it to commitMasked at the end, which lets src and dst be one image. The mean, midpoint,
 * extremes and median go through windowFilter, which runs an OpenCV call on the selected channels.
 * The geometric and harmonic means go through tableMean, which adds up integer table entries with
 * sliding sums and converts each sum back to a byte. The dust filter takes a median first, then
 * decides pixel by pixel how much of it to keep.
 */
#include "outside/effects/rank_ops.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/effects/effect_support.h"
#include "outside/opencv_threads.h"

namespace mur::effects {
namespace {

constexpr int32_t kMaxMedianRadius = 127;  // OpenCV's largest 8-bit median window is 255

using MatFilter = void (*)(const cv::Mat &in, cv::Mat &out, int32_t r);

// One OpenCV window filter over the selected channels, into dst.
bool windowFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t mask, int32_t limit,
                  MatFilter filter, bool whole = true) {
  if (!sameShape(src, dst)) return false;
  const int32_t r = clampRadius(radius, src, limit);
  return guarded([&] {
    OpenCvThreads threads;
    const cv::Mat out = filterSelected(src, mask, whole, [&](const cv::Mat &in, cv::Mat &o) {
      // clone gives o pixels of its own; a plain o = in would copy just the header and share in's
      // data.
      if (r == 0) o = in.clone();
      else filter(in, o, r);
    });
    // dst is first written here, after the filter has finished, so an exception thrown earlier
    // leaves it as it was.
    commitMasked(src, out, dst, mask);
    return true;
  });
}

cv::Mat square(int32_t r) { return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * r + 1, 2 * r + 1)); }

void dilateSquare(const cv::Mat &in, cv::Mat &out, int32_t r) {
  // Point(-1, -1) anchors the square at its centre, and the 1 asks for a single pass.
  cv::dilate(in, out, square(r), cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
}
void erodeSquare(const cv::Mat &in, cv::Mat &out, int32_t r) {
  cv::erode(in, out, square(r), cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
}
// The side 2 x r + 1 is odd, as medianBlur requires, and medianBlur repeats edge pixels by itself.
// r is not 0 here: windowFilter handles that case and dustAndScratches raises r to at least 1.
void medianSquare(const cv::Mat &in, cv::Mat &out, int32_t r) { cv::medianBlur(in, out, 2 * r + 1); }

// A per-level table summed over the window, in 64-bit integers so the sums
// are exact; finish(sum, count) gives the byte. Column sums slide down each
// band of rows, row sums slide across.
template <class Finish>
void windowTableSums(const ImageView &src, cv::Mat &out, int32_t r, const int64_t (&table)[256], Finish finish) {
  const int32_t w = src.width, h = src.height, c = src.channels;
  const size_t rowLen = size_t(w) * size_t(c);
  // Pixels in the window, repeated edge pixels included: r = 2 gives 25. The first factor is
  // widened before multiplying because a side of 65537 already squares past 32 bits.
  const int64_t count = int64_t(2 * r + 1) * (2 * r + 1);
  const auto clampY = [h](int32_t y) { return std::clamp(y, 0, h - 1); };
  parallel::forRows(h, int64_t(w) * (2 * r + 1), [&](int64_t first, int64_t last) {
    // Each band builds its own column sums from scratch, so bands share no state and the result
    // does not depend on where they are split.
    Buffer<int64_t> columns;
    columns.allocate(rowLen);
    columns.zero();
    // Rows outside the image repeat the edge row: for y = 0 and r = 1 the rows -1, 0, 1 become 0,
    // 0, 1, so row 0 counts twice.
    for (int32_t dy = -r; dy <= r; ++dy) {
      const uint8_t *row = src.row(clampY(int32_t(first) + dy));
      for (size_t i = 0; i < rowLen; ++i) columns[i] += table[row[i]];
    }
    for (int64_t y = first; y < last; ++y) {
      uint8_t *o = out.ptr<uint8_t>(int(y));
      for (int32_t ch = 0; ch < c; ++ch) {
        // Clamping x repeats the edge columns, matching clampY for rows.
        const auto column = [&](int32_t x) { return columns[size_t(std::clamp(x, 0, w - 1)) * c + ch]; };
        int64_t sum = 0;
        for (int32_t dx = -r; dx <= r; ++dx) sum += column(dx);
        for (int32_t x = 0; x < w; ++x) {
          o[size_t(x) * c + ch] = finish(sum, count);
          // Moves the window from x to x + 1. With r = 1 at x = 0, column 2 enters and column -1,
          // which is column 0 again, leaves. The sums are integers, so sliding gathers no rounding
          // error.
          sum += column(x + r + 1) - column(x - r);
        }
      }
      // The same step downwards, taken after row y is finished because the loop above needs the
      // sums centred on y.
      const uint8_t *leaving = src.row(clampY(int32_t(y) - r)), *entering = src.row(clampY(int32_t(y) + r + 1));
      for (size_t i = 0; i < rowLen; ++i) columns[i] += table[entering[i]] - table[leaving[i]];
    }
  });
}

template <class Finish>
bool tableMean(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t mask,
               const int64_t (&table)[256], Finish finish) {
  if (!sameShape(src, dst)) return false;
  // The limit is the largest r whose side still fits an int32_t: 1073741823 gives 2147483647.
  // Radius 0 needs no special case, since finish then turns a single table entry back into its own
  // level.
  const int32_t r = clampRadius(radius, src, INT32_MAX / 2);
  return guarded([&] {
    cv::Mat out(src.height, src.width, CV_8UC(src.channels));
    windowTableSums(src, out, r, table, finish);
    commitMasked(src, out, dst, mask);
    return true;
  });
}

// Halves round up: 2.5 becomes 3.
uint8_t roundedByte(double v) { return clampByte(int64_t(std::floor(v + 0.5))); }

constexpr double kLogScale = 1048576.0;  // ln(v + 1) in 1/2^20ths
constexpr double kReciprocalScale = 16777216.0;  // 1 / (v + 1) in 1/2^24ths

// Entry v is computed from v + 1, which keeps ln(0) and 1 / 0 out of the tables; the finish
// functions subtract the 1 again.
struct LevelTables {
  int64_t log[256], reciprocal[256];
  LevelTables() {
    for (int v = 0; v < 256; ++v) {
      log[v] = std::llround(std::log(v + 1.0) * kLogScale);
      reciprocal[v] = std::llround(kReciprocalScale / (v + 1.0));
    }
  }
};
const LevelTables &levelTables() {
  // Built once, on the first call; C++ makes this initialisation thread-safe.
  static const LevelTables tables;
  return tables;
}

}  // namespace

bool meanFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  return windowFilter(src, dst, radius, channelMask, INT32_MAX / 2, [](const cv::Mat &in, cv::Mat &out, int32_t r) {
    // The border mode is given because cv::blur reflects at the edges by default.
    cv::blur(in, out, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  });
}

bool midpointFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  return windowFilter(src, dst, radius, channelMask, INT32_MAX / 2, [](const cv::Mat &in, cv::Mat &out, int32_t r) {
    cv::Mat high, low;
    dilateSquare(in, high, r);
    erodeSquare(in, low, r);
    out.create(in.size(), in.type());
    const size_t rowLen = size_t(in.cols) * in.channels();
    for (int y = 0; y < in.rows; ++y) {
      const uint8_t *a = high.ptr<uint8_t>(y), *b = low.ptr<uint8_t>(y);
      uint8_t *o = out.ptr<uint8_t>(y);
      // The sum is an int, so 255 + 255 does not wrap; 200 and 101 give 150.
      for (size_t i = 0; i < rowLen; ++i) o[i] = uint8_t((a[i] + b[i]) >> 1);
    }
  });
}

bool geometricMeanFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  return tableMean(src, dst, radius, channelMask, levelTables().log, [](int64_t sum, int64_t n) {
    // Undoes the scale after dividing by n. Eight pixels of 255 and one of 0 average to about
    // 4.929, and exp gives 138.2, so the result is 137.
    return roundedByte(std::exp(double(sum) / double(n) / kLogScale) - 1.0);
  });
}

bool harmonicMeanFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  return tableMean(src, dst, radius, channelMask, levelTables().reciprocal, [](int64_t sum, int64_t n) {
    // sum cannot be 0, as the smallest table entry is 65536, for level 255. Eight pixels of 255
    // and one of 0 give 9 / 1.03125 - 1, which rounds to 8.
    return roundedByte(double(n) * kReciprocalScale / double(sum) - 1.0);
  });
}

bool maximumFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  return windowFilter(src, dst, radius, channelMask, INT32_MAX / 2, dilateSquare);
}

bool minimumFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  return windowFilter(src, dst, radius, channelMask, INT32_MAX / 2, erodeSquare);
}

bool medianFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask) {
  // OpenCV's median takes 1, 3 or 4 channels: a 2-channel image goes by planes.
  return windowFilter(src, dst, radius, channelMask, kMaxMedianRadius, medianSquare, src.channels != 2);
}

bool despeckle(const ImageView &image, uint32_t channelMask) { return medianFilter(image, image, 1, channelMask); }

bool dustAndScratches(const ImageView &src, const ImageView &dst, int32_t radius, int32_t threshold, float strength,
                      uint32_t channelMask) {
  if (!sameShape(src, dst) || !std::isfinite(strength)) return false;
  const int32_t r = std::max(1, clampRadius(radius, src, kMaxMedianRadius));
  // At 255 no pixel is pulled, since two bytes differ by at most 255 and the test below is strict.
  const int32_t limit = std::clamp(threshold, 0, 255);
  const uint32_t k = weight16(strength);
  const uint32_t bits = channelBits(channelMask, src.channels);
  return guarded([&] {
    OpenCvThreads threads;
    cv::Mat median = filterSelected(src, bits, src.channels != 2,
                                    [&](const cv::Mat &in, cv::Mat &o) { medianSquare(in, o, r); });
    const int32_t c = src.channels;
    // The median block becomes the result, row by row.
    parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        const uint8_t *in = src.row(int32_t(y));
        uint8_t *m = median.ptr<uint8_t>(int(y));
        for (size_t i = 0; i < size_t(src.width) * c; i += size_t(c)) {
          // One decision per pixel: with limit 20 and differences 5, 30 and 2, all three channels
          // are pulled. It must be complete before the next loop overwrites m.
          int32_t largest = 0;
          for (int32_t ch = 0; ch < c; ++ch)
            if ((bits >> ch) & 1u) largest = std::max(largest, std::abs(int32_t(m[i + ch]) - in[i + ch]));
          for (int32_t ch = 0; ch < c; ++ch) {
            const bool pulled = largest > limit && ((bits >> ch) & 1u);
            m[i + ch] = pulled ? mix16(in[i + ch], m[i + ch], k) : in[i + ch];
          }
        }
      }
    });
    // Unselected channels already hold their source values in median, so the mask passed is the
    // full one.
    commitMasked(src, median, dst, kAllChannels);
    return true;
  });
}

}  // namespace mur::effects
