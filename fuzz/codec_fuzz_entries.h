// The image-file readers' fuzz entries, shared by the libFuzzer targets and
// by the test that replays the committed corpus. Each decodes a whole file
// and reads its size, and aborts on a broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murfuzz {

int pngRead(const uint8_t *data, size_t size);
int jpegRead(const uint8_t *data, size_t size);
int bmpRead(const uint8_t *data, size_t size);
int dibRead(const uint8_t *data, size_t size);
int tgaRead(const uint8_t *data, size_t size);
int pcxRead(const uint8_t *data, size_t size);
int psdRead(const uint8_t *data, size_t size);
int emfRead(const uint8_t *data, size_t size);
int wmfRead(const uint8_t *data, size_t size);

}  // namespace murfuzz
