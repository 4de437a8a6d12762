// The image-script loader's fuzz entry, shared by the libFuzzer target and
// the test that replays the committed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murfuzz {

int scriptLoad(const uint8_t *data, size_t size);

}  // namespace murfuzz
