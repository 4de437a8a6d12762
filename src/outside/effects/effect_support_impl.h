// Template bodies of effect_support.h.
#pragma once

#include <opencv2/core.hpp>

#include "core/parallel.h"

namespace mur::effects {

// Applies a channel mask at two stages: one template blends a finished result with its source byte
// by byte, the other runs a filter on just the selected channels. Both first drop mask bits for
// channels the image lacks.
template <class Mix>
void mixInto(const ImageView &src, const cv::Mat &result, const ImageView &dst, uint32_t mask, Mix &&mix) {
  const int32_t c = src.channels;
  const size_t rowLen = size_t(src.width) * size_t(c);
  const uint32_t bits = channelBits(mask, c);
  parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *in = src.row(int32_t(y));
      const uint8_t *res = result.ptr<uint8_t>(int(y));
      uint8_t *out = dst.row(int32_t(y));
      for (size_t i = 0; i < rowLen; i += size_t(c))
        for (int32_t k = 0; k < c; ++k) out[i + k] = (bits >> k) & 1u ? mix(in[i + k], res[i + k]) : in[i + k];
    }
  });
}

template <class Filter>
cv::Mat filterSelected(const ImageView &src, uint32_t mask, bool whole, Filter &&filter) {
  const cv::Mat in = asMat(src);
  const uint32_t bits = channelBits(mask, src.channels);
  cv::Mat out;
  // One call on interleaved pixels replaces the plane loop, but only when no channel has to be
  // kept back.
  if (whole && bits == (1u << src.channels) - 1u) {
    filter(in, out);
    return out;
  }
  // Starting from a copy means skipped channels already hold their source values, and the filter's
  // output never lands in src.
  out = in.clone();
  cv::Mat plane, filtered;
  for (int32_t k = 0; k < src.channels; ++k) {
    if (!((bits >> k) & 1u)) continue;
    cv::extractChannel(in, plane, k);
    filter(plane, filtered);
    cv::insertChannel(filtered, out, k);
  }
  return out;
}

}  // namespace mur::effects
