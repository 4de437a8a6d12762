#include "outside/blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "outside/opencv_threads.h"

namespace mur {
namespace {

constexpr int32_t kMaxAmount = 10000;

bool fits(std::span<const uint8_t> bytes, int32_t height, size_t rowBytes, size_t usedRowBytes) {
  return rowBytes >= usedRowBytes && bytes.size() >= (size_t(height) - 1) * rowBytes + usedRowBytes;
}

}  // namespace

double blurSigmaForAmount(int32_t amount) noexcept { return std::clamp(amount, 0, kMaxAmount) / 100.0; }

bool blurImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
               size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t amount,
               uint32_t channelMask) noexcept {
  if (!src.data() || !dst.data() || width <= 0 || height <= 0 || bytesPerPixel < 1 || bytesPerPixel > 4)
    return false;
  const size_t usedRowBytes = size_t(width) * size_t(bytesPerPixel);
  if (!fits(src, height, srcRowBytes, usedRowBytes) || !fits(dst, height, dstRowBytes, usedRowBytes)) return false;
  try {
    const cv::Mat in(height, width, CV_8UC(bytesPerPixel), const_cast<uint8_t *>(src.data()), srcRowBytes);
    // Blurred into a block of its own, so a failure leaves the destination
    // alone and the source may be the destination.
    cv::Mat out;
    if (amount > 0) {
      const double sigma = blurSigmaForAmount(amount);
      const int side = 2 * int(std::ceil(3.0 * sigma)) + 1;
      OpenCvThreads threads;
      cv::GaussianBlur(in, out, cv::Size(side, side), sigma, sigma, cv::BORDER_REPLICATE);
    } else {
      out = in.clone();
    }
    const uint32_t allChannels = (1u << bytesPerPixel) - 1;
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t *blurred = out.ptr<uint8_t>(y);
      const uint8_t *original = src.data() + size_t(y) * srcRowBytes;
      uint8_t *row = dst.data() + size_t(y) * dstRowBytes;
      if ((channelMask & allChannels) == allChannels) {
        std::memcpy(row, blurred, usedRowBytes);
        continue;
      }
      for (size_t i = 0; i < usedRowBytes; ++i)
        row[i] = (channelMask >> (i % size_t(bytesPerPixel))) & 1 ? blurred[i] : original[i];
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace mur
