// Alpha and channel operations used beside the mask: scaling alpha by the
// plane, replacing pixels by alpha range, and shuffling channels between
// packed RGBA32 and RGB24 buffers.
#pragma once

#include <cstdint>

namespace mur {

// Alpha scaled by a plane value's high byte m: 0 clears, 255 keeps, else
// (alpha * (m + 1)) >> 8.
constexpr uint8_t alphaScaledByMask(uint8_t alpha, uint16_t v) {
  const uint32_t m = uint32_t(v) >> 8;
  if (m == 0) return 0;
  if (m == 255) return alpha;
  return uint8_t((uint32_t(alpha) * (m + 1)) >> 8);
}

// Document rows y0..y1 and columns x0..x1 (inclusive) of an RGBA32 buffer
// whose first pixel lies at (x0, y0); clipped to the document.
void applyMaskToAlphaRect(uint8_t *rgba32, int32_t stride, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The same over a packed document-sized buffer.
void applyMaskToAlpha(uint8_t *rgba32);
// Pixels of a document-sized RGBA32 image whose alpha lies within the range
// become (r, g, b, a).
void replaceFromAlphaRange(uint8_t *rgba32, int32_t alpha, int32_t tolerance, int32_t r, int32_t g, int32_t b,
                           int32_t a);

// Packed width x height buffers.
void rgbAlphaToRGB(uint8_t *rgb24, int32_t width, int32_t height, const uint8_t *rgba32);
void rgbToRGBAlpha(uint8_t *rgba32, int32_t width, int32_t height, const uint8_t *rgb24);
void rgbToRGBA(uint8_t *rgba32, int32_t width, int32_t height, const uint8_t *rgb24);
void rgbaToRGB(uint8_t *rgb24, int32_t width, int32_t height, const uint8_t *rgba32);

}  // namespace mur
