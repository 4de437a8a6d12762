// One format's entry points, as the codec dispatch calls them. A format
// that cannot do something leaves that entry null.
#pragma once

#include "outside/codecs/image_codec.h"

namespace mur::codec {

struct FormatCodec {
  bool (*decode)(const uint8_t *data, size_t size, Picture &out) = nullptr;
  bool (*readInfo)(const uint8_t *data, size_t size, PictureInfo &out) = nullptr;
  bool (*encode)(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
                 const WriteOptions &options) = nullptr;
  std::unique_ptr<LineWriter> (*openLines)(std::FILE *file, int32_t width, int32_t height,
                                           const WriteOptions &options) = nullptr;
};

// The codecs of each group of formats (null for a type the group does not
// handle): PNG and JPEG on libpng and libjpeg-turbo; TIFF and GIF on libtiff
// and giflib; our own BMP, PCX, TGA, PSD and metafiles.
const FormatCodec *libraryCodecsPngJpeg(FileType type);
const FormatCodec *libraryCodecsTiffGif(FileType type);
const FormatCodec *ownCodecs(FileType type);

// True when a width x height picture may be decoded (both at least 1, within
// kMaxSide and kMaxPixels); every reader asks before it allocates.
inline bool acceptableSize(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// A whole picture through an opened line writer: every row in the order
// the format stores it (bottom first for BMP), then finish().
inline bool writeAllRows(LineWriter &lines, const uint8_t *pixels, int32_t height, ptrdiff_t stride,
                         bool bottomFirst = false) {
  for (int32_t k = 0; k < height; ++k) {
    const int32_t y = bottomFirst ? height - 1 - k : k;
    if (!lines.writeRow(pixels + ptrdiff_t(y) * stride)) return false;
  }
  return lines.finish();
}

// Allocates out's pixels for width x height; false (and out empty) when the
// size is not acceptable or memory runs out.
bool allocatePicture(Picture &out, int64_t width, int64_t height);

}  // namespace mur::codec
