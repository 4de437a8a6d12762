// Sharpening of 8-bit images of 1-4 interleaved channels from a source into
// a same-sized destination (the two may be the same image). Channels whose
// bit is clear in channelMask (bit 0 red ... bit 3 alpha; 7 = colour only)
// are copied unchanged. False, with the destination untouched, for invalid
// or mismatched views, a setting that is not a finite number, or no working
// memory. The same bytes for any thread count.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// ISE3SharpenImage: out = src + 2 x strength x (src - the mean of the
// (2 radius + 1)-square around it), rounded, edges repeated outwards.
// radius 0-100 (clamped; 0 copies), strength 0-8 (clamped; 0 copies).
bool boxSharpenImage(const ImageView &src, const ImageView &dst, int32_t radius, float strength,
                     uint32_t channelMask) noexcept;

// IS3UnsharpMaskImage: the difference d = src - Gaussian blur of src (sigma
// = radius pixels, 0-100, clamped; edges repeated) is added as
// d x amount / 100, rounded, where |d| is above threshold x 255 levels;
// pixels with smaller differences stay. amount 0-1000 percent (clamped),
// threshold 0-1 (clamped). Radius 0 or amount 0 copies.
bool unsharpMaskImage(const ImageView &src, const ImageView &dst, int32_t amount, float threshold, float radius,
                      uint32_t channelMask) noexcept;

}  // namespace mur
