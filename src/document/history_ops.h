// Undo and redo: each switches to the layer its step was recorded on, which
// spans the history and the layer store.
#pragma once

namespace mur {

void undoStep();
void redoStep();

}  // namespace mur
