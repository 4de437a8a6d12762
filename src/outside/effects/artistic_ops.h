// Artistic effects on 8-bit images. Unless said otherwise the source and
// destination are 3 or 4 channels of the same size (they may be the same
// image); only red, green and blue change, alpha is copied. The patterns
// are fixed (each effect its own seed), so the same call gives the same
// pixels every time and for any thread count. False, with the destination
// untouched, for invalid or mismatched views, a setting that is not a
// finite number, or no working memory.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// ISE3CrackleRGB: a craquelure of random tiles about cellSize pixels across
// (4-256, clamped). Pixels within crackWidth / 2 of a tile border (width
// 1-16, clamped) are darkened to a quarter; with raised nonzero every tile
// also shades from full brightness at its middle down to 5/8 at its border,
// like a glaze.
bool crackleRGB(const ImageView &src, const ImageView &dst, int32_t crackWidth, int32_t cellSize,
                int32_t raised) noexcept;

// ISE3Fingerprint, plane to plane (one byte a pixel): ridges in rings about
// the middle of the picture, spacing pixels apart (2-256, clamped), their
// thickness following the source's darkness (white leaves paper, black
// fills), drawn 0 on 255 (255 on 0 when invert is nonzero). waviness 0-10
// (clamped) bends the rings into whorls.
bool fingerprintPlane(const ImageView &src, const ImageView &dst, int32_t spacing, int32_t waviness,
                      int32_t invert) noexcept;

// ISE3GauzyRGB: a soft glow. The source blurred (Gaussian sigma 1 + 19 x
// softness pixels, softness 0-1 clamped) and brightened by 1 + glow (glow
// 0-4, clamped) is laid over the source at mix (0-1, clamped): style 0
// plainly, 1 as a screen (only lightens), 2 multiplied (only darkens);
// other styles act as 0. Mix 0 copies.
bool gauzyRGB(const ImageView &src, const ImageView &dst, float softness, float glow, float mix,
              int32_t style) noexcept;

// ISE3Scribble: the picture redrawn as scribbled curves (contours of smooth
// random noise) on white, denser and thicker where it is darker. density
// 0-100 (clamped) sets how many curves: 2 + density / 4 across the noise's
// range; style 0 one set of curves, any other style two crossing sets.
// coloured nonzero draws in the source's colours, 0 in black.
bool scribbleRGB(const ImageView &src, const ImageView &dst, int32_t style, int32_t coloured,
                 int32_t density) noexcept;

// ISE3OilPaintRGB: each pixel becomes the mean colour of the most common
// brightness class among its neighbours within radius pixels (1-32,
// clamped), the 0-255 grey level (77 red + 150 green + 29 blue) >> 8 being
// split into levels classes (1-256, clamped). style bit 0: a round brush
// instead of a square; bit 1: each of red, green and blue takes its own most
// common class instead of the grey level's. Ties go to the darker class;
// neighbours outside the picture do not count.
bool oilPaintRGB(const ImageView &src, const ImageView &dst, int32_t radius, int32_t levels, int32_t style) noexcept;

}  // namespace mur
