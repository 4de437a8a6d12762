// The quadrilateral warp: the part of an image inside a source
// quadrilateral drawn into a target quadrilateral by the perspective
// transform that takes one onto the other.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::fx {

struct Corner {
  int32_t x, y;
};

// Whether a quadrilateral has three corners on one line (or two the same),
// so that no perspective transform takes it to or from another.
bool degenerateQuad(const Corner quad[4]);

// dst = src's rectangle spanned by the source corners (their bounding box,
// clipped to src; a box given right to left or bottom to top is the same
// box), taken through the transform that sends source corner k to target
// corner k, sampled bilinearly. Destination pixels the source does not
// cover take the uncovered colour (one value a channel), and the edges
// blend into it. src and dst have the same channels and may not overlap.
// A degenerate source is false with dst untouched; a degenerate target
// covers nothing, so dst becomes the uncovered colour. False too for
// images that do not fit.
bool polygonWarp(const ImageView &src, const ImageView &dst, const Corner source[4], const Corner target[4],
                 const uint8_t uncovered[4]) noexcept;

}  // namespace mur::fx
