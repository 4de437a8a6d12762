/*
 * Passes each libFuzzer input unchanged to the shared Lua filter entry, which aborts on failure.
 */
#include "lua_fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return murfuzz::luaFilterLoad(data, size); }
