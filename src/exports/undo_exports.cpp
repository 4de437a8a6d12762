// Undo history: levels and budget, recording, undo and redo, queries.
#include "core/engine_state.h"
#include "document/history_ops.h"
#include "exports/guard.h"
#include "history/undo.h"

using namespace mur;

MUR_EXPORT void MUR_SetUndoLevels(int32_t count) { setUndoLevels(count); }

MUR_EXPORT void MUR_SetUndoMB(int32_t megabytes) { setUndoMegabytes(megabytes); }

// Only the flag changes here; recorded steps stay, and pausing twice still needs just one resume
// because nothing is counted.
MUR_EXPORT void MUR_PauseUndo(void) { engine().undo.paused = true; }

MUR_EXPORT void MUR_ResumeUndo(void) { engine().undo.paused = false; }

MUR_EXPORT void MUR_SaveUndoBackBuffer(int32_t slot) { saveUndoBackBuffer(slot); }

MUR_EXPORT void MUR_SaveUndoBuffer(int32_t savePixels, int32_t saveMask) {
  // The comparison with zero accepts the host's nonzero values as true, so 256 or -1 counts as
  // set.
  guard("SaveUndoBuf Excpt", [&] { saveUndoBuffer(savePixels != 0, saveMask != 0); });
}

MUR_EXPORT void MUR_Undo(void) { undoStep(); }

MUR_EXPORT void MUR_Redo(void) { redoStep(); }

MUR_EXPORT void MUR_ClearUndo(void) { clearUndo(); }

MUR_EXPORT void MUR_ReduceUndo(int32_t kilobytes) { reduceUndo(kilobytes); }

MUR_EXPORT int32_t MUR_CanUndo(void) { return canUndo(); }

// Redo is answered from the stored count, while MUR_CanUndo asks a function.
MUR_EXPORT int32_t MUR_CanRedo(void) { return engine().undo.redoCount != 0 ? 1 : 0; }

MUR_EXPORT int32_t MUR_GetRedoCount(void) { return engine().undo.redoCount; }

MUR_EXPORT int32_t MUR_GetUndoCount(void) { return undoRecordCount(); }

MUR_EXPORT int32_t MUR_GetTotalUndoMemory(void) {
  // The budget is worked out afresh before it is read; without this the host could get an outdated
  // figure.
  recomputeUndoBudget();
  // Kilobytes are divided down to whole megabytes, so 1536 gives 1 and 1023 gives 0.
  return engine().undo.budgetKB / 1024;
}

// This reads the stored usage without a recalculation, and less than 1024 KB in use shows as 0.
MUR_EXPORT int32_t MUR_GetCurrentUndoMemory(void) { return engine().undo.memoryInUseKB / 1024; }
