/*
 * Sharpens by adding a scaled difference between the source and a blurred copy of it. Both entry
 * points check and clamp their settings, obtain a source that dst cannot overwrite, blur it with
 * OpenCV, and let combine add the difference in row bands. The gains are integers fixed before the
 * loops, so the per-pixel arithmetic does not depend on how rows are shared out.
 */
#include "outside/effects/sharpen_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/parallel.h"
#include "outside/effects/source_guard.h"
#include "outside/opencv_threads.h"

namespace mur {
namespace {

// A header over the view's own pixels: nothing is copied, and the view's memory must outlive the
// Mat.
cv::Mat matOf(const ImageView &v) { return cv::Mat(v.height, v.width, CV_8UC(v.channels), v.data, v.rowBytes); }

// d = s + delta(s - b), clipped: a plain loop the vectoriser takes.
template <class Delta>
void combineRow(const uint8_t *__restrict s, const uint8_t *__restrict b, uint8_t *__restrict d, size_t n,
                Delta delta) {
  // __restrict promises that the rows do not overlap. StableSource keeps s apart from d, and b
  // lies in the blur's own Mat.
  for (size_t i = 0; i < n; ++i) {
    const int32_t v = s[i] + delta(int32_t(s[i]) - int32_t(b[i]));
    d[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

// dst = src + delta(src - filtered) in the masked channels, src in the others.
template <class Delta>
void combine(const ImageView &src, const cv::Mat &filtered, const ImageView &dst, uint32_t mask, Delta delta) {
  const int32_t channels = src.channels;
  // Drops bits beyond the image's channels: mask 15 on three channels becomes 7, which counts as
  // full below.
  const uint32_t used = mask & ((1u << channels) - 1);
  const size_t n = size_t(src.width) * size_t(channels);
  parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *s = src.row(int32_t(y));
      uint8_t *d = dst.row(int32_t(y));
      combineRow(s, filtered.ptr<uint8_t>(int(y)), d, n, delta);
      // The whole row was combined first; unselected channels now get their source bytes back.
      if (used != (1u << channels) - 1)
        for (size_t i = 0; i < n; ++i)
          if (!((used >> (i % size_t(channels))) & 1)) d[i] = s[i];
    }
  });
}

void copyImage(const ImageView &src, const ImageView &dst) {
  if (src.data == dst.data) return;
  // Row by row, because the two views may have different rowBytes.
  for (int32_t y = 0; y < src.height; ++y) std::memcpy(dst.row(y), src.row(y), size_t(src.width) * size_t(src.channels));
}


}  // namespace

bool boxSharpenImage(const ImageView &src, const ImageView &dst, int32_t radius, float strength,
                     uint32_t channelMask) noexcept {
  if (!fx::pairFits(src, dst, 0) || !fx::finite(strength)) return false;
  const int32_t r = std::clamp(radius, 0, 100);
  // 2 x strength in 1/256ths.
  const int32_t gain = int32_t(std::lround(std::clamp(strength, 0.0f, 8.0f) * 512.0f));
  // OpenCV and the allocator report failure by throwing, and an exception leaving a noexcept
  // function would end the program.
  try {
    fx::StableSource source;
    if (!source.prepare(src, dst)) return false;
    const ImageView &in = source.view();
    // A strength below 1/1024 also rounds to gain 0 and copies.
    if (r == 0 || gain == 0) {
      copyImage(in, dst);
      return true;
    }
    cv::Mat mean;
    {
      OpenCvThreads threads;
      cv::blur(matOf(in), mean, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    }
    // Adding 128 before the shift rounds to nearest. With strength 1, gain is 512, so a source of
    // 100 over a mean of 90 has d = 10 and becomes 120.
    combine(in, mean, dst, channelMask, [gain](int32_t d) { return (d * gain + 128) >> 8; });
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

bool unsharpMaskImage(const ImageView &src, const ImageView &dst, int32_t amount, float threshold, float radius,
                      uint32_t channelMask) noexcept {
  if (!fx::pairFits(src, dst, 0) || !fx::finite(threshold) || !fx::finite(radius)) return false;
  const int32_t gain = std::clamp(amount, 0, 1000);
  const float limit = std::clamp(threshold, 0.0f, 1.0f) * 255.0f;
  const double sigma = std::clamp(radius, 0.0f, 100.0f);
  try {
    fx::StableSource source;
    if (!source.prepare(src, dst)) return false;
    const ImageView &in = source.view();
    if (sigma <= 0 || gain == 0) {
      copyImage(in, dst);
      return true;
    }
    // The kernel reaches three sigmas, but no further than the image does.
    const int32_t reach = std::min<int32_t>(int32_t(std::ceil(3 * sigma)), std::max(in.width, in.height));
    cv::Mat blurred;
    {
      OpenCvThreads threads;
      // Sigma 2 reaches 6 pixels, a side of 13, but in an image whose larger side is 4 it reaches
      // 4. Sigma is above 0 here, so the side is at least 3.
      cv::GaussianBlur(matOf(in), blurred, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma,
                       cv::BORDER_REPLICATE);
    }
    // |d| > limit for a whole d is |d| > floor(limit); d x gain / 100 in
    // 1/65536ths, rounded.
    const int32_t below = int32_t(limit), scale = int32_t(std::lround(gain * 655.36));
    // Threshold 0.1 is 25.5 levels, so below is 25 and 26 is the first difference to count. Amount
    // 50 gives scale 32768, and d = 30 adds 15. The largest product, 255 x 655360, fits an
    // int32_t.
    combine(in, blurred, dst, channelMask, [below, scale](int32_t d) {
      const int32_t size = d < 0 ? -d : d;
      return size > below ? (d * scale + 32768) >> 16 : 0;
    });
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace mur
