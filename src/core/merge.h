// Merging layers into layers and host buffers, flattening the picture, and
// merging the stroke into a layer. Host buffers are packed RGBA64.
#pragma once

#include <cstdint>

namespace mur {

void mergeLayer(int32_t srcSlot, int32_t dstSlot);
void mergeLayerIntoRect(int32_t slot, uint16_t *buffer, int32_t x, int32_t y, int32_t width, int32_t height);
void mergeLayerInto(int32_t slot, uint16_t *buffer);
void mergeRect(uint16_t *buffer, int32_t x, int32_t y, int32_t width, int32_t height);
void merge(uint16_t *buffer);
// Blends the paint layer's touched rectangle into the slot with the paint
// layer's mode and opacity; the paint layer is left as it is.
void blendPaintLayerInto(int32_t slot);
// The flattened colour at (x, y) as (A << 24) | (R << 16) | (G << 8) | B;
// 0xFFFFFF outside the document. Throws std::bad_alloc when the one-pixel
// buffer cannot be had.
int32_t colorAtMerged(int32_t x, int32_t y);

}  // namespace mur
