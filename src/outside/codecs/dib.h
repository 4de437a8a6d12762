// Packed device-independent bitmaps (an information header, its masks and
// palette, then the bits), the form the clipboard exchanges.
#pragma once

#include "outside/codecs/image_codec.h"

namespace mur::codec {

// Any bitmap the BMP reader takes, without the 14-byte file header.
bool decodeDIB(const uint8_t *data, size_t size, Picture &out);
bool readDIBInfo(const uint8_t *data, size_t size, PictureInfo &out);

// Bottom-up 24 bits (options.channels 3) or 32 bits with alpha (4), with
// options.resolution x and y as pixels per metre. False when the size cannot
// be held or memory runs out.
bool encodeDIB(const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride, const WriteOptions &options,
               Buffer<uint8_t> &out);

}  // namespace mur::codec
