// The imaging library's overlay with alpha taken into account: one packed
// RGBA32 image drawn over another, clipped to it.
#pragma once

#include <cstdint>

namespace mur {

// src (sw x sh) over dst (dw x dh) with its top-left corner at (x, y).
// Source-over on unpremultiplied pixels: an opaque source pixel replaces the
// destination, a transparent one leaves it, and over a transparent
// destination the source is copied exactly (so a zero-filled destination
// receives an exact clipped copy). Otherwise, with t = da (255 - sa) and
// A = 255 sa + t: alpha (A + 127) / 255 and colour
// (255 sc sa + dc t + A / 2) / A. False when nothing overlaps.
bool overlayAlphaRGBA32(uint8_t *dst, int32_t dw, int32_t dh, const uint8_t *src, int32_t sw, int32_t sh, int64_t x,
                        int64_t y);

}  // namespace mur
