#include "codec_fuzz_entries.h"

#include <cstdlib>

#include "outside/codecs/image_codec.h"

namespace murfuzz {
namespace {

using mur::codec::FileType;

void check(bool ok) {
  if (!ok) abort();
}

// A decoded picture is whole and agrees with the header-only read.
int readBoth(FileType type, const uint8_t *data, size_t size) {
  if (!data) data = reinterpret_cast<const uint8_t *>("");
  mur::codec::Picture pic;
  const bool decoded = mur::codec::decode(type, data, size, pic);
  mur::codec::PictureInfo info;
  const bool sized = mur::codec::readInfo(type, data, size, info);
  if (!decoded) {
    check(!pic.rgba && pic.width == 0 && pic.height == 0);
    return 0;
  }
  check(sized && info.width == pic.width && info.height == pic.height);
  check(pic.width >= 1 && pic.height >= 1 && pic.rgba.size() == size_t(pic.width) * size_t(pic.height) * 4);
  return 0;
}

}  // namespace

int pngRead(const uint8_t *data, size_t size) { return readBoth(FileType::PNG, data, size); }
int jpegRead(const uint8_t *data, size_t size) { return readBoth(FileType::JPEG, data, size); }

}  // namespace murfuzz
