// The TIFF and GIF readers' fuzz entries, shared by the libFuzzer targets
// and the test that replays the committed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murfuzz {

int tiffDecode(const uint8_t *data, size_t size);
int gifDecode(const uint8_t *data, size_t size);

}  // namespace murfuzz
