// What the image-script library's generators share: a seeded sequence of
// random numbers, an 8-bit coverage plane drawn with cairo, and the blend
// styles that lay a colour on an image where the coverage says.
//
// Images are packed RGBA32 in the library's order (blue, green, red,
// alpha). The colour is given red first. Where the coverage is c (0-255),
// each colour channel moves from the image's value d toward style(d, s) by
// c / 255, rounded, and alpha toward 255 by the same share (style 17 lowers
// alpha instead). Styles, s being the colour's channel:
//   0 multiply d s / 255      1 screen              2 overlay
//   3 darken min(d, s)        4 lighten max(d, s)   5 difference |d - s|
//   6 add (capped at 255)     7 subtract (at 0)     8 soft light
//   9 hard light              10 dodge              11 burn
//   12 normal s               13 exclusion          14 average (d + s) / 2
//   15 invert 255 - d         16 the grey of d tinted by s
//   17 erase: alpha scaled by (255 - c) / 255, colour kept
#pragma once

#include <cstddef>
#include <cstdint>

#include <cairo.h>

#include "core/alloc.h"

namespace mur::isl {

constexpr int32_t kStyleCount = 18;
constexpr int32_t kNormalStyle = 12;

// splitmix64 from the seed and the effect number: the same seed repeats.
class Random {
 public:
  Random(int32_t seed, int32_t effect);
  uint64_t next();
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

 private:
  uint64_t state_;
};

// A width x height coverage plane (cairo A8) to draw shapes into, cleared.
class CoverageCanvas {
 public:
  ~CoverageCanvas();
  // False when the plane or cairo cannot be had. hardEdges turns
  // antialiasing off.
  bool open(int32_t width, int32_t height, bool hardEdges);
  cairo_t *cr() const { return cr_; }
  // Ends drawing; false when cairo reported an error.
  bool close();
  const uint8_t *plane() const { return plane_.data(); }
  size_t rowBytes() const { return size_t(stride_); }

 private:
  Buffer<uint8_t> plane_;
  int32_t stride_ = 0;
  cairo_surface_t *surface_ = nullptr;
  cairo_t *cr_ = nullptr;
};

// The share of a shape drawn: 1 less a random part of variation per cent.
double shapeOpacity(Random &random, int32_t variationPercent);

// The colour laid on the image by the style where the coverage is.
// colour is red, green, blue; a style outside 0-17 acts as normal.
void layColour(uint8_t *bgra, int32_t width, int32_t height, const uint8_t *coverage, size_t coverageRow,
               int32_t style, const int32_t colour[3]);

// A generator's colour slots (red first) as 0-255 values.
void colourFromSlots(const int32_t *values, int32_t redSlot, int32_t colour[3]);

}  // namespace mur::isl
