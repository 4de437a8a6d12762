// The engine's own filters as the adjustments call them: one named filter on
// the 32-bit work buffers, not in place (the destination starts as a copy of
// the source), level1 = level1 / 1000 and every other parameter 0.
#pragma once

#include <cstdint>

namespace mur {

// True when the filter ran, which needs both 32-bit work buffers; false
// leaves the destination buffer as it was, so callers must not commit it.
bool runOwnFilterOnWorkBuffers(const char *name, int32_t level1);

}  // namespace mur
