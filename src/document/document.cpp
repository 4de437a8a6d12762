#include "document/document.h"

#include "brush/texture.h"
#include "core/engine_state.h"
#include "core/layers.h"
#include "core/random.h"
#include "history/undo.h"

namespace mur {
namespace {

// No brush is larger than kBrushSizeLimit, so a larger maximum would only
// make the brush-sized planes huge (a hostile size asks for gigabytes).
void storeBrushGeometry(int32_t maxBrushSize, int32_t reserved) {
  auto &d = engine().doc;
  maxBrushSize = maxBrushSize < 0 ? 0 : maxBrushSize > kBrushSizeLimit ? kBrushSizeLimit : maxBrushSize;
  d.stride = 4 * d.width;
  d.maxBrushSize = maxBrushSize;
  d.brushStride = 4 * maxBrushSize;
  d.reserved = reserved;
}

void resetView() {
  auto &v = engine().view;
  v.magnification = 1;
  v.reduction = 1.0f;
  v.offsetX = v.offsetY = 0;
}

size_t brushArea() {
  const int64_t b = engine().doc.maxBrushSize > 0 ? engine().doc.maxBrushSize : 0;
  return size_t(b * b);
}

// Steps shared by creation and re-size; a failed allocation throws and
// stops at that step, leaving what was allocated so far.
void allocateBrushBuffers() {
  auto &br = engine().brush;
  const int64_t side = int64_t(engine().doc.maxBrushSize > 0 ? engine().doc.maxBrushSize : 0) + 25;
  for (auto &tile : br.grit) tile.allocate(size_t(side * side));
  br.shape.allocate(brushArea());
  br.blend.allocate(brushArea() * 4);
  br.blend.zero();  // pickups and dabs never see the memory of an earlier owner
}

void allocateMaskPlane() {
  auto &e = engine();
  e.mask.plane.allocate(e.doc.pixelCount());
  e.mask.plane.fill(0xFFFF);
}

void allocateUndoBackBuffer() {
  auto &e = engine();
  e.undo.backPixels.allocate(e.doc.pixelCount() * 4);
  e.undo.backPixels.zero();  // the under-layer reads as transparent until a layer is selected
  e.undo.backMask.allocate(e.doc.pixelCount());
}

void makeRandomTables() {
  auto &r = engine().random;
  makeRandomByteTable(r.placement, 255, kRandomTableLength);
  makeRandomByteTable(r.value, 254, kRandomTableLength);
}

void releaseWorkBuffers() {
  auto &w = engine().work;
  w.source32.release();
  w.dest32.release();
  w.source24.release();
  w.dest24.release();
}

// Mask, texture, undo back buffer and records, in the order both re-size and
// deletion release them.
void releaseMaskTextureUndo() {
  auto &e = engine();
  e.mask.plane.release();
  deleteTexture();
  e.undo.backPixels.release();
  e.undo.backMask.release();
  releaseUndoRecords();
  clearUndo();
  e.undo.memoryInUseKB = 0;
}

void releaseBrushAndPaint() {
  auto &e = engine();
  e.brush.blend.release();
  e.layers.paint.pixels.release();
  e.brush.shape.release();
  e.brush.shapeSource.image.release();
  e.brush.shapeSource.width = e.brush.shapeSource.height = 0;
  for (auto &tile : e.brush.grit) tile.release();
}

// The planes of an earlier document that creation keeps: at a size other than
// the new document's they would be read and written out of bounds.
void releaseStaleDocumentPlanes() {
  auto &e = engine();
  if (e.texture.plane && e.texture.plane.size() != e.doc.pixelCount()) e.texture.plane.release();
  if (e.layers.paint.hasPixels() && !isDocumentSized(e.layers.paint)) e.layers.paint.pixels.release();
}

}  // namespace

int32_t clampDocumentSide(int32_t side) { return (side < 0 || side > kMaxDocumentSide) ? 100 : side; }

void createImage(void *hostWindow, int32_t width, int32_t height, int32_t maxBrushSize, int32_t reserved) {
  auto &e = engine();
  e.doc.hostWindow = hostWindow;
  e.doc.width = clampDocumentSide(width);
  e.doc.height = clampDocumentSide(height);
  storeBrushGeometry(maxBrushSize, reserved);
  resetView();
  releaseStaleDocumentPlanes();
  for (auto &slot : e.layers.slots) slot.pixels.release();
  e.layers.current = nullptr;
  allocateBrushBuffers();
  allocateMaskPlane();
  e.mask.enabled = true;
  e.view.tracing = false;
  e.layers.trace = &e.layers.slots[0];
  allocateUndoBackBuffer();
  clearUndo();
  makeRandomTables();
  releaseWorkBuffers();
}

void newSize(void *hostWindow, int32_t width, int32_t height, int32_t maxBrushSize, int32_t reserved) {
  auto &e = engine();
  e.doc.hostWindow = hostWindow;
  e.doc.width = clampDocumentSide(width);
  e.doc.height = clampDocumentSide(height);
  releaseMaskTextureUndo();
  releaseBrushAndPaint();
  releaseWorkBuffers();
  storeBrushGeometry(maxBrushSize, reserved);
  resetView();
  allocateBrushBuffers();
  allocateMaskPlane();
  allocateUndoBackBuffer();
  clearUndo();
  makeRandomTables();
  e.mask.enabled = true;
  e.view.tracing = false;
}

void deleteImage() {
  releaseMaskTextureUndo();
  releaseBrushAndPaint();
  for (int32_t s = 0; s < kLayerSlotCount; ++s) deleteLayer(s);
  releaseWorkBuffers();
}

}  // namespace mur
