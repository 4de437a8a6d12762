// Content-aware width change of an RGBA32 image by seam carving.
//
// A seam is a path of one pixel per row, each within one column of the one
// above, of least total cost. Shrinking removes the cheapest seam again and
// again; widening finds the cheapest seams of the picture (as many as half
// its width at a time) and doubles each, the new pixel the rounded mean of
// the seam pixel and its right neighbour, so no seam is stretched twice in
// one round.
//
// A pixel's cost is its dual gradient: the sum over red, green, blue and
// alpha of |right - left| + |below - above|, the border pixels repeated.
// A protection map (16 bits a pixel, 0xFFFF = free, 0 = fully protected)
// adds (65535 - m) / 65535 x protectWeight / 1000 x the most any unprotected
// seam can cost, so at protectWeight 1000 a seam crosses a fully protected
// pixel only where every seam must. The map is carved along with the
// picture. Ties go to the leftmost seam, and in each row to the straight
// step before the left and the right one: the result is the same on every
// run.
#pragma once

#include <cstdint>

namespace mur {

// src (width x height, rows srcRow bytes apart) into dst ((width +
// deltaWidth) x height, rows dstRow bytes apart). protect may be null (no
// protection; protectRow is then unused) and is otherwise width x height
// values, rows protectRow values apart. energyPasses is 1 at every caller:
// the cost is re-evaluated after every seam (other values act the same).
// False,
// with dst untouched, for sizes below 1, a new width above 65535, or when
// the working memory cannot be had.
bool seamCarveRGBA32(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, const uint16_t *protect,
                     int32_t protectRow, uint8_t *dst, int32_t dstRow, int32_t deltaWidth, int32_t protectWeight,
                     int32_t energyPasses);

}  // namespace mur
