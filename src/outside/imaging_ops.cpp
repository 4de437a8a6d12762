/*
 * Integer pixel operations on plain buffers: resampling, grey conversion, clipped block copy,
 * quarter turns and mirroring. Both public resamplers go through one template that checks the
 * arguments and then picks cell averaging or bilinear interpolation, so 8-bit and 16-bit samples
 * take the same path. Resampling and the block copy loop over their rows directly, while grey
 * conversion, turns and flips hand bands of source rows to parallel::forRows. In those, each
 * source pixel has a destination of its own, so bands need no locking.
 */
#include "outside/imaging_ops.h"

#include <algorithm>
#include <cstring>

#include "core/parallel.h"

namespace mur {
namespace {

// The row length is in bytes but x counts pixels, so the row step is taken on a byte pointer and
// the pixel step on T: x * 4 moves 4 bytes for uint8_t samples and 8 for uint16_t. Rows of 16-bit
// samples must therefore keep T's alignment.
template <class T>
const T *pixelAt(const T *image, int32_t row, int64_t y, int64_t x) {
  return reinterpret_cast<const T *>(reinterpret_cast<const uint8_t *>(image) + y * row) + x * 4;
}
template <class T>
T *pixelAt(T *image, int32_t row, int64_t y, int64_t x) {
  return reinterpret_cast<T *>(reinterpret_cast<uint8_t *>(image) + y * row) + x * 4;
}

// Destination cell i of n over a source side of s: source indices [first, last).
void cellSpan(int64_t i, int64_t n, int64_t s, int64_t &first, int64_t &last) {
  // Ten source pixels over three cells give [0, 3), [3, 6) and [6, 10), without gap or overlap.
  // When enlarging, some quotients give an empty span, which the max widens to one pixel: two
  // pixels over four cells are read as 0, 0, 1, 1. As i < n, first + 1 never passes s.
  first = i * s / n;
  last = std::max(first + 1, (i + 1) * s / n);
}

template <class T>
void decimate(const T *src, int32_t sw, int32_t sh, int32_t srcRow, T *dst, int32_t dw, int32_t dh,
              int32_t dstRow) {
  for (int64_t dy = 0; dy < dh; ++dy) {
    int64_t y0, y1;
    cellSpan(dy, dh, sh, y0, y1);
    for (int64_t dx = 0; dx < dw; ++dx) {
      int64_t x0, x1;
      cellSpan(dx, dw, sw, x0, x1);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
          const T *p = pixelAt(src, srcRow, y, x);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const uint64_t count = uint64_t((y1 - y0) * (x1 - x0));
      T *d = pixelAt(dst, dstRow, dy, dx);
      // No span is empty, so count is at least 1. Adding half of it rounds to nearest: a sum of 7
      // over 4 pixels gives (7 + 2) / 4 = 2.
      for (int c = 0; c < 4; ++c) d[c] = T((sum[c] + count / 2) / count);
    }
  }
}

// Pixel-centre mapping in 16.16 fixed point: position i of n over s samples.
struct Tap {
  int64_t i0, i1;
  int64_t f;  // weight of i1, 0-65536
};

Tap tapFor(int64_t i, int64_t n, int64_t s) {
  // The centre (i + 0.5) * s / n - 0.5, scaled by 65536. For 2 samples over 4 positions, i = 1
  // gives 49152 - 32768 = 16384: sample 0 with a quarter of sample 1. For i = 0 the result is
  // -16384, which is raised to 0 so the edge pixel repeats.
  int64_t p = ((2 * i + 1) * s * 65536) / (2 * n) - 32768;
  if (p < 0) p = 0;
  Tap t;
  t.i0 = p >> 16;
  t.f = p & 0xFFFF;
  // Past the last sample centre both taps become the last sample, so i1 never reads beyond the row
  // or column.
  if (t.i0 >= s - 1) t.i0 = s - 1, t.f = 0;
  t.i1 = std::min(t.i0 + 1, s - 1);
  return t;
}

template <class T>
void bilinear(const T *src, int32_t sw, int32_t sh, int32_t srcRow, T *dst, int32_t dw, int32_t dh,
              int32_t dstRow) {
  for (int64_t dy = 0; dy < dh; ++dy) {
    const Tap ty = tapFor(dy, dh, sh);
    for (int64_t dx = 0; dx < dw; ++dx) {
      const Tap tx = tapFor(dx, dw, sw);
      const T *a = pixelAt(src, srcRow, ty.i0, tx.i0), *b = pixelAt(src, srcRow, ty.i0, tx.i1);
      const T *c = pixelAt(src, srcRow, ty.i1, tx.i0), *d = pixelAt(src, srcRow, ty.i1, tx.i1);
      T *out = pixelAt(dst, dstRow, dy, dx);
      for (int k = 0; k < 4; ++k) {
        const int64_t top = a[k] * (65536 - tx.f) + b[k] * tx.f;
        const int64_t bottom = c[k] * (65536 - tx.f) + d[k] * tx.f;
        // The two weights of each axis sum to 65536, so the products carry a scale of 2^32; adding
        // 2^31 before the shift rounds to nearest. 64 bits hold this even for 16-bit samples.
        out[k] = T((top * (65536 - ty.f) + bottom * ty.f + (int64_t(1) << 31)) >> 32);
      }
    }
  }
}

template <class T>
bool resample(const T *src, int32_t sw, int32_t sh, int32_t srcRow, T *dst, int32_t dw, int32_t dh, int32_t dstRow,
              bool decimateMode) {
  // Row lengths are taken as given; only pointers and sizes are checked, before anything is
  // written.
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  if (decimateMode)
    decimate(src, sw, sh, srcRow, dst, dw, dh, dstRow);
  else
    bilinear(src, sw, sh, srcRow, dst, dw, dh, dstRow);
  return true;
}

}  // namespace

bool resampleRGBA32(const uint8_t *src, int32_t sw, int32_t sh, int32_t srcRow, uint8_t *dst, int32_t dw,
                    int32_t dh, int32_t dstRow, bool decimateMode) {
  return resample(src, sw, sh, srcRow, dst, dw, dh, dstRow, decimateMode);
}

bool resampleRGBA64(const uint16_t *src, int32_t sw, int32_t sh, int32_t srcRow, uint16_t *dst, int32_t dw,
                    int32_t dh, int32_t dstRow, bool decimateMode) {
  return resample(src, sw, sh, srcRow, dst, dw, dh, dstRow, decimateMode);
}

namespace {

// greyOf each pixel of bytesPerPixel bytes (red, green, blue first), in row bands.
void greyFromPixels(const uint8_t *src, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t srcRow,
                    uint8_t *dst, int32_t dstRow) {
  // Each band writes only its own destination rows. The pixel stride steps over the fourth byte of
  // RGBA, so alpha has no effect on the grey.
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *p = src + y * srcRow;
      uint8_t *g = dst + y * dstRow;
      for (int64_t x = 0; x < width; ++x, p += bytesPerPixel) g[x] = uint8_t(greyOf(p[0], p[1], p[2]));
    }
  });
}

}  // namespace

void greyFromRGBA32(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, uint8_t *dst,
                    int32_t dstRow) {
  greyFromPixels(src, width, height, 4, srcRow, dst, dstRow);
}

void greyFromRGB24(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, uint8_t *dst,
                   int32_t dstRow) {
  greyFromPixels(src, width, height, 3, srcRow, dst, dstRow);
}

void overlayBlockCopy(uint8_t *dst, int32_t dw, int32_t dh, int32_t dstRow, const uint8_t *src, int32_t sw,
                      int32_t sh, int32_t srcRow, int32_t x, int32_t y, int32_t bytesPerPixel) {
  // The overlap in destination coordinates, in 64 bits so that x + sw cannot overflow. With x =
  // -3, sw = 10 and dw = 5 it is columns 0 to 5, read from source column x0 - x = 3 onward.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + sw, dw), y1 = std::min<int64_t>(int64_t(y) + sh, dh);
  if (!dst || !src || x0 >= x1 || y0 >= y1) return;
  for (int64_t row = y0; row < y1; ++row)
    std::memcpy(dst + row * dstRow + x0 * bytesPerPixel, src + (row - y) * srcRow + (x0 - x) * bytesPerPixel,
                size_t((x1 - x0) * bytesPerPixel));
}

void rotateQuarterRGBA32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, bool clockwise) {
  const size_t W = size_t(w), H = size_t(h);
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (size_t y = size_t(first); y < size_t(last); ++y)
      for (size_t x = 0; x < W; ++x) {
        // Destination rows are H pixels long. For a 3 x 2 source, pixel (0, 0) goes to index 1
        // clockwise, the top right, and to index 4 anticlockwise, the bottom left. Bands write
        // into the same destination rows but never the same pixel. dst must not overlap src, since
        // pixels would be overwritten before they are read.
        const size_t to = clockwise ? x * H + (H - 1 - y) : (W - 1 - x) * H + y;
        std::memcpy(dst + to * 4, src + (y * W + x) * 4, 4);
      }
  });
}

void flipRGBA32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, bool horizontal) {
  const size_t W = size_t(w), H = size_t(h);
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (size_t y = size_t(first); y < size_t(last); ++y) {
      const uint8_t *row = src + y * W * 4;
      uint8_t *out = dst + (horizontal ? y : H - 1 - y) * W * 4;
      // A top-to-bottom mirror keeps each row's pixel order, so whole rows are copied; only the
      // left-to-right one has to reverse pixels. Neither works in place.
      if (!horizontal) {
        std::memcpy(out, row, W * 4);
        continue;
      }
      for (size_t x = 0; x < W; ++x) std::memcpy(out + (W - 1 - x) * 4, row + x * 4, 4);
    }
  });
}

}  // namespace mur
