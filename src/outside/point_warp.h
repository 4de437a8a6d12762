// The push warp: the picture around one point slides toward another, as a
// finger pushes wet paint. It is a backward displacement field: the pixel at
// p takes its colour from
//   p - d (1 - (|p - a| / R)^2)^2   where |p - a| < R, else from p itself,
// with a the start, d the move from the start to the end and
// R = max(2 |d|, 4). The weight is smooth and dies out at R; with R at least
// 2 |d| the field never folds (its Jacobian stays above 0.23), so the
// picture keeps its order. Colours are interpolated bilinearly; positions
// beyond the source repeat its edge pixels. A push of zero length moves
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// A box of picture pixels, right and bottom exclusive.
struct PixelBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  size_t pixels() const { return empty() ? 0 : size_t(width()) * size_t(height()); }
};

class PointPush {
 public:
  PointPush(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) noexcept;

  bool moves() const { return dx_ != 0 || dy_ != 0; }
  // True where the field moves the pixel (inside the push's disc).
  bool displaces(int64_t x, int64_t y) const;
  // The pixels of a width x height picture the push can change; empty when
  // it moves nothing there.
  PixelBox changedBox(int32_t width, int32_t height) const;
  // The source pixels the changed box reads: the changed box grown by the
  // move and one pixel for the interpolation.
  PixelBox readBox(int32_t width, int32_t height) const;

  // Writes out, the picture's pixels of outBox, from source, the picture's
  // pixels of sourceBox (both 8-bit, the same channel count). Given the read
  // box of the changed box, the source's edges repeat only where the
  // picture's own do. False, with out untouched, when the views do not fit
  // their boxes; false, with out partly written, when memory runs out. The
  // same bytes for any thread count.
  bool apply(const ImageView &source, const PixelBox &sourceBox, const ImageView &out,
             const PixelBox &outBox) const noexcept;

 private:
  double fromX_, fromY_, dx_, dy_, radius_;
};

}  // namespace mur
