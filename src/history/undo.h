// Undo history: the back buffer (the current layer and the mask as of the
// last recorded step) and up to 500 records of changed rectangles, newest
// first, within a number of levels and a memory budget.
#pragma once

#include <cstdint>

#include "core/engine_state.h"

namespace mur {

// Empties the history, ends a pause, resets memory in use to the back
// buffer's size and refills the back buffer from the current layer and mask.
void clearUndo();
// Copies the slot's pixels and the mask plane into the back buffer (each
// only when both source and back buffer exist); nothing while paused.
void saveUndoBackBuffer(int32_t slot);
// Records one step of the current layer (its changed rectangle, or the
// whole document when nothing widened it); throws on a fault.
void saveUndoBuffer(bool savePixels, bool saveMask);
// Swaps a record's rectangle with the current layer and the mask plane,
// through the back buffer: the record then holds what the opposite move
// needs. The caller has made the record's slot current.
void swapUndoRecord(UndoRecord &record);
// Frees the oldest steps until at least kilobytes have been given back.
// Returns the kilobytes freed.
int32_t reduceUndo(int32_t kilobytes);
// 1 when a step can be undone.
int32_t canUndo();
// Records, of all 500, that hold data (redoable steps included).
int32_t undoRecordCount();
// Frees every record's copies and empties it (document re-size and deletion).
void releaseUndoRecords();
// Frees steps that were undone and not redone.
void removeAbandonedUndo();
// Recomputes an automatic budget from the machine's free memory.
void recomputeUndoBudget();
// Levels (at most 500, after clearing) and budget (0 MB: automatic).
void setUndoLevels(int32_t count);
void setUndoMegabytes(int32_t megabytes);
// The changed rectangle set to empty for the current document.
void resetChangedRect();
// True while at least one record holds data.
bool undoHoldsAnyStep();

}  // namespace mur
