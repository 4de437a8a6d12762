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

cv::Mat matOf(const ImageView &v) { return cv::Mat(v.height, v.width, CV_8UC(v.channels), v.data, v.rowBytes); }

// dst = f(src, filtered) in the masked channels, src in the others.
template <class F>
void combine(const ImageView &src, const cv::Mat &filtered, const ImageView &dst, uint32_t mask, F &&f) {
  const int32_t channels = src.channels;
  const size_t n = size_t(src.width) * size_t(channels);
  parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *s = src.row(int32_t(y)), *b = filtered.ptr<uint8_t>(int(y));
      uint8_t *d = dst.row(int32_t(y));
      for (size_t i = 0; i < n; ++i) d[i] = (mask >> (i % size_t(channels))) & 1 ? f(s[i], b[i]) : s[i];
    }
  });
}

void copyImage(const ImageView &src, const ImageView &dst) {
  if (src.data == dst.data) return;
  for (int32_t y = 0; y < src.height; ++y) std::memcpy(dst.row(y), src.row(y), size_t(src.width) * size_t(src.channels));
}

// The rounded quotient q / 100, halves away from zero.
int32_t roundedPercent(int32_t q) { return q >= 0 ? (q + 50) / 100 : -((50 - q) / 100); }

}  // namespace

bool boxSharpenImage(const ImageView &src, const ImageView &dst, int32_t radius, float strength,
                     uint32_t channelMask) noexcept {
  if (!fx::pairFits(src, dst, 0) || !fx::finite(strength)) return false;
  const int32_t r = std::clamp(radius, 0, 100);
  // 2 x strength in 1/256ths.
  const int32_t gain = int32_t(std::lround(std::clamp(strength, 0.0f, 8.0f) * 512.0f));
  try {
    fx::StableSource source;
    if (!source.prepare(src, dst)) return false;
    const ImageView &in = source.view();
    if (r == 0 || gain == 0) {
      copyImage(in, dst);
      return true;
    }
    cv::Mat mean;
    {
      OpenCvThreads threads;
      cv::blur(matOf(in), mean, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    }
    combine(in, mean, dst, channelMask, [gain](int32_t s, int32_t m) {
      return uint8_t(std::clamp(s + (((s - m) * gain + 128) >> 8), 0, 255));
    });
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
      cv::GaussianBlur(matOf(in), blurred, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma,
                       cv::BORDER_REPLICATE);
    }
    combine(in, blurred, dst, channelMask, [gain, limit](int32_t s, int32_t b) {
      const int32_t d = s - b;
      if (!(float(d < 0 ? -d : d) > limit)) return uint8_t(s);
      return uint8_t(std::clamp(s + roundedPercent(d * gain), 0, 255));
    });
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace mur
