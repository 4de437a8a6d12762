// Gradient fills of RGBA32 images through up to four colour stops. A stop's
// four bytes (red, green, blue, alpha) are written as they are: a caller
// that keeps transparency in the fourth byte reads it back there.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

struct GradientStop {
  uint8_t rgba[4];
  int32_t position;  // 0-100 along the gradient, in ascending order
};

// Every pixel of the image gets the colour at its place along the axis from
// (x0, y0) (position 0) to (x1, y1) (position 100): its projection onto the
// axis, in pixel coordinates. Between two stops the bytes are interpolated
// linearly and rounded to nearest; before the first stop and past the last
// the end colours hold. A zero-length axis gives the first stop everywhere.
// False for a view that is not RGBA32 or a stop count outside 1-4.
bool gradientLinear(const ImageView &image, double x0, double y0, double x1, double y1, const GradientStop *stops,
                    int32_t count);
// The same by distance from the centre, position 100 at the radius; a
// radius of 0 gives the first stop everywhere.
bool gradientRadial(const ImageView &image, double cx, double cy, double radius, const GradientStop *stops,
                    int32_t count);

}  // namespace mur
