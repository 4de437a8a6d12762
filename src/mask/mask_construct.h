// Mask construction by selection: each construction writes one value into
// the plane wherever its per-pixel test passes and leaves every other value
// alone, so successive calls add to the masked area.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/engine_state.h"
#include "core/parallel.h"
#include "mask/mask_plane.h"

namespace mur {

// The one selection loop: passes(i) is asked for every document pixel index
// and the plane gets value where it answers true. Nothing when there is no
// document.
template <class Test>
void selectPixels(uint16_t value, Test &&passes) {
  uint16_t *plane = maskPlane();
  if (!plane) return;
  const size_t w = size_t(engine().doc.width);
  parallel::forRows(engine().doc.height, engine().doc.width, [&](int64_t first, int64_t last) {
    for (size_t i = size_t(first) * w, end = size_t(last) * w; i < end; ++i)
      if (passes(i)) plane[i] = value;
  });
}

// The same over a packed document-sized image of Bytes bytes a pixel; the
// test sees the pixel's first byte.
template <size_t Bytes, class Test>
void selectImagePixels(const uint8_t *image, uint16_t value, Test &&passes) {
  if (!image) return;
  selectPixels(value, [&](size_t i) { return passes(image + i * Bytes); });
}

// A tolerance percentage as the largest byte difference it allows:
// trunc(tolerance * 2.56), so 100 allows 256. Negative allows nothing.
inline int64_t rangeLimit(int32_t tolerance) { return int64_t(std::trunc(double(tolerance) * 2.56)); }

// Hue distance with wrap-around: any of the three truncated differences
// (straight, reference moved down a turn, pixel moved down a turn) within
// limit. A NaN limit passes nothing, an infinite one everything.
inline bool hueWithin(double h, double h0, double limit) {
  return std::fabs(std::trunc(h - h0)) <= limit || std::fabs(std::trunc(h - (h0 - 360.0))) <= limit ||
         std::fabs(std::trunc((h - 360.0) - h0)) <= limit;
}

void createMaskFromDiffRGBA32(const uint8_t *a, const uint8_t *b, int32_t value);
void createMaskFromRGBA32Colour(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t strength);
void createMaskFromRGB24Colour(const uint8_t *rgb24, int32_t r, int32_t g, int32_t b, int32_t strength);
void createMaskFromFloodMask(const uint8_t *flood, int32_t strength);
void createMaskFromColourRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t tolerance,
                               int32_t strength);
void createMaskFromAlphaRange(const uint8_t *rgba32, int32_t alpha, int32_t tolerance, int32_t strength);
void createMaskFromLuminanceRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t tolerance,
                                  int32_t strength);
void createMaskFromHueRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t tolerance,
                            int32_t strength);
void createMaskFromHSLRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, double hueTolerance,
                            double saturationTolerance, double lightnessTolerance, int32_t strength);

}  // namespace mur
