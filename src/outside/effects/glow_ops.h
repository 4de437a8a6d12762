// The imaging library's glows on RGBA images (4 channels), in place. The
// shape is the pixels of alpha 128 or more; the glow's strength at a
// distance d (Euclidean, in pixels) from the shape's edge is opacity x 1 up
// to `spread` pixels, then falls linearly to 0 at `size` pixels. size 0-the
// larger side (0 changes nothing), spread 0-size, opacity 0-1 (clamped, NaN
// refused), colour = red + green x 256 + blue x 65536 (higher bits
// refused); options: reserved, 0. False, with the image untouched, for bad
// arguments or a failed allocation.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// Outside the shape: the image laid over a glow of the colour whose alpha is
// 255 x strength (straight alpha, rounded), so the glow shows through
// transparency and never covers the shape.
bool outerGlow(const ImageView &image, int32_t size, double opacity, uint32_t colour, int32_t spread,
               int32_t options);

// Inside the shape, measured from its edge (the image border is no edge):
// colour moved towards the glow colour by the strength; alpha kept.
bool innerGlow(const ImageView &image, int32_t size, double opacity, uint32_t colour, int32_t spread,
               int32_t options);

}  // namespace mur::effects
