// The one process-wide record of the engine: every export reads and writes it.
#pragma once

#include <cstdint>

#include "core/alloc.h"
#include "core/brush_state.h"
#include "core/font_record.h"
#include "core/image_brush_state.h"
#include "core/layer_slot.h"
#include "core/progress.h"
#include "core/random_table.h"
#include "core/spline_state.h"
#include "core/tablet_state.h"

namespace mur {

constexpr int kMaxDocumentSide = 10000;
constexpr int kGritTileCount = 20;
constexpr int kUndoRecordCount = 500;
constexpr int kRandomTableLength = 1000000;

struct DocumentState {
  void *hostWindow = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // 4 * width, in 16-bit values
  int32_t maxBrushSize = 0;
  int32_t brushStride = 0;  // 4 * maxBrushSize, in 16-bit values
  int32_t reserved = 0;

  size_t pixelCount() const { return size_t(width) * size_t(height); }
  bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct ViewState {
  int32_t magnification = 0;
  float reduction = 0.0f;
  int32_t offsetX = 0, offsetY = 0;
  int32_t viewWidth = 0, viewHeight = 0;
  bool tracing = false;
  bool maskDisplay = false;
};

struct LayerStore {
  LayerSlot slots[kLayerSlotCount];
  int32_t currentNumber = 0;
  LayerSlot *current = nullptr;  // none until the first MUR_SetLayer
  LayerSlot *trace = nullptr;    // always slots[0] once a document exists
  int32_t topSlot = 0;
  uint16_t alphaLayerOpacity = 65535;
  LayerSlot paint;  // the stroke buffer; same shape as a slot, not in the table
};

struct MaskState {
  Buffer<uint16_t> plane;  // 65535 = selected, 0 = masked
  bool enabled = false;
  int32_t colour1[3] = {0, 0, 0};  // overlay colours, component * 256
  int32_t colour2[3] = {0, 0, 0};
  int32_t fullStrength = 0;  // 0: the overlay is shown at half strength
};

// The brush engine: its brush-sized buffers and its settings.
struct BrushState {
  Buffer<uint8_t> grit[kGritTileCount];
  Buffer<uint16_t> shape;       // maxBrush^2 16-bit values
  Buffer<uint16_t> blend;       // maxBrush^2 RGBA64 pixels
  BrushSettings settings;
  ShapeProfile profile;
  ShapeSourceCache shapeSource;
  GritState gritState;
};

struct TextureState {
  Buffer<uint8_t> plane;  // document-sized bytes, absent unless a texture layer made it
};

struct UndoRecord {
  Buffer<uint16_t> pixels;  // packed RGBA64 of the rectangle
  Buffer<uint16_t> mask;    // packed mask values of the rectangle
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  int32_t layer = 0;
  // The last undo or redo over this record was passed over (its layer had
  // gone): its copies still face that way, so the opposite move skips too.
  bool passedOver = false;
  bool holdsData() const { return bool(pixels) || bool(mask); }
};

struct UndoState {
  Buffer<uint16_t> backPixels;  // the current layer as of the last recorded step
  Buffer<uint16_t> backMask;
  UndoRecord records[kUndoRecordCount];
  int32_t levels = 0;
  int32_t redoCount = 0;
  bool paused = false;
  int32_t budgetKB = 0;
  bool automaticBudget = false;
  int32_t memoryInUseKB = 0;
  Rect changed;  // inclusive
};

struct RandomState {
  uint32_t state = 0;
  int32_t seed = 0;  // the brush settings' random seed, re-seeded by tool set-up
  RandomByteTable placement;  // modulus 255: where grit grains go
  RandomByteTable value;      // modulus 254: their values
};

struct WorkBuffers {
  Buffer<uint8_t> source32, dest32, source24, dest24;
};

// The staging image that file reads, the clipboard and screen capture fill:
// RGBA32, rows packed, top row first. Independent of the document.
struct StagingImage {
  Buffer<uint8_t> pixels;
  int32_t width = 0, height = 0;  // kept when the pixels are freed
};

struct EngineState {
  DocumentState doc;
  ViewState view;
  LayerStore layers;
  MaskState mask;
  BrushState brush;
  TextureState texture;
  UndoState undo;
  RandomState random;
  WorkBuffers work;
  StagingImage staging;
  ImageBrushState imageBrush;
  TabletState tablet;
  SplineState spline;
  FontRecord font{};
  ProgressState progress;
  char lastError[512] = {};
  bool displayChanged = false;
};

extern EngineState g_engine;
inline EngineState &engine() { return g_engine; }

// The current layer when it has pixels, else null.
inline LayerSlot *currentLayer() {
  LayerSlot *c = g_engine.layers.current;
  return (c && c->hasPixels()) ? c : nullptr;
}

// The slot when the number is 0-63 and it has pixels, else null.
inline LayerSlot *slotWithPixels(int32_t slot) {
  if (!isSlotNumber(slot)) return nullptr;
  LayerSlot &s = g_engine.layers.slots[slot];
  return s.hasPixels() ? &s : nullptr;
}

// Document-sized layers (as the host creates them) are what the whole-document
// operations rely on; a layer left at an old size by a re-size is refused by them.
inline bool isDocumentSized(const LayerSlot &s) {
  return s.hasPixels() && s.width == g_engine.doc.width && s.height == g_engine.doc.height;
}

inline LayerSlot *documentSizedSlot(int32_t slot) {
  LayerSlot *s = slotWithPixels(slot);
  return (s && isDocumentSized(*s)) ? s : nullptr;
}

}  // namespace mur
