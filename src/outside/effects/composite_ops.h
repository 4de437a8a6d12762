// Imaging-library operations of the composite effects: the offset
// transform and the contrast mask. Every operation checks its arguments and
// returns false, with the destination untouched, when they do not fit or
// the work fails (memory); the same bytes for any thread count.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// dst(x, y) = src(x - dx, y - dy) for 4-byte pixels of the same size (not
// the same image). Uncovered pixels by edgeMode: 0 wrapped around, 1 the
// nearest edge pixel repeated, 2 the fill colour (red + green x 256 + blue x
// 65536) at alpha 0, so a shifted copy leaves the rest clear.
bool offsetImage(const ImageView &src, const ImageView &dst, int32_t dx, int32_t dy, int32_t edgeMode,
                 uint32_t fillColour);

// Compresses contrast in place: the inverted grey of the image, Gaussian
// blurred by radius (blur.h's radius), is laid over each colour channel by
// soft light ((1 - 2m) c^2 + 2 m c on 0-1) or, when mode is nonzero, by
// overlay. Alpha is kept. radius 0.1-1000 (clamped; NaN refused); options
// reserved, 0.
bool contrastMask(const ImageView &image, int32_t mode, double radius, int32_t options);

}  // namespace mur::effects
