// Writing a work buffer's result into the current layer within the selection
// mask and the paper texture, alpha lock respected.
#pragma once

#include <cstdint>

namespace mur {

// A document-sized packed RGBA32 buffer over the current layer from (0, 0).
// A current layer larger than the document takes only the document's part:
// the buffer holds no more.
void commitRGBA32ToCurrentLayer(const uint8_t *rgba32);
// Blends a document-sized packed RGBA32 buffer into the current layer by a
// blend mode (0-41; others blend nothing) at an opacity of 0-255, alpha lock
// respected, over the part the layer and the document share. False when the
// temporary 16-bit copy cannot be had (nothing is blended then).
bool mergeRGBA32IntoCurrentLayer(const uint8_t *rgba32, int32_t mode, uint32_t opacity);
// Refills a document-sized packed RGBA32 buffer from the current layer over
// the part they share; the rest keeps its bytes.
void refillRGBA32FromCurrentLayer(uint8_t *rgba32);
// A document-sized packed RGB24 buffer over the current layer's colour.
void commitRGB24ToCurrentLayer(const uint8_t *rgb24);

}  // namespace mur
