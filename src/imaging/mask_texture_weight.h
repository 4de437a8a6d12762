// Weighting of RGBA32 alpha by the selection and the paper texture.
#pragma once

#include <cstdint>

namespace mur {
// Each pixel of a width x height buffer (rows of width pixels, document
// position = buffer position) gets alpha * coverage / 65535.
void adjustRGBA32ByMaskAndTexture(uint8_t *rgba32, int32_t width, int32_t height);
}  // namespace mur
