/*
 * Converts packed RGBA values between 8 and 16 bits and overwrites alpha bytes, in plain loops on
 * the caller's thread; only the alpha fill checks its pointer and size.
 */
#include "core/pixel_formats.h"

namespace mur {

void expandRGBA32ToRGBA64(const uint8_t *src, uint16_t *dst, size_t pixels) {
  for (size_t i = 0; i < pixels * 4; ++i) dst[i] = widen8(src[i]);
}

void reduceRGBA64ToRGBA32(const uint16_t *src, uint8_t *dst, size_t pixels) {
  for (size_t i = 0; i < pixels * 4; ++i) dst[i] = narrow16(src[i]);
}

void fillAlphaRGBA32(uint8_t *rgba32, int32_t width, int32_t height, uint8_t alpha) {
  if (!rgba32 || width <= 0 || height <= 0) return;
  const size_t n = size_t(width) * size_t(height);
  for (size_t i = 0; i < n; ++i) rgba32[4 * i + 3] = alpha;
}

}  // namespace mur
