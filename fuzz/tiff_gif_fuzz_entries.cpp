/*
 * Decodes the input as TIFF or GIF through one shared helper, also reads its size through
 * readInfo, and aborts when the two disagree or a failed decode leaves anything in the picture.
 */
#include "tiff_gif_fuzz_entries.h"

#include <cstdlib>

#include "outside/codecs/image_codec.h"

namespace murfuzz {
namespace {

void check(bool ok) {
  if (!ok) abort();
}

// A decoded picture agrees with readInfo and every pixel byte is readable.
int decodeAndInfo(mur::codec::FileType type, const uint8_t *data, size_t size) {
  mur::codec::Picture picture;
  const bool decoded = mur::codec::decode(type, data, size, picture);
  mur::codec::PictureInfo info;
  const bool described = mur::codec::readInfo(type, data, size, info);
  if (!decoded) {
    check(!picture.rgba && picture.width == 0 && picture.height == 0);
    return 0;
  }
  check(described && info.width == picture.width && info.height == picture.height);
  const size_t bytes = size_t(picture.width) * size_t(picture.height) * 4;
  // The buffer may be larger than the picture needs, so the loop below stops at bytes and not at
  // rgba.size().
  check(picture.rgba.size() >= bytes);
  unsigned sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += picture.rgba[i];
  // Storing the sum in a volatile keeps the reads above from being optimised away.
  volatile unsigned sink = sum;
  (void)sink;
  return 0;
}

}  // namespace

int tiffDecode(const uint8_t *data, size_t size) { return decodeAndInfo(mur::codec::FileType::TIFF, data, size); }
int gifDecode(const uint8_t *data, size_t size) { return decodeAndInfo(mur::codec::FileType::GIF, data, size); }

}  // namespace murfuzz
