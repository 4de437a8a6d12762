// The imaging library's filled shapes on 8-bit images, used by the mask
// shapes: an ellipse and a rectangle in one opaque colour (packed as in
// flood_fill.h; the first bytesPerPixel bytes of it are written). Shapes may
// lie partly or wholly off the image and are clipped to it; coordinates are
// 64-bit so that no host value wraps.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// Radii above this are refused (the exact inside test needs 128 bits).
constexpr int64_t kMaxShapeRadius = int64_t(1) << 31;

// Every pixel (x, y) with (x - cx)^2 ry^2 + (y - cy)^2 rx^2 <= rx^2 ry^2,
// |x - cx| <= rx and |y - cy| <= ry (which matter only for a flat ellipse),
// so the ellipse spans cx - rx to cx + rx. False for an
// invalid image or a radius outside 0 to kMaxShapeRadius.
bool fillEllipseOnImage(const ImageView &image, uint32_t colour, int64_t cx, int64_t cy, int64_t rx, int64_t ry);

// Columns left to right and rows top to bottom, both inclusive; an empty
// rectangle (right < left or bottom < top) draws nothing. False for an
// invalid image.
bool fillRectOnImage(const ImageView &image, uint32_t colour, int64_t left, int64_t top, int64_t right,
                     int64_t bottom);

}  // namespace mur
