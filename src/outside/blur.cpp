/*
 * Blurs 8-bit interleaved images with OpenCV's Gaussian filter. The two public functions differ
 * only in how they turn their strength into a Kernel and in whether they allow direct writing;
 * blurWithKernel then checks the sizes, wraps the caller's memory in cv::Mat headers and filters.
 * The result goes either straight into the destination or into a temporary block that is copied
 * out row by row under the channel mask. Exceptions derived from std::exception end there as
 * false.
 */
#include "outside/blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "outside/opencv_threads.h"

namespace mur {
namespace {

// Caps sigma at 100, and with it the reach at 300 and the kernel at 601 x 601.
constexpr int32_t kMaxAmount = 10000;

// The last row needs no padding: 3 rows of 12 used bytes, 16 apart, need 2 x 16 + 12 = 44 bytes.
// The height must be at least 1, or height - 1 wraps.
bool fits(std::span<const uint8_t> bytes, int32_t height, size_t rowBytes, size_t usedRowBytes) {
  return rowBytes >= usedRowBytes && bytes.size() >= (size_t(height) - 1) * rowBytes + usedRowBytes;
}

// The kernel's reach to each side of the centre and its sigma; reach 0 copies.
struct Kernel {
  int reach = 0;
  double sigma = 0.0;
};

// Compares the whole spans, row padding included, so two images interleaved in one block count as
// overlapping.
bool overlaps(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.data() < b.data() + b.size() && b.data() < a.data() + a.size();
}

// direct: a blur of every channel into a separate destination may write it
// as it goes (no block of its own), at the price of a destination partly
// written should the blur fail inside.
bool blurWithKernel(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
                    size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, Kernel kernel,
                    uint32_t channelMask, bool direct = false) noexcept {
  if (!src.data() || !dst.data() || width <= 0 || height <= 0 || bytesPerPixel < 1 || bytesPerPixel > 4)
    return false;
  const size_t usedRowBytes = size_t(width) * size_t(bytesPerPixel);
  if (!fits(src, height, srcRowBytes, usedRowBytes) || !fits(dst, height, dstRowBytes, usedRowBytes)) return false;
  try {
    // The constructor wants a mutable pointer; the header is only ever used as the filter's input.
    const cv::Mat in(height, width, CV_8UC(bytesPerPixel), const_cast<uint8_t *>(src.data()), srcRowBytes);
    const uint32_t allChannels = (1u << bytesPerPixel) - 1;
    OpenCvThreads threads;
    if (direct && kernel.reach > 0 && (channelMask & allChannels) == allChannels && !overlaps(src, dst)) {
      cv::Mat out(height, width, CV_8UC(bytesPerPixel), dst.data(), dstRowBytes);
      const int side = 2 * kernel.reach + 1;
      cv::GaussianBlur(in, out, cv::Size(side, side), kernel.sigma, kernel.sigma, cv::BORDER_REPLICATE);
      // OpenCV keeps an output block whose size and type already match; a different pointer would
      // mean the result went elsewhere and the destination was not filled.
      return out.data == dst.data();
    }
    // Blurred into a block of its own, so a failure leaves the destination
    // alone and the source may be the destination.
    cv::Mat out;
    if (kernel.reach > 0) {
      const int side = 2 * kernel.reach + 1;
      cv::GaussianBlur(in, out, cv::Size(side, side), kernel.sigma, kernel.sigma, cv::BORDER_REPLICATE);
    } else {
      // A zero reach skips the filter, but the copy still goes through the row loop below, so the
      // mask and the strides are handled in one place.
      out = in.clone();
    }
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t *blurred = out.ptr<uint8_t>(y);
      const uint8_t *original = src.data() + size_t(y) * srcRowBytes;
      uint8_t *row = dst.data() + size_t(y) * dstRowBytes;
      if ((channelMask & allChannels) == allChannels) {
        std::memcpy(row, blurred, usedRowBytes);
        continue;
      }
      // The remainder is the byte's channel: with 4 bytes a pixel and mask 0b0111, bytes 3, 7, 11
      // and so on come from the source and the rest from the blur.
      for (size_t i = 0; i < usedRowBytes; ++i)
        row[i] = (channelMask >> (i % size_t(bytesPerPixel))) & 1 ? blurred[i] : original[i];
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace

double blurSigmaForAmount(int32_t amount) noexcept { return std::clamp(amount, 0, kMaxAmount) / 100.0; }

bool blurImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
               size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t amount,
               uint32_t channelMask) noexcept {
  // Amount 50 gives sigma 0.5 and reach ceil(1.5) = 2, a 5 x 5 kernel; the default Kernel copies.
  Kernel k;
  if (amount > 0) {
    k.sigma = blurSigmaForAmount(amount);
    k.reach = int(std::ceil(3.0 * k.sigma));
  }
  return blurWithKernel(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, k, channelMask);
}

double blurSigmaForRadius(float radius) noexcept { return radius > 0.0f ? double(radius) / 3.0 : 0.0; }

bool gaussianBlurImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
                       size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, float radius,
                       uint32_t channelMask) noexcept {
  Kernel k;
  if (radius > 0.0f && width > 0 && height > 0) {
    // Bounding the reach before the conversion to int keeps a huge or infinite radius in range.
    // Radius 2.5 on a larger image gives reach 3, while sigma comes from the unrounded 2.5 and is
    // about 0.83.
    const double reach = std::min<double>(radius, double(std::max(width, height)));
    k.reach = int(std::ceil(reach));
    k.sigma = reach / 3.0;
  }
  return blurWithKernel(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, k, channelMask, true);
}

}  // namespace mur
