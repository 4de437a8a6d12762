// Writing a work buffer's result into the current layer within the selection
// mask and the paper texture, alpha lock respected.
#pragma once

#include <cstdint>

namespace mur {

// A document-sized packed RGBA32 buffer over the current layer from (0, 0).
// A current layer larger than the document takes only the document's part:
// the buffer holds no more.
void commitRGBA32ToCurrentLayer(const uint8_t *rgba32);
// A document-sized packed RGB24 buffer over the current layer's colour.
void commitRGB24ToCurrentLayer(const uint8_t *rgb24);

}  // namespace mur
