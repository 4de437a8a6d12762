// The imaging library's tone operations on 8-bit images of interleaved
// channels: sharpen, saturation and the blur-more blur. Images are given as
// spans with width, height, bytes per pixel (3 or 4: red, green, blue first)
// and row lengths in bytes. Channel masks select channels by bit (bit 0 = the
// first byte of a pixel); channels whose bit is clear are copied unchanged.
// Every result is integer or single-step floating arithmetic, the same bytes
// on every machine and for any thread count. False, with the destination
// untouched, for sizes that do not fit the spans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mur {

// Sharpen: each channel v of a pixel, with S the sum of the 3 x 3
// neighbourhood around it (edge pixels repeated outwards), becomes
//   v + level x (9v - S) / 90   (integer division, toward zero)
// clamped to 0-255; that is v plus level / 10 times its distance from the
// neighbourhood mean. Levels below 0 act as 0 (a copy), above 10000 as 10000.
// src and dst may not overlap.
bool sharpenImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
                  size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t level,
                  uint32_t channelMask) noexcept;

// Saturation in place: with g = greyOf(red, green, blue), each of red, green
// and blue becomes trunc(g + factor x (c - g)) clamped to 0-255. A factor of
// 1 keeps the image, 0 makes it grey, negative factors turn hues to their
// opposites; a NaN factor acts as 0. The fourth channel is kept.
bool modifySaturation(std::span<uint8_t> image, int32_t width, int32_t height, int32_t bytesPerPixel,
                      size_t rowBytes, double factor) noexcept;

// Blur more: the Gaussian blur of sigma size + 1 pixels (blurImage with
// amount (size + 1) x 100; sizes clamped to 0-99), then each selected channel
// moved from the original o toward the blurred b by the strength f (clamped
// to 0-1, NaN as 0): o + trunc((b - o) x f) in single precision. So size 0
// still blurs (sigma 1) and strength 0 copies. src and dst may not overlap.
bool blurMore(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
              size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t size, float strength,
              uint32_t channelMask) noexcept;

}  // namespace mur
