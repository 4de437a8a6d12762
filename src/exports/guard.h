// The export boundary: a failure inside an operation (an allocation refused,
// any exception) never reaches the host; it leaves the operation's fixed
// text in the last-error buffer and the call returns normally.
#pragma once

#include "core/guarded.h"

#define MUR_EXPORT extern "C" __attribute__((visibility("default")))


