/*
 * Limits kernel radii, wraps views as OpenCV matrices and writes finished results back under a
 * channel mask.
 */
#include "outside/effects/effect_support.h"

#include <algorithm>
#include <cstring>

namespace mur::effects {

int32_t clampRadius(int64_t radius, const ImageView &image, int32_t limit) {
  const int64_t side = std::max(image.width, image.height);
  // The tighter of limit and the larger side wins: radius 500 with limit 1000 on a 300 x 200 image
  // becomes 300.
  return int32_t(std::clamp<int64_t>(radius, 0, std::min<int64_t>(limit, side)));
}

cv::Mat asMat(const ImageView &image) {
  return cv::Mat(image.height, image.width, CV_8UC(image.channels), image.data, image.rowBytes);
}

void commitMasked(const ImageView &src, const cv::Mat &result, const ImageView &dst, uint32_t mask) {
  const int32_t c = src.channels;
  // Mask 7 on RGBA is not the full 15, so it takes the per-channel path and alpha comes from src;
  // a full mask can copy whole rows.
  if (channelBits(mask, c) != (1u << c) - 1u) {
    mixInto(src, result, dst, mask, [](uint8_t, uint8_t r) { return r; });
    return;
  }
  const size_t rowLen = size_t(src.width) * size_t(c);
  parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) std::memcpy(dst.row(int32_t(y)), result.ptr<uint8_t>(int(y)), rowLen);
  });
}

}  // namespace mur::effects
