// The run-length and compressed-layer fuzz entries, shared by the libFuzzer
// targets and by the test that replays the committed corpus. Each returns 0
// and aborts on a broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murfuzz {

// Input: two bytes of count n (0-2048), then the stream, cut or padded with
// zeros to exactly 5n bytes (2n for the mask form).
int rgbaRowDecode(const uint8_t *data, size_t size);
int maskRowDecode(const uint8_t *data, size_t size);

// The document the compressed-layer entry works in; call once first.
void prepareCompressedLayerDocument();
// Input: slot width and height (0-64), a flags byte, then either the stream
// itself or RGBA32 bytes that the entry deflates (and may cut) first.
int compressedLayerLoad(const uint8_t *data, size_t size);

}  // namespace murfuzz
