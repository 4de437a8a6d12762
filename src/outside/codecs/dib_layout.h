// The device-independent bitmap as the BMP file, the clipboard and the
// metafiles carry it: an information header (with bit masks and palette)
// and the pixel bits, which may lie apart from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/codecs/image_codec.h"

namespace mur::codec {

struct DibLayout {
  int64_t width = 0, height = 0;
  bool topDown = false;
  int32_t bits = 0;
  uint32_t compression = 0;       // 0 plain, 1 RLE8, 2 RLE4, 3 and 6 bit fields
  uint32_t masks[4] = {};         // red, green, blue, alpha (16 and 32 bits)
  bool guessAlpha = false;        // 32 bits without masks: an all-zero fourth byte means opaque
  const uint8_t *palette = nullptr;
  uint32_t paletteCount = 0;      // entries usable, at most 256
  uint32_t paletteEntryBytes = 4; // 3 for the old core header
  uint64_t headerBytes = 0;       // header, masks and palette: where a packed DIB's bits start
  Resolution resolution;          // pixels per metre, unit 2 (none for the core header)
};

// Parses the header at info (infoSize bytes available); false when it is
// cut or describes nothing we decode.
bool parseDibHeader(const uint8_t *info, size_t infoSize, DibLayout &out);

// Decodes the bits (bitsSize bytes) of a parsed bitmap.
bool decodeDibBits(const DibLayout &layout, const uint8_t *bits, size_t bitsSize, Picture &out);

// A header and bits packed together, as the clipboard and the metafiles hold
// them: the bits start right after the header, masks and palette.
bool parsePackedDib(const uint8_t *data, size_t size, DibLayout &layout, const uint8_t *&bits, size_t &bitsSize);

// A metafile's reader: find(data, size, ...) locates the first bitmap
// record's header and bits, which decode as a packed bitmap (no resolution).
using FindBitmap = bool (*)(const uint8_t *data, size_t size, DibLayout &layout, const uint8_t *&bits,
                            size_t &bitsSize);
bool decodeFoundBitmap(FindBitmap find, const uint8_t *data, size_t size, Picture &out);
bool readFoundBitmapInfo(FindBitmap find, const uint8_t *data, size_t size, PictureInfo &out);

// What our writers write: a 40-byte header for 24 bits, a 108-byte header
// with bit fields (alpha included) for 32 bits.
uint32_t dibHeaderSize(int32_t channels);
uint64_t dibRowStride(int64_t width, int32_t bits);
void writeDibHeader(uint8_t *dst, int32_t width, int32_t height, int32_t channels, const Resolution &pixelsPerMetre);
// One row of RGB24 or RGBA32 (channels) as the DIB's BGR or BGRA, padded.
void packDibRow(const uint8_t *src, int32_t width, int32_t channels, uint8_t *dst);

}  // namespace mur::codec
