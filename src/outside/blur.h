// The imaging library's blur, on OpenCV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mur {

// Blur strength to Gaussian sigma: sigma = amount / 100 (amount 100 gives
// sigma 1.0 and a 7 x 7 kernel); 0 for 0 or less, amounts above 10000 act
// as 10000.
double blurSigmaForAmount(int32_t amount) noexcept;

// Gaussian blur of an 8-bit image of 1-4 interleaved channels into a
// same-sized destination; edge pixels are repeated outwards. Channels whose
// bit is clear in channelMask (bit 0 = first channel) are copied unchanged;
// an amount of 0 or less copies the image. Rows are srcRowBytes and
// dstRowBytes apart. False, with the destination untouched, when the sizes
// do not fit the spans or the blur itself fails. Bit-identical results for
// any thread count.
bool blurImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
               size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t amount,
               uint32_t channelMask) noexcept;

// The Gaussian blur by radius: the kernel reaches ceil(radius) pixels to each
// side and sigma = radius / 3, so the weight at the kernel's end is about 1 %
// of the centre's. Radii beyond the larger side of the image act as that
// side (the kernel stays bounded); a radius of 0 or less, or NaN, copies the
// image. Otherwise as blurImage, except that a blur of every channel into a
// separate destination writes it directly, so a failure inside the blur
// (memory) may leave it partly written: callers blur into scratch planes.
double blurSigmaForRadius(float radius) noexcept;
bool gaussianBlurImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
                       size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, float radius,
                       uint32_t channelMask) noexcept;

}  // namespace mur
