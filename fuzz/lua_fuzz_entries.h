// The Lua filter loader's fuzz entry, shared by the libFuzzer target and the
// test that replays the committed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murfuzz {

// Runs the bytes as a filter script file over a small document.
int luaFilterLoad(const uint8_t *data, size_t size);

}  // namespace murfuzz
