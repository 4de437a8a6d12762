#include "document/catalogue/lua_filter_entry.h"

namespace mur::catalogue {

// This build carries no Lua filter runtime: nothing runs and the layer is
// left as it is.
bool runLuaFilterOnCurrentLayer(const char *, const int32_t[6], int32_t, int32_t, const int32_t[6]) { return false; }

}  // namespace mur::catalogue
