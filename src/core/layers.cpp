#include "core/layers.h"

#include <cstring>
#include <utility>

#include "brush/texture.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "history/undo.h"

namespace mur {
namespace {

bool validSlot(int32_t slot) { return slot >= 0 && slot < kLayerSlotCount; }

void recomputeTopSlot() {
  auto &l = engine().layers;
  l.topSlot = 1;
  for (int32_t s = kLayerSlotCount - 1; s >= 1; --s)
    if (l.slots[s].hasPixels()) {
      l.topSlot = s;
      return;
    }
}

bool isCurrent(int32_t slot) { return engine().layers.current == &engine().layers.slots[slot]; }

}  // namespace

uint16_t opacityFromPercent(int32_t percent) { return uint16_t(int64_t(double(percent) * 2.56)); }

void storeModeName(char (&dst)[50], const char *name) {
  std::memset(dst, 0, sizeof dst);
  if (name && strnlen(name, sizeof dst) < sizeof dst) std::strcpy(dst, name);
}

int32_t createLayer(int32_t slot, int32_t width, int32_t height) {
  if (!validSlot(slot) || width < 0 || height < 0) return 0;
  LayerSlot &s = engine().layers.slots[slot];
  if (s.hasPixels() && (s.width != width || s.height != height)) s.pixels.release();
  s.width = width;
  s.height = height;
  s.stride = int32_t(uint32_t(width) * 4u);  // a refused oversized request may wrap, as 32-bit arithmetic does
  // Larger than any document: refused like a failed allocation, never overcommitted.
  if (width > kMaxDocumentSide || height > kMaxDocumentSide) {
    s.pixels.release();
    return 0;
  }
  const size_t values = size_t(width) * size_t(height) * 4;
  if (!s.hasPixels()) {
    const int32_t sizeKB = int32_t(values * 2 / 1024);
    while (!s.pixels.tryAllocate(values)) {
      if (!undoHoldsAnyStep() || reduceUndo(sizeKB) == 0) return 0;
    }
  }
  if (values) std::memset(s.px(), slot == 1 ? 0xFF : 0x00, values * 2);
  return 1;
}

void deleteLayer(int32_t slot) {
  if (!validSlot(slot)) return;
  engine().layers.slots[slot].pixels.release();
}

void setLayer(int32_t slot) {
  auto &e = engine();
  if (!validSlot(slot) || !e.layers.slots[slot].hasPixels()) return;
  LayerSlot &s = e.layers.slots[slot];
  if (s.mode == kModeTexturize3 && e.texture.plane) deleteTexture();
  if (slot != e.layers.currentNumber) {
    const LayerSlot &old = e.layers.slots[e.layers.currentNumber];
    if (old.hasPixels() && old.visible && old.mode == kModeTexturize3) createTexture(e.layers.currentNumber);
  }
  e.layers.currentNumber = slot;
  e.layers.current = &s;
  saveUndoBackBuffer(slot);
}

int32_t layerCount() {
  int32_t n = 0;
  for (const auto &s : engine().layers.slots) n += s.hasPixels() ? 1 : 0;
  return n;
}

void setLayerOptions(int32_t slot, int32_t visible, int32_t alphaLocked, int32_t opacityPercent,
                     const char *modeName) {
  auto &e = engine();
  if (!validSlot(slot)) return;
  LayerSlot &s = e.layers.slots[slot];
  if (s.mode == kModeTexturize3 && e.texture.plane) deleteTexture();
  s.visible = uint8_t(visible);
  s.alphaLocked = uint8_t(alphaLocked);
  s.opacity = opacityFromPercent(opacityPercent);
  storeModeName(s.modeName, modeName);
  s.mode = resolveBlendMode(modeName);
  recomputeTopSlot();
  if (!isCurrent(slot) && s.visible && s.mode == kModeTexturize3) createTexture(slot);
}

void swapLayers(int32_t a, int32_t b) {
  if (!validSlot(a) || !validSlot(b) || a == b) return;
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
  int32_t l = d.width, t = d.height, r = 0, b = 0;
  for (int32_t y = 0; y < d.height; ++y) {
    const uint16_t *p = s->px() + size_t(y) * d.stride;
    for (int32_t x = 0; x < d.width; ++x)
      if (p[4 * x + 3] != 0) {
        if (x < l) l = x;
        if (y < t) t = y;
        if (x > r) r = x;
        if (y > b) b = y;
      }
  }
  *left = l;
  *top = t;
  *right = r;
  *bottom = b;
}

void setAlphaLayerOpacity(int32_t opacityPercent) {
  engine().layers.alphaLayerOpacity = uint16_t(int64_t(double(opacityPercent) * 0.01 * 65535.0));
}

}  // namespace mur
