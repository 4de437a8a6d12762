/*
 * Packs a layer slot into one deflate stream and back, through a temporary RGBA32 image whose rows
 * have no padding. The stream holds pixels only, no dimensions, so both directions work out the
 * byte count from the slot itself.
 */
#include "document/compressed_layer.h"

#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "outside/deflate.h"

namespace mur {

int32_t getRGBA32LayerCompressed(uint8_t *dst, int32_t capacity, int32_t slot, int32_t setting) {
  // Saving demands a document-sized slot, whereas loading accepts any slot that has pixels.
  const LayerSlot *s = documentSizedSlot(slot);
  if (!s || !dst || capacity <= 0) return 0;
  const size_t rowBytes = size_t(s->width) * 4;
  Buffer<uint8_t> rgba32;
  rgba32.allocate(rowBytes * size_t(s->height));
  getLayer(*s, HostFormat::RGBA32, rgba32.data(), int32_t(rowBytes));
  return int32_t(deflateBuffer(rgba32.data(), rowBytes * size_t(s->height), dst, size_t(capacity), setting));
}

void loadRGBA32LayerCompressed(const uint8_t *src, int32_t length, int32_t slot) {
  LayerSlot *s = slotWithPixels(slot);
  if (!s || !src || length <= 0) return;
  const size_t rowBytes = size_t(s->width) * 4;
  const size_t size = rowBytes * size_t(s->height);
  // Stops here so that an empty image never reaches the inflate step.
  if (size == 0) return;
  Buffer<uint8_t> rgba32;
  if (!rgba32.tryAllocate(size)) return;
  // A short image would load stale bytes as pixels: all or nothing.
  if (inflateBuffer(src, size_t(length), rgba32.data(), size) != size) return;
  loadRGBA32(*s, rgba32.data(), int32_t(rowBytes), 0, 0, s->width, s->height, false);
}

}  // namespace mur
