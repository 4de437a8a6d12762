/*
 * Forwards to the general filter call with everything but name and level1 zero.
 */
#include "imaging/own_filter_entry.h"

#include "imaging/own_filters.h"

namespace mur {

bool runOwnFilterOnWorkBuffers(const char *name, int32_t level1) {
  return ApplyNamedFilterToWorkBuffers(name, 0, level1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) != 0;
}

}  // namespace mur
