// Colour adjustments of packed RGBA32 buffers (rows of width pixels), and the
// blur of a packed RGB24 buffer in place. Sizes of 0 or less, or buffers
// beyond 2^31 bytes, are left alone.
#pragma once

#include <cstdint>

namespace mur {

// Shifts every pixel in HSL: hue by hueShift degrees (wrapped once into
// 0-360), saturation and lightness by shift / 100, each clamped to 0-1.
// Alpha is kept.
void adjustHSL(uint8_t *rgba32, int32_t width, int32_t height, int32_t hueShift, int32_t saturationShift,
               int32_t lightnessShift);
// The same in HSV, the value in place of the lightness; greys (no hue) keep
// saturation 0 and only their value moves.
void adjustHSV(uint8_t *rgba32, int32_t width, int32_t height, int32_t hueShift, int32_t saturationShift,
               int32_t valueShift);

// The blur-more blur of the buffer with size amount / 5 and strength
// strength / 100, written back over it. Throws std::bad_alloc when its copy
// cannot be had.
void blurMoreRGB24(uint8_t *rgb24, int32_t width, int32_t height, int32_t amount, int32_t strength);

}  // namespace mur
