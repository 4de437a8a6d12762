// Whole-image alpha operations hosts use around strokes and layer transfers.
//
// Slot operations walk the slot's own size and do nothing for a slot number
// outside 0-63 or an empty slot. Document-sized RGBA32 buffers are walked at
// the document size with rows of 4 * width bytes; sized buffers with rows of
// 4 * width bytes. Null buffers and sizes of 0 or less do nothing.
#pragma once

#include <cstdint>

namespace mur {

// alpha = 65535 - alpha.
void invertAlpha(int32_t slot) noexcept;
// alpha = 255 - alpha over a document-sized RGBA32 buffer.
void invertAlphaRGBA32(uint8_t *rgba32) noexcept;
// Every alpha to the low 16 bits of the value; colour unchanged.
void setLayerAlpha(int32_t slot, int32_t alpha) noexcept;
// Bakes the opacity into the pixels: alpha = (alpha * opacity) >> 8, at most
// 65535; the opacity becomes 256.
void normalizeLayerAlpha(int32_t slot) noexcept;
// Pixels of the current layer with alpha below 256 take the colour (8-bit
// values * 257) at alpha 0. Nothing unless the current layer is of the
// document's size.
void setColorAlpha(int32_t red, int32_t green, int32_t blue) noexcept;
// Pixels of alpha 0 take the colour bytes (low 8 bits of each value).
void setColorAlphaRGBABuf(uint8_t *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                          int32_t blue) noexcept;
// Every pixel takes the colour bytes (low 8 bits); alpha unchanged.
void setColorRGBABuf(uint8_t *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                     int32_t blue) noexcept;
// Pixels of a document-sized RGBA32 buffer whose colour bytes equal the
// values get alpha 0; a value outside 0-255 matches nothing.
void setAlphaFromRGBAImageColor(uint8_t *rgba32, int32_t red, int32_t green, int32_t blue) noexcept;

}  // namespace mur
