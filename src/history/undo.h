// Undo history: the back buffer and the record list. The document, layer and
// pixel code call these; the undo exports build on them.
#pragma once

#include <cstdint>

namespace mur {

// Empties the history, ends a pause, resets memory in use to the back
// buffer's size and refills the back buffer from the current layer and mask.
void clearUndo();
// Copies the slot's pixels and the mask plane into the back buffer (each
// only when both source and back buffer exist); nothing while paused.
void saveUndoBackBuffer(int32_t slot);
// Frees the oldest steps until at least kilobytes have been given back.
// Returns the kilobytes freed.
int32_t reduceUndo(int32_t kilobytes);
// 1 when a step can be undone.
int32_t canUndo();
// Frees every record's copies and empties it (document re-size and deletion).
void releaseUndoRecords();
// Frees steps that were undone and not redone.
void removeAbandonedUndo();
// Recomputes an automatic budget from the machine's free memory.
void recomputeUndoBudget();
// The changed rectangle set to empty for the current document.
void resetChangedRect();
// True while at least one record holds data.
bool undoHoldsAnyStep();

}  // namespace mur
