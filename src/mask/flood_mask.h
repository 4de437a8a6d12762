// Painting through a flood-mask array (a byte a document pixel, 1 = picked).
#pragma once

#include <cstdint>

namespace mur {

// Every pixel of a document-sized RGBA32 image whose flag byte is 1 becomes
// the bytes (r, g, b, a), each the low 8 bits of its value; the others stay.
void colourRGBA32FromFloodMask(uint8_t *rgba32, const uint8_t *flood, int32_t r, int32_t g, int32_t b, int32_t a);

// Every flagged pixel becomes fully transparent; its colour stays.
void clearAlphaFromFloodMask(uint8_t *rgba32, const uint8_t *flood);

}  // namespace mur
