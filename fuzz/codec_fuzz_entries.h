// The image-file reader fuzz entries, shared by the libFuzzer targets and by
// the test that replays the committed corpus. Each returns 0 and aborts on a
// broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murfuzz {

// Input: a whole file. Decodes it and reads its size and resolution.
int pngRead(const uint8_t *data, size_t size);
int jpegRead(const uint8_t *data, size_t size);

}  // namespace murfuzz
