// What the imaging library's effect operations share.
//
// Channel masks: bit i selects the image's channel i (bit 0 = the first
// byte of a pixel). 15 selects all four channels of RGBA, 7 the three colour
// channels (alpha untouched), 1 the only channel of a plane. Bits for
// channels the pixels do not have are ignored; bits 4-7 are options of the
// operation that names them (128 in the bilateral filter), otherwise ignored.
// Operations without a mask change the colour channels only: the first three
// of an RGBA pixel (never alpha), the one channel of a plane.
//
// Every operation checks its arguments first and returns false, with the
// destination untouched, when they do not fit or the work fails (memory);
// results go to a block of their own before they reach the destination, so a
// source may also be the destination.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>

#include <opencv2/core.hpp>

#include "outside/image_view.h"

namespace mur::effects {

constexpr uint32_t kAllChannels = 15;
constexpr uint32_t kColourChannels = 7;

// The mask limited to the channels the pixels have.
inline uint32_t channelBits(uint32_t mask, int32_t channels) { return mask & ((1u << channels) - 1u); }
// Colour channels of a pixel: three of RGBA, all of a 1-3 channel image.
inline int32_t colourChannels(int32_t channels) { return channels == 4 ? 3 : channels; }
inline uint32_t colourMask(int32_t channels) { return (1u << colourChannels(channels)) - 1u; }

// Both valid and of one size and channel count.
inline bool sameShape(const ImageView &a, const ImageView &b) {
  return a.valid() && b.valid() && a.sameSize(b) && a.channels == b.channels;
}

// A kernel radius limited to 0..limit and to the image's larger side.
int32_t clampRadius(int64_t radius, const ImageView &image, int32_t limit);

// The view as an OpenCV header over the same bytes (no copy).
cv::Mat asMat(const ImageView &image);

// The 8-bit luma of R, G, B: (77 R + 150 G + 29 B + 128) >> 8.
inline int32_t luma(const uint8_t *p) { return (77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8; }
inline uint8_t clampByte(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// A weight of 0-1 (clamped) in 1/65536ths, so mixes are integer and exact;
// and the rounded mix a + k (b - a) with it.
inline uint32_t weight16(double weight) {
  return uint32_t(std::lround((weight > 1.0 ? 1.0 : weight < 0.0 ? 0.0 : weight) * 65536.0));
}
inline uint8_t mix16(uint8_t a, uint8_t b, uint32_t k) {
  return uint8_t((uint32_t(a) * (65536u - k) + uint32_t(b) * k + 32768u) >> 16);
}

// dst(x, y, c) = mix(src(x, y, c), result(x, y, c)) for the channels in mask,
// src(x, y, c) for the others; in row bands. result is a packed image of the
// same shape; src may be dst.
template <class Mix>
void mixInto(const ImageView &src, const cv::Mat &result, const ImageView &dst, uint32_t mask, Mix &&mix);
// The selected channels of result replace dst's, the others come from src.
void commitMasked(const ImageView &src, const cv::Mat &result, const ImageView &dst, uint32_t mask);

// body() with std::exception (OpenCV's and std::bad_alloc) turned into false.
template <class F>
bool guarded(F &&body) noexcept {
  try {
    return body();
  } catch (const std::exception &) {
    return false;
  }
}

// The selected channels of src through filter(in, out) into a new block: the
// whole image at once when every channel is selected and whole is set,
// otherwise one plane at a time; unselected channels are copies of src.
template <class Filter>
cv::Mat filterSelected(const ImageView &src, uint32_t mask, bool whole, Filter &&filter);

}  // namespace mur::effects

#include "outside/effects/effect_support_impl.h"
