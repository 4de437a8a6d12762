// Resampling RGBA32 images with a named filter: one separable resampler
// driven by a table of kernels (the kernel is stretched by the reduction
// when shrinking, so every source pixel counts), plus nearest neighbour.
// Sums run in a fixed order in single precision, so the bytes are the same
// on every machine and for any thread count.
#pragma once

#include <cstdint>

namespace mur {

enum class ResampleFilter {
  Box, Triangle, Hamming, Gaussian, Bell, BSpline, Cubic1, Cubic2, Lanczos3, Mitchell, Sinc, Hermite, Hanning,
  Catrom,
};

// src (sw x sh) into dst (dw x dh), both packed RGBA32. Channels are
// resampled as they are (not premultiplied), rounded to nearest and limited
// to 0-255. False for an empty image or when the work rows cannot be had.
bool resampleFiltered(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh,
                      ResampleFilter filter);
// OpenCV's bicubic interpolation (INTER_CUBIC: Keys' cubic with a = -0.75
// over 4 x 4 source pixels at any scale, in fixed point), so it does not
// widen when shrinking as the named kernels do. Integer arithmetic row by
// row: the same bytes for any thread count.
bool resampleBicubic(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh);
// Each destination pixel takes the source pixel under its centre.
bool resampleNearest(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh);

}  // namespace mur
