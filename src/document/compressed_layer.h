// Whole layers as a deflate-compressed packed RGBA32 image (width x height x
// 4 bytes, high bytes only), made and read by the imaging library's deflate.
#pragma once

#include <cstdint>

namespace mur {

// The document-sized slot as RGBA32, compressed into at most capacity bytes;
// the compressed length, 0 for an empty, unknown or differently sized slot
// or when it does not fit. A refused temporary buffer throws.
int32_t getRGBA32LayerCompressed(uint8_t *dst, int32_t capacity, int32_t slot, int32_t setting);

// Inflates the stream into an RGBA32 image of the slot's own size and loads
// it at (0, 0) unmasked. Only a stream that inflates to exactly that size is
// loaded; anything else, or no temporary buffer, leaves the slot as it was.
void loadRGBA32LayerCompressed(const uint8_t *src, int32_t length, int32_t slot);

}  // namespace mur
