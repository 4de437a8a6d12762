/*
 * Blurs by averaging, Gaussian or bilateral filtering, and rebuilds pixels in place for mosaic and
 * deinterlacing. Motion, bilateral and stronger Gaussian blurs compute into a separate cv::Mat and
 * only then write dst, so no pass reads pixels it has already replaced. Those three run inside
 * guarded, after the shapes and settings have been checked. Motion blur fixes its sample offsets
 * or transforms once per call and shares them between the row bands. Mosaic and deinterlace need
 * no such buffer, because their bands never touch each other's output.
 */
#include "outside/effects/blur_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/imgproc.hpp>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/blur.h"
#include "outside/effects/effect_support.h"
#include "outside/opencv_threads.h"

namespace mur::effects {
namespace {

// Upper bound for n in both motion paths: it sizes the stack arrays taps, a and b, which are
// filled without a check. The linear path's 16-bit sums would overflow above 257 samples.
constexpr int32_t kMaxSamples = 256;
constexpr int32_t kMaxBilateralRadius = 32;
constexpr double kPi = 3.14159265358979323846;

// (sum + n / 2) / n for every sum of n bytes, looked up.
class RoundedMeans {
 public:
  // n must be at least 1, and lookups must not exceed 255 * n, the last entry; neither is checked.
  // Halves round up: for n = 4, a sum of 10 gives (10 + 2) / 4 = 3.
  explicit RoundedMeans(uint32_t n) {
    table_.allocate(size_t(255) * n + 1);
    for (uint32_t sum = 0; sum <= 255 * n; ++sum) table_[sum] = uint8_t((sum + n / 2) / n);
  }
  uint8_t operator()(uint32_t sum) const { return table_[sum]; }

 private:
  Buffer<uint8_t> table_;
};

struct Offset {
  int32_t dx, dy;
};

// Row y of the linear blur: every sample's source row, shifted by dx with
// the edge columns repeated, summed into acc (256 bytes fit 16 bits).
void sumShiftedRows(const ImageView &src, int32_t y, const Offset *taps, int32_t n, uint16_t *acc) {
  const int32_t w = src.width, c = src.channels;
  std::fill(acc, acc + size_t(w) * size_t(c), uint16_t(0));
  for (int32_t k = 0; k < n; ++k) {
    const uint8_t *row = src.row(std::clamp(y + taps[k].dy, 0, src.height - 1));
    const int32_t dx = taps[k].dx;
    // The two bounds split the row into left edge, inside and right edge without gap or overlap.
    // For w = 10, dx = 3 gives 0 and 7, so pixels 7 to 9 repeat the last column; dx = -15 gives 10
    // and 10, so the whole row repeats the first.
    const int32_t lo = std::clamp(-dx, 0, w), hi = std::clamp(w - dx, lo, w);  // x + dx inside for lo <= x < hi
    for (int32_t x = 0; x < lo; ++x)
      for (int32_t ch = 0; ch < c; ++ch) acc[size_t(x) * c + ch] += row[ch];
    const uint8_t *shifted = row + ptrdiff_t(dx) * c;
    for (size_t i = size_t(lo) * c; i < size_t(hi) * c; ++i) acc[i] += shifted[i];
    const uint8_t *lastPixel = row + size_t(w - 1) * c;
    for (int32_t x = hi; x < w; ++x)
      for (int32_t ch = 0; ch < c; ++ch) acc[size_t(x) * c + ch] += lastPixel[ch];
  }
}

void linearBlur(const ImageView &src, cv::Mat &out, double angle, double distance, int32_t n) {
  Offset taps[kMaxSamples];
  // Rows count downwards, so the sine is negated to make positive angles turn counterclockwise on
  // screen.
  const double rad = angle * kPi / 180.0, cx = std::cos(rad), sy = -std::sin(rad);
  for (int32_t k = 0; k < n; ++k) {
    // Samples are spread evenly about the pixel: 5 samples over distance 8 sit at -4, -2, 0, 2 and
    // 4. A single sample is the pixel itself and avoids dividing by n - 1 = 0.
    const double t = n == 1 ? 0.0 : (double(k) / (n - 1) - 0.5) * distance;
    // Adding 0.5 and flooring rounds the same way on both sides of zero; a cast alone would pull
    // negative offsets towards the centre.
    taps[k] = {int32_t(std::floor(t * cx + 0.5)), int32_t(std::floor(t * sy + 0.5))};
  }
  const RoundedMeans divide{uint32_t(n)};
  const size_t rowLen = size_t(src.width) * size_t(src.channels);
  parallel::forRows(src.height, int64_t(src.width) * n, [&](int64_t first, int64_t last) {
    // One accumulator per band, since bands may run at the same time; sumShiftedRows clears it for
    // each row.
    Buffer<uint16_t> acc;
    acc.allocate(rowLen);
    for (int64_t y = first; y < last; ++y) {
      sumShiftedRows(src, int32_t(y), taps, n, acc.data());
      uint8_t *o = out.ptr<uint8_t>(int(y));
      for (size_t i = 0; i < rowLen; ++i) o[i] = divide(acc[i]);
    }
  });
}

// Radial and zoom: each sample is the pixel's position moved about the
// centre by a rotation (radial) or a scale (zoom) fixed per sample.
void centredBlur(const ImageView &src, cv::Mat &out, MotionMode mode, double distance, int32_t n) {
  double a[kMaxSamples], b[kMaxSamples];  // position' = centre + [a -b; b a] (position - centre)
  for (int32_t k = 0; k < n; ++k) {
    const double t = n == 1 ? 0.0 : double(k) / (n - 1);
    if (mode == MotionMode::Radial) {
      // The distance is the whole sweep in degrees, centred on the pixel: 30 runs from -15 to 15.
      const double rad = (t - 0.5) * distance * kPi / 180.0;
      a[k] = std::cos(rad), b[k] = std::sin(rad);
    } else {
      // Zoom samples only towards the centre: distance 20 with 3 samples gives scales 1, 0.9 and
      // 0.8. At 100 the last sample is the centre itself.
      a[k] = 1.0 - t * distance / 100.0, b[k] = 0.0;
    }
  }
  const double cx = (src.width - 1) * 0.5, cy = (src.height - 1) * 0.5;
  const int32_t c = src.channels;
  const RoundedMeans divide{uint32_t(n)};
  parallel::forRows(src.height, int64_t(src.width) * n, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *o = out.ptr<uint8_t>(int(y));
      const double dy = double(y) - cy;
      for (int32_t x = 0; x < src.width; ++x) {
        const double dx = x - cx;
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int32_t k = 0; k < n; ++k) {
          const double fx = cx + a[k] * dx - b[k] * dy, fy = cy + b[k] * dx + a[k] * dy;
          // Takes the nearest pixel, and positions outside the picture repeat its edge. Clamping
          // comes before the cast, so the integer is a valid column.
          const int32_t sx = int32_t(std::clamp(std::floor(fx + 0.5), 0.0, double(src.width - 1)));
          const int32_t sy = int32_t(std::clamp(std::floor(fy + 0.5), 0.0, double(src.height - 1)));
          const uint8_t *p = src.at(sx, sy);
          for (int32_t ch = 0; ch < c; ++ch) sum[ch] += p[ch];
        }
        for (int32_t ch = 0; ch < c; ++ch) o[size_t(x) * c + ch] = divide(sum[ch]);
      }
    }
  });
}

// One sample per pixel the farthest point travels, 2-256.
int32_t automaticCount(const ImageView &src, MotionMode mode, double distance) {
  // Half the diagonal, the distance from centre to corner, where rotation and scaling move a
  // sample farthest.
  const double reach = std::hypot(src.width * 0.5, src.height * 0.5);
  const double path = mode == MotionMode::Linear   ? distance
                      : mode == MotionMode::Radial ? distance * kPi / 180.0 * reach
                                                   : distance / 100.0 * reach;
  // The extra one counts both ends of the path: a linear distance of 10 takes 11 samples, one
  // pixel apart. Long paths stop at the cap and are sampled more sparsely.
  return int32_t(std::clamp(std::ceil(path) + 1.0, 2.0, double(kMaxSamples)));
}

}  // namespace

bool blurImage(const ImageView &src, const ImageView &dst, int32_t amount, uint32_t channelMask) {
  if (!sameShape(src, dst)) return false;
  // The last row counts only its pixels, not its padding, so the span ends where the image does: 3
  // rows of 10 RGB pixels at 32 bytes a row make 94 bytes.
  const size_t srcBytes = size_t(src.height - 1) * src.rowBytes + size_t(src.width) * src.channels;
  const size_t dstBytes = size_t(dst.height - 1) * dst.rowBytes + size_t(dst.width) * dst.channels;
  return mur::blurImage({src.data, srcBytes}, src.width, src.height, src.channels, src.rowBytes, {dst.data, dstBytes},
                        dst.rowBytes, amount, channelMask);
}

bool blurMore(const ImageView &src, const ImageView &dst, int32_t radius, float strength, uint32_t channelMask) {
  if (!sameShape(src, dst) || !std::isfinite(strength)) return false;
  // This limit is the largest radius for which the kernel size 2 * r + 1 still fits an int.
  const int32_t r = clampRadius(radius, src, INT32_MAX / 2);
  const uint32_t k = weight16(strength);
  return guarded([&] {
    OpenCvThreads threads;
    const cv::Mat blurred = filterSelected(src, channelMask, true, [&](const cv::Mat &in, cv::Mat &out) {
      // With both sigmas 0, OpenCV derives sigma from the kernel size, 0.3 * (r - 1) + 0.8, so
      // radius 5 blurs with sigma 2.
      cv::GaussianBlur(in, out, cv::Size(2 * r + 1, 2 * r + 1), 0, 0, cv::BORDER_REPLICATE);
    });
    mixInto(src, blurred, dst, channelMask,
            [k](uint8_t o, uint8_t b) { return mix16(o, b, k); });
    return true;
  });
}

bool motionBlur(const ImageView &src, const ImageView &dst, float angleDegrees, float distance, int32_t count,
                int32_t mode) {
  if (!sameShape(src, dst) || !std::isfinite(angleDegrees) || !std::isfinite(distance)) return false;
  if (mode < 0 || mode > 2) return false;
  const auto m = MotionMode(mode);
  // The limit follows the mode's unit: pixels up to the longer side, degrees up to a full turn, or
  // percent of the way to the centre. Negative distances become 0.
  const double limit = m == MotionMode::Linear ? std::max(src.width, src.height) : m == MotionMode::Radial ? 360.0 : 100.0;
  const double d = std::clamp(double(distance), 0.0, limit);
  const int32_t n = count > 0 ? std::min(count, kMaxSamples) : automaticCount(src, m, d);
  return guarded([&] {
    cv::Mat out(src.height, src.width, CV_8UC(src.channels));
    if (m == MotionMode::Linear) linearBlur(src, out, angleDegrees, d, n);
    else centredBlur(src, out, m, d, n);
    commitMasked(src, out, dst, kAllChannels);
    return true;
  });
}

bool bilateralBlur(const ImageView &src, const ImageView &dst, int32_t radius, double spatialSigma, double rangeSigma,
                   uint32_t channelMask) {
  // Only NaN is refused, because it would pass through the clamps; infinities are brought into
  // range below.
  if (!sameShape(src, dst) || std::isnan(spatialSigma) || std::isnan(rangeSigma)) return false;
  const int32_t r = std::max(1, clampRadius(radius, src, kMaxBilateralRadius));
  // A spatial sigma of zero or less means half the radius.
  const double space = spatialSigma > 0 ? std::min(spatialSigma, 1e6) : r * 0.5;
  const double range = std::clamp(rangeSigma, 0.1, 1e6);
  const auto filter = [&](const cv::Mat &in, cv::Mat &out) {
    // OpenCV takes the range sigma before the spatial one; swapping them would compile unnoticed.
    cv::bilateralFilter(in, out, 2 * r + 1, range, space, cv::BORDER_REPLICATE);
  };
  return guarded([&] {
    OpenCvThreads threads;
    const uint32_t bits = channelBits(channelMask, src.channels);
    // Bit 128 asks for red, green and blue to be filtered as one colour, so that an edge in one
    // channel holds back the blur in all three. It applies only when all three are selected.
    const bool together = (channelMask & 128u) && src.channels >= 3 && (bits & 7u) == 7u;
    // The colour bits are dropped here when the joint pass below supplies those channels.
    cv::Mat out = filterSelected(src, together ? bits & ~7u : bits, false, filter);
    if (together) {
      // OpenCV's bilateral filter accepts 1 or 3 channels, so the colours of a 4-channel image are
      // copied out first. The pairs in pick map each channel to itself, which leaves a fourth
      // channel in out alone when they are copied back.
      cv::Mat colour(src.height, src.width, CV_8UC3), filtered;
      const int pick[] = {0, 0, 1, 1, 2, 2};
      const cv::Mat in = asMat(src);
      cv::mixChannels(&in, 1, &colour, 1, pick, 3);
      filter(colour, filtered);
      cv::mixChannels(&filtered, 1, &out, 1, pick, 3);
    }
    commitMasked(src, out, dst, kAllChannels);
    return true;
  });
}

bool mosaic(const ImageView &image, int32_t blockSize) {
  if (!image.valid()) return false;
  const int32_t s = std::max(1, clampRadius(blockSize, image, INT32_MAX));
  const int32_t c = image.channels;
  // Rounds up so that a partial block at the bottom counts: height 10 with blocks of 4 makes 3
  // block rows, the last 2 pixels high. The 64-bit sum cannot overflow for a huge block size.
  const int64_t blockRows = (int64_t(image.height) + s - 1) / s;
  // Bands are made of whole block rows, so no block is averaged by one thread while another
  // overwrites it.
  parallel::forRows(blockRows, int64_t(image.width) * s, [&](int64_t first, int64_t last) {
    for (int64_t by = first; by < last; ++by) {
      const int32_t y0 = int32_t(by * s), y1 = std::min(image.height, y0 + s);
      for (int32_t x0 = 0; x0 < image.width; x0 += s) {
        const int32_t x1 = std::min(image.width, x0 + s);
        uint64_t sum[4] = {0, 0, 0, 0};
        for (int32_t y = y0; y < y1; ++y)
          for (int32_t x = x0; x < x1; ++x)
            for (int32_t ch = 0; ch < c; ++ch) sum[ch] += image.at(x, y)[ch];
        // Blocks cut off by the right or bottom edge divide by the pixels they really hold, not by
        // s * s.
        const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
        uint8_t mean[4];
        for (int32_t ch = 0; ch < c; ++ch) mean[ch] = uint8_t((sum[ch] + n / 2) / n);
        for (int32_t y = y0; y < y1; ++y)
          for (int32_t x = x0; x < x1; ++x) std::memcpy(image.at(x, y), mean, size_t(c));
      }
    }
  });
  return true;
}

bool deinterlace(const ImageView &image, int32_t mode) {
  // Only bits 1 and 4 may be set: bit 1 picks whether odd or even rows are rebuilt, bit 4
  // averaging instead of copying.
  if (!image.valid() || (mode & ~5)) return false;
  const int32_t h = image.height, first = mode & 1;
  const bool interpolate = mode & 4;
  const size_t rowLen = size_t(image.width) * size_t(image.channels);
  // Rebuilt rows read only kept rows, so the bands may run in place.
  const int64_t rebuilt = (int64_t(h) - first + 1) / 2;
  // For 5 rows, first = 0 rebuilds rows 0, 2 and 4, and first = 1 rebuilds rows 1 and 3.
  parallel::forRows(rebuilt, image.width, [&](int64_t lo, int64_t hi) {
    for (int64_t i = lo; i < hi; ++i) {
      const int32_t y = first + int32_t(2 * i);
      const bool hasAbove = y > 0, hasBelow = y + 1 < h;
      // A picture of one row has nothing to rebuild from and stays as it is.
      if (!hasAbove && !hasBelow) continue;
      // At the top or bottom edge the missing neighbour is replaced by the other one, so averaging
      // there becomes a plain copy.
      const uint8_t *above = image.row(hasAbove ? y - 1 : y + 1), *below = image.row(hasBelow ? y + 1 : y - 1);
      uint8_t *row = image.row(y);
      if (!interpolate) {
        std::memcpy(row, above, rowLen);
        continue;
      }
      for (size_t k = 0; k < rowLen; ++k) row[k] = uint8_t((above[k] + below[k] + 1) >> 1);
    }
  });
  return true;
}

}  // namespace mur::effects
