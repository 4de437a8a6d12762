// The font every text call draws with: the interface's own record, all zero
// (the default font) until the host or its chooser sets it.
#pragma once

#include "murlib.h"

namespace mur {

using FontRecord = MUR_FontRecord;

}  // namespace mur
