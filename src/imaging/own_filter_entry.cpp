#include "imaging/own_filter_entry.h"

namespace mur {

// The own filter library is not built in yet: no filter runs, and the callers
// skip what would depend on one.
bool runOwnFilterOnWorkBuffers(const char *, int32_t) { return false; }

}  // namespace mur
