/*
 * Moves values between the mask, alpha channels and packed RGB24 or RGBA32 buffers. The operations
 * tied to the document take their size from it and do nothing without a mask plane; the plain
 * converters take an explicit size and treat a side of 0 or less as no pixels. Null buffers are
 * ignored throughout.
 */
#include "mask/channel_ops.h"

#include <cstddef>
#include <cstdlib>

#include "core/engine_state.h"
#include "mask/mask_construct.h"
#include "mask/mask_plane.h"

namespace mur {
namespace {

// Pixel count of a packed width x height buffer; 0 for a non-positive side.
inline size_t packedPixels(int32_t width, int32_t height) {
  return (width > 0 && height > 0) ? size_t(width) * size_t(height) : 0;
}

}  // namespace

// Both corners are inclusive, so x0 = 10 and x1 = 19 cover ten columns. The mask is indexed by
// document position, the buffer relative to (x0, y0): with x0 = -2, document column 0 changes
// buffer pixel 2 and the first two stay as they were.
void applyMaskToAlphaRect(uint8_t *rgba32, int32_t stride, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const uint16_t *plane = maskPlane();
  if (!plane || !rgba32) return;
  const auto &d = engine().doc;
  // A region reaching outside the document is clipped, keeping buffer pixel
  // (0, 0) at (x0, y0).
  const int32_t left = x0 > 0 ? x0 : 0, top = y0 > 0 ? y0 : 0;
  const int32_t right = x1 < d.width - 1 ? x1 : d.width - 1;
  const int32_t bottom = y1 < d.height - 1 ? y1 : d.height - 1;
  for (int32_t y = top; y <= bottom; ++y) {
    uint8_t *row = rgba32 + (int64_t(y) - y0) * stride;
    const uint16_t *values = plane + size_t(y) * size_t(d.width);
    for (int32_t x = left; x <= right; ++x) {
      uint8_t *p = row + (int64_t(x) - x0) * 4;
      p[3] = alphaScaledByMask(p[3], values[x]);
    }
  }
}

void applyMaskToAlpha(uint8_t *rgba32) {
  const auto &d = engine().doc;
  applyMaskToAlphaRect(rgba32, d.width * 4, 0, 0, d.width - 1, d.height - 1);
}

// Needs a mask plane to exist but does not read its values; the choice rests on the buffer's own
// alpha.
void replaceFromAlphaRange(uint8_t *rgba32, int32_t alpha, int32_t tolerance, int32_t r, int32_t g, int32_t b,
                           int32_t a) {
  if (!maskPlane() || !rgba32) return;
  const int64_t t = rangeLimit(tolerance);
  const size_t n = engine().doc.pixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t *p = rgba32 + i * 4;
    // 64-bit arithmetic keeps the difference from overflowing for any int32_t alpha. The limit is
    // inclusive: with t = 10 and alpha 200, values 190 to 210 match.
    if (std::llabs(int64_t(p[3]) - alpha) <= t) {
      p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b), p[3] = uint8_t(a);
    }
  }
}

void rgbAlphaToRGB(uint8_t *rgb24, int32_t width, int32_t height, const uint8_t *rgba32) {
  if (!rgb24 || !rgba32) return;
  const size_t n = packedPixels(width, height);
  for (size_t i = 0; i < n; ++i) rgb24[3 * i] = rgb24[3 * i + 1] = rgb24[3 * i + 2] = rgba32[4 * i + 3];
}

void rgbToRGBAlpha(uint8_t *rgba32, int32_t width, int32_t height, const uint8_t *rgb24) {
  if (!rgba32 || !rgb24) return;
  const size_t n = packedPixels(width, height);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t *s = rgb24 + 3 * i;
    // The plain mean, rounded down: 10, 20 and 40 give 23. The colour bytes of rgba32 stay
    // unchanged.
    rgba32[4 * i + 3] = uint8_t((uint32_t(s[0]) + s[1] + s[2]) / 3);
  }
}

// Writes colour only; each alpha byte keeps what the caller had there, so a fresh buffer needs its
// alpha set separately.
void rgbToRGBA(uint8_t *rgba32, int32_t width, int32_t height, const uint8_t *rgb24) {
  if (!rgba32 || !rgb24) return;
  const size_t n = packedPixels(width, height);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) rgba32[4 * i + c] = rgb24[3 * i + c];
}

void rgbaToRGB(uint8_t *rgb24, int32_t width, int32_t height, const uint8_t *rgba32) {
  if (!rgb24 || !rgba32) return;
  const size_t n = packedPixels(width, height);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) rgb24[3 * i + c] = rgba32[4 * i + c];
}

}  // namespace mur
