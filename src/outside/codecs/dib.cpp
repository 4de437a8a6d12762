/*
 * Converts between packed bitmaps in memory and pictures, leaving the format itself to the layout
 * functions. Reading parses the header, which yields the position of the bits, and then decodes
 * them; writing fills one buffer with a header and the packed rows.
 */
#include "outside/codecs/dib.h"

#include "outside/codecs/dib_layout.h"
#include "outside/codecs/format_codec.h"

namespace mur::codec {

bool decodeDIB(const uint8_t *data, size_t size, Picture &out) {
  DibLayout layout;
  const uint8_t *bits = nullptr;
  size_t bitsSize = 0;
  if (parsePackedDib(data, size, layout, bits, bitsSize) && decodeDibBits(layout, bits, bitsSize, out)) return true;
  // Decoding may fail halfway, so a partly filled picture is dropped.
  out = Picture{};
  return false;
}

// Looks at the header alone: a bitmap with cut bits passes here and fails in decodeDIB.
bool readDIBInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  DibLayout layout;
  const uint8_t *bits = nullptr;
  size_t bitsSize = 0;
  if (!parsePackedDib(data, size, layout, bits, bitsSize) || !acceptableSize(layout.width, layout.height))
    return false;
  out = {int32_t(layout.width), int32_t(layout.height), layout.resolution};
  return true;
}

bool encodeDIB(const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride, const WriteOptions &options,
               Buffer<uint8_t> &out) {
  out.release();
  const int32_t channels = options.channels;
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  const uint64_t rowBytes = dibRowStride(width, channels * 8);
  const uint64_t total = dibHeaderSize(channels) + rowBytes * uint64_t(height);
  if (total > UINT32_MAX || !out.tryAllocate(size_t(total))) return false;
  writeDibHeader(out.data(), width, height, channels, options.resolution);
  uint8_t *d = out.data() + dibHeaderSize(channels);
  // The header's positive height means bottom-up, so the last row goes first.
  for (int64_t y = height - 1; y >= 0; --y, d += rowBytes) packDibRow(pixels + y * stride, width, channels, d);
  return true;
}

}  // namespace mur::codec
