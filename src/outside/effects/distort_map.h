// A backward map for the distortions: for every destination pixel, the
// source position it takes its colour from (pixel centres at integers).
// The positions are computed once per image, in row bands, each pixel on its
// own, so the map has the same bits for any thread count; the sampling is
// OpenCV's remap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/image_view.h"

namespace mur::fx {

enum class Sampling { Nearest, Bilinear };
// What a position outside the source takes: a fixed colour (given in the
// image's own channel order), or the nearest edge pixel.
enum class Outside { Colour, Edge };

class BackwardMap {
 public:
  // Positions are held to +-(width + height + 2): far outside stays finite
  // and outside.
  bool allocate(int32_t width, int32_t height) noexcept;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  float *xs() { return x_.data(); }
  float *ys() { return y_.data(); }

  // Every position moved by move(x, y, sx, sy): the destination pixel and
  // its source position so far, as doubles read and written in place.
  template <class Move>
  void moveAll(Move &&move) {
    parallel::forRows(height_, width_, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        float *rx = x_.data() + size_t(y) * size_t(width_), *ry = y_.data() + size_t(y) * size_t(width_);
        for (int32_t x = 0; x < width_; ++x) {
          double sx = rx[x], sy = ry[x];
          move(x, int32_t(y), sx, sy);
          rx[x] = hold(sx);
          ry[x] = hold(sy);
        }
      }
    });
  }
  // Every pixel at its own position.
  void identity();

  // dst(x, y) = src sampled at the map's position; src and dst have the
  // map's size and the same channels and may not overlap. colour holds one
  // value a channel. False, dst untouched, when they do not fit.
  bool apply(const ImageView &src, const ImageView &dst, Sampling sampling, Outside outside,
             const uint8_t colour[4]) const noexcept;
  // The same, in place through a copy of the image.
  bool applyInPlace(const ImageView &image, Sampling sampling, Outside outside, const uint8_t colour[4]) const noexcept;

 private:
  float hold(double v) const {
    if (!(v == v)) return -limit_;
    return float(v < -limit_ ? -limit_ : v > limit_ ? limit_ : v);
  }
  Buffer<float> x_, y_;
  int32_t width_ = 0, height_ = 0;
  double limit_ = 0;
};

}  // namespace mur::fx
