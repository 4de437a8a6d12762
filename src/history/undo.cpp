#include "history/undo.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/last_error.h"
#include "platform/memory_status.h"

namespace mur {
namespace {

int32_t recordKB(const UndoRecord &r) {
  const int64_t w = int64_t(r.right) - r.left + 1, h = int64_t(r.bottom) - r.top + 1;
  return int32_t(w * h * 10 / 1024);
}

void emptyRecord(UndoRecord &r) {
  r.pixels.release();
  r.mask.release();
  r.left = r.top = r.right = r.bottom = 0;
}

void subtractMemory(int32_t kb) {
  int32_t &m = engine().undo.memoryInUseKB;
  m = m > kb ? m - kb : 0;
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
  if (budget > INT32_MAX) budget = INT32_MAX;
  u.budgetKB = int32_t(budget);
}

void saveUndoBackBuffer(int32_t slot) {
  auto &e = engine();
  if (e.undo.paused) return;
  const size_t n = e.doc.pixelCount();
  // A slot still at its size before a re-size is not copied: it would be read past its end.
  if (const LayerSlot *s = documentSizedSlot(slot); s && e.undo.backPixels && n)
    std::memcpy(e.undo.backPixels.data(), s->px(), n * 8);
  if (e.mask.plane && e.undo.backMask && n) std::memcpy(e.undo.backMask.data(), e.mask.plane.data(), n * 2);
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
    const int32_t r = u.redoCount;
    if (r <= 0) return;
    for (int32_t i = 0; i < r && i < kUndoRecordCount; ++i) {
      if (u.records[i].holdsData()) subtractMemory(recordKB(u.records[i]));
      emptyRecord(u.records[i]);
    }
    for (int32_t i = r; i < u.levels && i < kUndoRecordCount; ++i) {
      u.records[i - r] = std::move(u.records[i]);  // rectangle and layer travel along
      emptyRecord(u.records[i]);
    }
    u.redoCount = 0;
  } catch (...) {
    setLastError("RemoveAdandonedUndo Excpt");
  }
}

int32_t reduceUndo(int32_t kilobytes) {
  auto &u = engine().undo;
  removeAbandonedUndo();
  int32_t freed = 0;
  for (int32_t n = u.levels - 1; n >= 0; --n) {
    UndoRecord &r = u.records[n];
    if (!r.pixels) continue;
    if (freed >= kilobytes) break;
    const int32_t kb = recordKB(r);
    emptyRecord(r);
    subtractMemory(kb);
    freed += kb;
  }
  return freed;
}

int32_t canUndo() {
  const auto &u = engine().undo;
  return (u.redoCount < u.levels && u.redoCount < kUndoRecordCount && u.records[u.redoCount].holdsData()) ? 1 : 0;
}

bool undoHoldsAnyStep() {
  for (const auto &r : engine().undo.records)
    if (r.holdsData()) return true;
  return false;
}

}  // namespace mur
