// Blending one RGBA64 image into another by a blend mode: the routine every
// merge is built on, the layer-mask lookup and the merge of an RGBA32 buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/layer_slot.h"

namespace mur {

struct BlendJob {
  const uint16_t *src = nullptr;
  int32_t srcX = 0, srcY = 0;
  int32_t width = 0, height = 0;
  size_t srcStride = 0;             // in 16-bit values
  const uint16_t *mask = nullptr;   // read at the source's coordinates and stride
  int32_t maskMode = 0;             // the mask acts only when this is "Layer Mask"
  uint16_t *dst = nullptr;
  int32_t dstX = 0, dstY = 0;
  size_t dstStride = 0;             // in 16-bit values
  int32_t mode = 0;
  uint32_t opacity = 256;           // 0-256; 255 and above is full strength
  bool alphaLock = false;
  bool sameMode = false;
};

// Blends the width x height rectangle of the source at (srcX, srcY) into the
// destination at (dstX, dstY). No clipping: both rectangles must lie inside
// their images. A mode outside 0-41 blends nothing.
void blendRect(const BlendJob &job);

// The layer mask of a slot: the first visible slot with pixels above it, up to
// the top slot, when its mode is "Layer Mask"; otherwise none.
const LayerSlot *findLayerMaskAbove(int32_t slot);

// Expands a packed document-sized RGBA32 buffer and blends the whole document
// into document-sized layer pixels (no layer mask). False, and nothing done,
// when the temporary RGBA64 image cannot be allocated.
bool mergeRGBA32IntoLayer(const uint8_t *rgba32, uint16_t *layerPixels, int32_t mode, int32_t layerMaskMode,
                          uint32_t opacity, bool alphaLock);
// The same into a layer of any size: only the part the document and the
// layer share, from their top-left corners, is blended.
bool mergeRGBA32IntoSlot(const uint8_t *rgba32, LayerSlot &layer, int32_t mode, uint32_t opacity, bool alphaLock);

}  // namespace mur
