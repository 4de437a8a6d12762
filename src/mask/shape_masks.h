// Rectangles and ellipses added to the mask plane. The shape goes through a
// grey image of the plane, so the whole plane makes the 8-bit round trip:
// values keep only their high byte (0xFFFF stays 0xFFFF), and the shape's
// inside takes the value of grey trunc(P x 2.559).
#pragma once

#include <cstdint>

namespace mur {

// Corners in any order; strength in percent.
// The ellipse fits the box with radii (larger - smaller) / 2, at least 2.
void maskEllipse(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t strength);
// Both corners' rows and columns included.
void maskRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t strength);

}  // namespace mur
