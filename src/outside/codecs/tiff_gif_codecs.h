// The TIFF and GIF entry points, as codecs_tiff_gif.cpp lists them.
#pragma once

#include "outside/codecs/format_codec.h"

namespace mur::codec {

// TIFF on libtiff. Resolution unit codes are TIFF's ResolutionUnit: 1 none,
// 2 inch, 3 centimetre; x and y are XResolution and YResolution rounded.
bool decodeTiff(const uint8_t *data, size_t size, Picture &out);
bool readTiffInfo(const uint8_t *data, size_t size, PictureInfo &out);
bool encodeTiff(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
                const WriteOptions &options);
std::unique_ptr<LineWriter> openTiffLines(std::FILE *file, int32_t width, int32_t height,
                                          const WriteOptions &options);

// GIF on giflib. GIF has no resolution: always 0, 0, 0.
bool decodeGif(const uint8_t *data, size_t size, Picture &out);
bool readGifInfo(const uint8_t *data, size_t size, PictureInfo &out);
bool encodeGif(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
               const WriteOptions &options);

}  // namespace mur::codec
