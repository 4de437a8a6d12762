// Premultiplying colour by alpha before a neighbourhood operation (blur,
// resize, warp) and dividing it out afterwards, so the colour of transparent
// pixels does not bleed into visible ones. Buffers are packed, rows of width
// pixels; sizes of 0 or less, or buffers beyond 2^31 bytes, are left alone.
#pragma once

#include <cstdint>

namespace mur {

// 8-bit: pixels of alpha 0 or 255 are left alone; the others get
// trunc(alpha/255 x (c + 1)) before and min(255, trunc(c / (alpha/255)))
// after.
void preFilterRGBA32(uint8_t *rgba32, int32_t width, int32_t height);
void postFilterRGBA32(uint8_t *rgba32, int32_t width, int32_t height);

// Un-premultiplies a document-sized buffer for alpha compositing: every pixel
// of alpha other than 0 as in postFilterRGBA32. Nothing for a flag of 0.
void unpremultiplyDocumentRGBA32(int32_t flag, uint8_t *rgba32);

// 16-bit: every pixel of alpha other than 0 gets trunc(alpha/65535 x c)
// before and min(65535, trunc(c / (alpha/65535))) after.
void preFilterRGBA64(uint16_t *rgba64, int32_t width, int32_t height);
void postFilterRGBA64(uint16_t *rgba64, int32_t width, int32_t height);

}  // namespace mur
