// One layer record: a slot of the layer table, or the paint layer.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur {

constexpr int kLayerSlotCount = 64;
constexpr int kModeNameSize = 50;

inline bool isSlotNumber(int32_t slot) { return slot >= 0 && slot < kLayerSlotCount; }

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct LayerSlot {
  Buffer<uint16_t> pixels;  // RGBA64, row after row; empty slot when absent
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // 4 * width, in 16-bit values
  uint8_t visible = 0;
  uint8_t alphaLocked = 0;
  uint16_t opacity = 0;  // 0-256
  char modeName[kModeNameSize] = {};
  int32_t mode = 0;
  Rect rect;  // right and bottom exclusive (paint layer)

  bool hasPixels() const { return bool(pixels); }
  uint16_t *px() { return pixels.data(); }
  const uint16_t *px() const { return pixels.data(); }
};

}  // namespace mur
