/*
 * Reduces a layer's pixels to one grey byte each and keeps them in the engine-wide texture plane,
 * whose block later calls reuse.
 */
#include "brush/texture.h"

#include "core/engine_state.h"
#include "core/last_error.h"

namespace mur {

void createTexture(int32_t slot) {
  auto &e = engine();
  const LayerSlot *s = documentSizedSlot(slot);
  if (!s) return;
  if (!e.texture.plane && !e.texture.plane.tryAllocate(e.doc.pixelCount())) {
    setLastError("CreateTexture Excpt");
    return;
  }
  uint8_t *t = e.texture.plane.data();
  const int32_t w = e.doc.width, h = e.doc.height, stride = e.doc.stride;
  for (int32_t y = 0; y < h; ++y) {
    const uint16_t *p = s->px() + size_t(y) * stride;
    for (int32_t x = 0; x < w; ++x, p += 4) {
      // The channel average loses its low byte and is held within 4-250: an average of 65280 gives
      // 255, stored as 250.
      uint32_t v = ((uint32_t(p[0]) + p[1] + p[2]) / 3) >> 8;
      t[size_t(y) * w + x] = uint8_t(v < 4 ? 4 : v > 250 ? 250 : v);
    }
  }
}

void deleteTexture() noexcept { engine().texture.plane.release(); }

}  // namespace mur
