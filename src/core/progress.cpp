/*
 * Keeps one host callback and its user pointer in the engine state, and passes it the fraction,
 * clamped to 0-1, to learn whether to stop.
 */
#include "core/progress.h"

#include "core/engine_state.h"

namespace mur::progress {

void install(ProgressCallback callback, void *user) {
  engine().progress.callback = callback;
  engine().progress.user = callback ? user : nullptr;
}

bool stopRequested(double fraction) {
  const ProgressState &p = engine().progress;
  if (!p.callback) return false;
  const double f = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
  return p.callback(p.user, f) != 0;
}

}  // namespace mur::progress
