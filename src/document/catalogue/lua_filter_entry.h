// The one call the menu makes into the Lua filter runtime: runs the filter
// script at path in the runtime's sandbox on the current layer, with the
// menu's settings as its arguments.
#pragma once

#include <cstdint>

namespace mur::catalogue {

// True when the filter ran and its result went into the layer.
bool runLuaFilterOnCurrentLayer(const char *path, const int32_t amounts[6], int32_t option1, int32_t option2,
                                const int32_t switches[6]);

}  // namespace mur::catalogue
