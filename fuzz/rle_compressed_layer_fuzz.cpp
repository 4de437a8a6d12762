/*
 * Hooks the compressed-layer entry into libFuzzer, creating its document once before the first
 * input.
 */
#include "rle_fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  murfuzz::prepareCompressedLayerDocument();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return murfuzz::compressedLayerLoad(data, size); }
