/*
 * Creates, selects and configures layer slots while keeping the undo store, the texture plane and
 * topSlot in step with them. createLayer spends undo steps when memory runs short; setLayer moves
 * the current pointer and renews the undo back buffer. createLayer does not raise topSlot itself;
 * setLayerOptions recounts it.
 */
#include "document/layer_ops.h"

#include <cstring>

#include "brush/texture.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/layers.h"
#include "history/undo.h"

namespace mur {
namespace {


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

int32_t createLayer(int32_t slot, int32_t width, int32_t height) {
  if (!isSlotNumber(slot) || width < 0 || height < 0) return 0;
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
    // Values are 16-bit, so the bytes are twice the count: 1000 x 1000 asks for 4,000,000 values,
    // about 7812 KB. Each failed try gives up undo history, until no step is left or reduceUndo
    // returns 0.
    const int32_t sizeKB = int32_t(values * 2 / 1024);
    while (!s.pixels.tryAllocate(values)) {
      if (!undoHoldsAnyStep() || reduceUndo(sizeKB) == 0) return 0;
    }
  }
  if (values) std::memset(s.px(), slot == 1 ? 0xFF : 0x00, values * 2);
  return 1;
}

void setLayer(int32_t slot) {
  auto &e = engine();
  if (!isSlotNumber(slot) || !e.layers.slots[slot].hasPixels()) return;
  LayerSlot &s = e.layers.slots[slot];
  // The plane is dropped before the layer being left may build its own; the other order would
  // delete the new one.
  if (s.mode == kModeTexturize3 && e.texture.plane) deleteTexture();
  if (slot != e.layers.currentNumber) {
    const LayerSlot &old = e.layers.slots[e.layers.currentNumber];
    if (old.hasPixels() && old.visible && old.mode == kModeTexturize3) createTexture(e.layers.currentNumber);
  }
  e.layers.currentNumber = slot;
  e.layers.current = &s;
  saveUndoBackBuffer(slot);
}

void setLayerOptions(int32_t slot, int32_t visible, int32_t alphaLocked, int32_t opacityPercent,
                     const char *modeName) {
  auto &e = engine();
  if (!isSlotNumber(slot)) return;
  LayerSlot &s = e.layers.slots[slot];
  // Tests the old mode, so it has to come before the new one is stored.
  if (s.mode == kModeTexturize3 && e.texture.plane) deleteTexture();
  s.visible = uint8_t(visible);
  s.alphaLocked = uint8_t(alphaLocked);
  s.opacity = opacityFromPercent(opacityPercent);
  storeModeName(s.modeName, modeName);
  s.mode = resolveBlendMode(modeName);
  recomputeTopSlot();
  if (!isCurrent(slot) && s.visible && s.mode == kModeTexturize3) createTexture(slot);
}

}  // namespace mur
