// RGB24 to 8-bit grey, the same weights as the RGBA32 conversion:
// (77 red + 150 green + 29 blue) >> 8, so white stays 255.
#pragma once

#include <cstdint>

namespace mur {

void greyFromRGB24(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, uint8_t *dst,
                   int32_t dstRow);

}  // namespace mur
