// Weighting of RGBA32 alpha by the selection and the paper texture, so that
// a result committed afterwards only shows where editing is allowed.
#pragma once

#include <cstdint>

namespace mur {

// Each pixel of a width x height buffer (rows of width pixels, document
// position = buffer position) gets alpha * coverage / 65535. Pixels beyond
// the document are not weighed.
void adjustRGBA32ByMaskAndTexture(uint8_t *rgba32, int32_t width, int32_t height);

// The same for a width x height buffer covering the document rectangle that
// starts at (x, y); only its part inside the document is weighed.
void adjustRGBA32RectByMaskAndTexture(uint8_t *rgba32, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace mur
