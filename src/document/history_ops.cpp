#include "document/history_ops.h"

#include "core/engine_state.h"
#include "document/layer_ops.h"
#include "history/undo.h"

namespace mur {
namespace {

// Swaps the record with its layer, made current first. A pixel step whose
// layer has gone (emptied, or left at another size) is passed over, and so
// is the move back over it: the counts still move, so undo does not stick on
// it, and a record is never applied the wrong way round. A layer re-created
// at the document's size takes the step again.
void applyRecord(UndoRecord &r) {
  auto &e = engine();
  if (r.passedOver) {
    r.passedOver = false;
    return;
  }
  if (!isSlotNumber(r.layer) || (r.pixels && !documentSizedSlot(r.layer))) {
    r.passedOver = true;
    return;
  }
  if (e.layers.current != &e.layers.slots[r.layer]) setLayer(r.layer);
  swapUndoRecord(r);
}

}  // namespace

void undoStep() {
  auto &u = engine().undo;
  if (u.paused || !canUndo()) return;
  applyRecord(u.records[u.redoCount]);
  ++u.redoCount;
}

void redoStep() {
  auto &u = engine().undo;
  if (u.paused || u.redoCount <= 0) return;
  --u.redoCount;
  if (u.redoCount < kUndoRecordCount) applyRecord(u.records[u.redoCount]);
}

}  // namespace mur
