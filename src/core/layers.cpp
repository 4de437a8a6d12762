/*
 * Works on the layer table as a whole: slots are emptied, counted, swapped and copied to or from
 * packed RGBA64 buffers. The copying and measuring functions fetch slots through
 * documentSizedSlot, so an empty slot, a bad number or a layer of another size makes them return
 * with nothing written.
 */
#include "core/layers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/engine_state.h"
#include "core/parallel.h"

namespace mur {

// 33 percent gives 84.48, stored as 84.
uint16_t opacityFromPercent(int32_t percent) { return uint16_t(int64_t(double(percent) * 2.56)); }

void storeModeName(char (&dst)[50], const char *name) {
  std::memset(dst, 0, sizeof dst);
  if (name && strnlen(name, sizeof dst) < sizeof dst) std::strcpy(dst, name);
}

void deleteLayer(int32_t slot) {
  if (!isSlotNumber(slot)) return;
  // Only the pixels go; the slot's size, mode and opacity stay behind, so test hasPixels() before
  // using them.
  engine().layers.slots[slot].pixels.release();
}

int32_t layerCount() {
  int32_t n = 0;
  for (const auto &s : engine().layers.slots) n += s.hasPixels() ? 1 : 0;
  return n;
}

void swapLayers(int32_t a, int32_t b) {
  if (!isSlotNumber(a) || !isSlotNumber(b) || a == b) return;
  // Whole records change places, so a pointer into the table then sees the other layer.
  std::swap(engine().layers.slots[a], engine().layers.slots[b]);
}

void getLayerData(void *dst, int32_t slot) {
  const LayerSlot *s = documentSizedSlot(slot);
  if (!dst || !s) return;
  std::memcpy(dst, s->px(), engine().doc.pixelCount() * 8);
}

void setLayerData(const void *src, int32_t slot) {
  LayerSlot *s = documentSizedSlot(slot);
  if (!src || !s) return;
  std::memcpy(s->px(), src, engine().doc.pixelCount() * 8);
}

void copyLayerData(int32_t src, int32_t dst) {
  const LayerSlot *from = documentSizedSlot(src);
  LayerSlot *to = documentSizedSlot(dst);
  if (!from || !to || from == to) return;
  std::memcpy(to->px(), from->px(), engine().doc.pixelCount() * 8);
}

void findDataExtents(int32_t slot, int32_t *left, int32_t *top, int32_t *right, int32_t *bottom) {
  const LayerSlot *s = documentSizedSlot(slot);
  if (!s || !left || !top || !right || !bottom) return;
  const auto &d = engine().doc;
  // Starting inverted lets the first pixel found set all four edges. A layer without alpha returns
  // this value, with left beyond right; otherwise right and bottom are inclusive.
  const Rect none{d.width, d.height, 0, 0};
  // Each band's extents of the pixels with alpha, combined band by band.
  const Rect r = parallel::reduceRows(
      d.height, d.width, none,
      [&](int64_t first, int64_t last) {
        Rect e = none;
        for (int64_t y = first; y < last; ++y) {
          const uint16_t *p = s->px() + size_t(y) * d.stride;
          for (int32_t x = 0; x < d.width; ++x)
            if (p[4 * x + 3] != 0) {
              e.left = std::min(e.left, x), e.right = std::max(e.right, x);
              e.top = std::min(e.top, int32_t(y)), e.bottom = std::max(e.bottom, int32_t(y));
            }
        }
        return e;
      },
      [](Rect a, Rect b) {
        return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
      });
  *left = r.left;
  *top = r.top;
  *right = r.right;
  *bottom = r.bottom;
}

void setAlphaLayerOpacity(int32_t opacityPercent) {
  // 50 percent gives 32767.5, stored as 32767.
  engine().layers.alphaLayerOpacity = uint16_t(int64_t(double(opacityPercent) * 0.01 * 65535.0));
}

}  // namespace mur
