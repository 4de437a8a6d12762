#include "history/undo.h"

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/last_error.h"
#include "platform/memory_status.h"

namespace mur {
namespace {

int64_t rectPixels(const UndoRecord &r) { return (int64_t(r.right) - r.left + 1) * (int64_t(r.bottom) - r.top + 1); }

// Memory is counted buffer by buffer, each in whole kilobytes.
int32_t pixelCopyKB(int64_t pixels) { return int32_t(pixels * 8 / 1024); }
int32_t maskCopyKB(int64_t pixels) { return int32_t(pixels * 2 / 1024); }

int32_t recordKB(const UndoRecord &r) {
  const int64_t n = rectPixels(r);
  return (r.pixels ? pixelCopyKB(n) : 0) + (r.mask ? maskCopyKB(n) : 0);
}

void emptyRecord(UndoRecord &r) {
  r.pixels.release();
  r.mask.release();
  r.left = r.top = r.right = r.bottom = 0;
  r.layer = 0;
  r.passedOver = false;
}

void subtractMemory(int32_t kb) {
  int32_t &m = engine().undo.memoryInUseKB;
  m = m > kb ? m - kb : 0;
}

void freeRecord(UndoRecord &r) {
  if (r.holdsData()) subtractMemory(recordKB(r));
  emptyRecord(r);
}

// A rectangle of a document-sized plane (valuesPerPixel values a pixel) to
// or from a packed copy of it.
struct PlaneRect {
  int32_t left, top, width, height;
  size_t docWidth;
  int valuesPerPixel;

  uint16_t *row(uint16_t *plane, int32_t j) const {
    return plane + ((size_t(top) + size_t(j)) * docWidth + size_t(left)) * size_t(valuesPerPixel);
  }
  uint16_t *packedRow(uint16_t *copy, int32_t j) const {
    return copy + size_t(j) * size_t(width) * size_t(valuesPerPixel);
  }
  size_t rowBytes() const { return size_t(width) * size_t(valuesPerPixel) * 2; }
};

void copyOut(const PlaneRect &r, uint16_t *plane, uint16_t *copy) {
  for (int32_t j = 0; j < r.height; ++j) std::memcpy(r.packedRow(copy, j), r.row(plane, j), r.rowBytes());
}

void copyBetweenPlanes(const PlaneRect &r, uint16_t *to, uint16_t *from) {
  for (int32_t j = 0; j < r.height; ++j) std::memcpy(r.row(to, j), r.row(from, j), r.rowBytes());
}

// plane <- record, record <- back buffer, back buffer <- plane, row by row.
void swapThrough(const PlaneRect &r, uint16_t *plane, uint16_t *record, uint16_t *back) {
  for (int32_t j = 0; j < r.height; ++j) {
    uint16_t *p = r.row(plane, j), *c = r.packedRow(record, j), *b = r.row(back, j);
    std::memcpy(p, c, r.rowBytes());
    std::memcpy(c, b, r.rowBytes());
    std::memcpy(b, p, r.rowBytes());
  }
}

PlaneRect planeRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int valuesPerPixel) {
  return PlaneRect{left, top, right - left + 1, bottom - top + 1, size_t(engine().doc.width), valuesPerPixel};
}

// A record's rectangle is usable while it lies in the document (a record
// never outlives a re-size, but nothing is copied on trust).
bool insideDocument(const UndoRecord &r) {
  const auto &d = engine().doc;
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right < d.width &&
         r.bottom < d.height;
}

bool planeSized(const Buffer<uint16_t> &b, int valuesPerPixel) {
  return b && b.size() >= engine().doc.pixelCount() * size_t(valuesPerPixel);
}

}  // namespace

void resetChangedRect() {
  const auto &d = engine().doc;
  engine().undo.changed = Rect{d.width - 1, d.height - 1, 0, 0};
}

void recomputeUndoBudget() {
  auto &u = engine().undo;
  if (!u.automaticBudget) return;
  const auto &d = engine().doc;
  const int64_t docKB = int64_t(d.pixelCount() / 1024);
  int64_t budget = int64_t(0.85 * double(platform::availableMemoryKB()) + double(u.memoryInUseKB)) - 20 * docKB;
  if (budget < 15 * docKB) budget = 15 * docKB;
  u.budgetKB = int32_t(std::min<int64_t>(budget, INT32_MAX));
}

void setUndoLevels(int32_t count) {
  clearUndo();
  engine().undo.levels = std::clamp(count, 0, kUndoRecordCount);
}

void setUndoMegabytes(int32_t megabytes) {
  auto &u = engine().undo;
  u.automaticBudget = megabytes == 0;
  if (u.automaticBudget)
    recomputeUndoBudget();
  else
    u.budgetKB = int32_t(std::clamp<int64_t>(int64_t(megabytes) * 1024, INT32_MIN, INT32_MAX));
}

void saveUndoBackBuffer(int32_t slot) {
  auto &e = engine();
  if (e.undo.paused) return;
  const size_t n = e.doc.pixelCount();
  // A slot still at its size before a re-size is not copied: it would be read past its end.
  if (const LayerSlot *s = documentSizedSlot(slot); s && planeSized(e.undo.backPixels, 4) && n)
    std::memcpy(e.undo.backPixels.data(), s->px(), n * 8);
  if (planeSized(e.mask.plane, 1) && planeSized(e.undo.backMask, 1) && n)
    std::memcpy(e.undo.backMask.data(), e.mask.plane.data(), n * 2);
}

void releaseUndoRecords() {
  for (auto &r : engine().undo.records) emptyRecord(r);
}

void clearUndo() {
  auto &e = engine();
  auto &u = e.undo;
  try {
    resetChangedRect();
    u.paused = false;
    u.redoCount = 0;
    releaseUndoRecords();
    u.memoryInUseKB = int32_t(e.doc.pixelCount() * 10 / 1024);
    saveUndoBackBuffer(e.layers.currentNumber);
    recomputeUndoBudget();
  } catch (...) {
    setLastError("ClearUndo Excpt");
  }
}

void removeAbandonedUndo() {
  auto &u = engine().undo;
  try {
    const int32_t r = std::min(u.redoCount, kUndoRecordCount);
    if (r <= 0) return;
    for (int32_t i = 0; i < r; ++i) freeRecord(u.records[i]);
    for (int32_t i = r; i < u.levels && i < kUndoRecordCount; ++i) {
      u.records[i - r] = std::move(u.records[i]);  // rectangle and layer travel along
      emptyRecord(u.records[i]);
    }
    u.redoCount = 0;
  } catch (...) {
    setLastError("RemoveAdandonedUndo Excpt");
  }
}

void saveUndoBuffer(bool savePixels, bool saveMask) {
  auto &e = engine();
  auto &u = e.undo;
  if (u.paused) return;
  // Nothing changed by the host's word: a step of nothing would stop undo at
  // it and cost every older step.
  if (!savePixels && !saveMask) {
    resetChangedRect();
    return;
  }
  const auto &d = e.doc;
  Rect c = u.changed;
  c.left = std::max(c.left, 0), c.top = std::max(c.top, 0);
  c.right = std::min(c.right, d.width - 1), c.bottom = std::min(c.bottom, d.height - 1);
  removeAbandonedUndo();
  if (c.left >= c.right || c.top >= c.bottom) c = Rect{0, 0, d.width - 1, d.height - 1};
  const int64_t w = int64_t(c.right) - c.left + 1, h = int64_t(c.bottom) - c.top + 1;
  if (w < 1 || h < 1) return;
  recomputeUndoBudget();

  // The pixel part needs a current layer of the document's size and the back
  // buffer; the mask part the mask plane and its copy.
  LayerSlot *current = currentLayer();
  const bool pixels = savePixels && current && isDocumentSized(*current) && planeSized(u.backPixels, 4);
  const bool mask = saveMask && planeSized(e.mask.plane, 1) && planeSized(u.backMask, 1);
  const int64_t area = w * h;
  const PlaneRect pixelRect = planeRect(c.left, c.top, c.right, c.bottom, 4);
  const PlaneRect maskRect = planeRect(c.left, c.top, c.right, c.bottom, 1);

  // Make room oldest first; the newest place gets its copies whatever the
  // budget. A freed copy of just the size needed is taken over instead of
  // being given back and allocated again (a large step would otherwise pay
  // for fresh pages every time); the memory count is the same either way.
  Buffer<uint16_t> pixelCopy, maskCopy, sparePixels, spareMask;
  const size_t pixelValues = size_t(area) * 4, maskValues = size_t(area);
  const auto take = [](Buffer<uint16_t> &copy, Buffer<uint16_t> &spare, size_t values) {
    if (spare && spare.size() == values) copy = std::move(spare);
    return bool(copy) || copy.tryAllocate(values);
  };
  bool complete = !pixels && !mask;
  for (int32_t n = u.levels - 1; n >= 0 && !complete; --n) {
    UndoRecord &old = u.records[n];
    if (old.holdsData()) subtractMemory(recordKB(old));
    if (!sparePixels && old.pixels.size() == pixelValues) sparePixels = std::move(old.pixels);
    if (!spareMask && old.mask.size() == maskValues) spareMask = std::move(old.mask);
    emptyRecord(old);
    if (n != 0 && int64_t(u.memoryInUseKB) + area * 10 / 1024 >= u.budgetKB) continue;
    if (pixels && !pixelCopy && take(pixelCopy, sparePixels, pixelValues)) u.memoryInUseKB += pixelCopyKB(area);
    if (mask && !maskCopy && take(maskCopy, spareMask, maskValues)) u.memoryInUseKB += maskCopyKB(area);
    complete = (!pixels || pixelCopy) && (!mask || maskCopy);
  }
  if (!complete || (!pixels && !mask) || u.levels <= 0) {
    // Not recorded; the back buffer still follows the picture.
    if (pixelCopy) subtractMemory(pixelCopyKB(area));
    if (maskCopy) subtractMemory(maskCopyKB(area));
    if (pixels) copyBetweenPlanes(pixelRect, u.backPixels.data(), current->px());
    if (mask) copyBetweenPlanes(maskRect, u.backMask.data(), e.mask.plane.data());
    resetChangedRect();
    return;
  }
  const int32_t last = std::min(u.levels, kUndoRecordCount) - 1;
  freeRecord(u.records[last]);
  for (int32_t i = last; i > 0; --i) u.records[i] = std::move(u.records[i - 1]);
  UndoRecord &r = u.records[0];
  emptyRecord(r);
  r.pixels = std::move(pixelCopy);
  r.mask = std::move(maskCopy);
  r.left = c.left, r.top = c.top, r.right = c.right, r.bottom = c.bottom;
  r.layer = e.layers.currentNumber;
  if (pixels) {
    copyOut(pixelRect, u.backPixels.data(), r.pixels.data());
    copyBetweenPlanes(pixelRect, u.backPixels.data(), current->px());
  }
  if (mask) {
    copyOut(maskRect, u.backMask.data(), r.mask.data());
    copyBetweenPlanes(maskRect, u.backMask.data(), e.mask.plane.data());
  }
  resetChangedRect();
}

void swapUndoRecord(UndoRecord &record) {
  auto &e = engine();
  auto &u = e.undo;
  if (!insideDocument(record)) return;
  LayerSlot *current = currentLayer();
  if (record.pixels && current && isDocumentSized(*current) && planeSized(u.backPixels, 4) &&
      record.pixels.size() >= size_t(rectPixels(record)) * 4)
    swapThrough(planeRect(record.left, record.top, record.right, record.bottom, 4), current->px(),
                record.pixels.data(), u.backPixels.data());
  if (record.mask && planeSized(e.mask.plane, 1) && planeSized(u.backMask, 1) &&
      record.mask.size() >= size_t(rectPixels(record)))
    swapThrough(planeRect(record.left, record.top, record.right, record.bottom, 1), e.mask.plane.data(),
                record.mask.data(), u.backMask.data());
}

int32_t reduceUndo(int32_t kilobytes) {
  auto &u = engine().undo;
  removeAbandonedUndo();
  int32_t freed = 0;
  for (int32_t n = std::min(u.levels, kUndoRecordCount) - 1; n >= 0; --n) {
    UndoRecord &r = u.records[n];
    if (!r.pixels) continue;
    if (freed >= kilobytes) break;
    // The record's whole rectangle at ten bytes a pixel, as the history counts a step.
    const int32_t kb = int32_t(rectPixels(r) * 10 / 1024);
    emptyRecord(r);
    subtractMemory(kb);
    freed += kb;
  }
  return freed;
}

int32_t canUndo() {
  const auto &u = engine().undo;
  return (u.redoCount >= 0 && u.redoCount < u.levels && u.redoCount < kUndoRecordCount &&
          u.records[u.redoCount].holdsData())
             ? 1
             : 0;
}

int32_t undoRecordCount() {
  int32_t n = 0;
  for (const auto &r : engine().undo.records) n += r.holdsData() ? 1 : 0;
  return n;
}

bool undoHoldsAnyStep() { return undoRecordCount() > 0; }

}  // namespace mur
