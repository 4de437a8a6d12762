// Checks and helpers shared by the effects that read one image and write
// another.
#pragma once

#include <cstdint>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/image_view.h"

namespace mur::fx {

// The bytes a view covers, from its first pixel to the end of its last.
size_t viewSpan(const ImageView &v);

// A source that stays readable while the destination is written: when the
// two views share bytes, the source is first copied into a block of its own.
class StableSource {
 public:
  // False when the copy cannot be had.
  bool prepare(const ImageView &src, const ImageView &dst) noexcept;
  const ImageView &view() const { return view_; }

 private:
  ImageView view_;
  Buffer<uint8_t> copy_;
};

// Valid views of the same size with the given bytes a pixel (0: any).
bool pairFits(const ImageView &src, const ImageView &dst, int32_t channels);

// dst = result where the channel's bit is set in mask (bit 0 the first
// channel), src elsewhere; rows of width pixels of the given channels.
void maskedRow(const uint8_t *src, const uint8_t *result, uint8_t *dst, int32_t width, int32_t channels,
               uint32_t mask);

// f(x, y, source pixel, destination pixel) writes red, green and blue of
// every pixel, in row bands; alpha, when there is one, is copied.
template <class F>
void forEachPixel(const ImageView &in, const ImageView &dst, F &&f) {
  parallel::forRows(in.height, in.width, [&](int64_t first, int64_t last) {
    for (int32_t y = int32_t(first); y < int32_t(last); ++y) {
      const uint8_t *s = in.row(y);
      uint8_t *d = dst.row(y);
      for (int32_t x = 0; x < in.width; ++x, s += in.channels, d += in.channels) {
        f(x, y, s, d);
        if (in.channels == 4) d[3] = s[3];
      }
    }
  });
}

// The grey level of a pixel's red, green and blue.
inline int32_t greyOf(const uint8_t *p) { return int32_t((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8); }

// A float setting that is usable: finite.
inline bool finite(float v) { return v == v && v - v == 0.0f; }

}  // namespace mur::fx
