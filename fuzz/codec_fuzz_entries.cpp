/*
 * Feeds raw bytes to each image reader twice, once to decode the whole picture and once to read
 * only its size, and aborts when the two disagree or a failed decode leaves a picture behind. The
 * one-line entries pick a file type and go through readType to the shared template read. The
 * packed-bitmap entry calls read with its own pair of functions and then adds an encode and decode
 * round trip. This code keeps no state between calls.
 */
#include "codec_fuzz_entries.h"

#include <cstdlib>
#include <cstring>

#include "outside/codecs/dib.h"
#include "outside/codecs/image_codec.h"

namespace murfuzz {
namespace {

using mur::codec::FileType;

void check(bool ok) {
  // Unlike assert, this still stops the run when NDEBUG is defined.
  if (!ok) abort();
}

// A decoded picture agrees with the size read without decoding, and every
// one of its bytes is readable.
template <class Decode, class Info>
int read(const uint8_t *data, size_t size, Decode decode, Info info) {
  mur::codec::Picture picture;
  mur::codec::PictureInfo header;
  const bool decoded = decode(data, size, picture);
  const bool known = info(data, size, header);
  if (!decoded) {
    // A failed decode must leave the picture empty. The size reader's answer is not checked here,
    // since a header can be sound while the pixel data after it is broken.
    check(!picture.rgba && picture.width == 0);
    return 0;
  }
  check(known && header.width == picture.width && header.height == picture.height);
  check(picture.rgba.size() == size_t(picture.width) * size_t(picture.height) * 4);
  unsigned sum = 0;
  for (size_t i = 0; i < picture.rgba.size(); ++i) sum += picture.rgba[i];
  // The volatile store keeps the compiler from dropping the summing loop, whose reads let a
  // sanitizer see a bad byte.
  volatile unsigned sink = sum;
  (void)sink;
  return 0;
}

int readType(FileType type, const uint8_t *data, size_t size) {
  return read(
      data, size, [type](const uint8_t *d, size_t n, mur::codec::Picture &p) { return mur::codec::decode(type, d, n, p); },
      [type](const uint8_t *d, size_t n, mur::codec::PictureInfo &i) { return mur::codec::readInfo(type, d, n, i); });
}

}  // namespace

int pngRead(const uint8_t *data, size_t size) { return readType(FileType::PNG, data, size); }
int jpegRead(const uint8_t *data, size_t size) { return readType(FileType::JPEG, data, size); }
int bmpRead(const uint8_t *data, size_t size) { return readType(FileType::BMP, data, size); }
int tgaRead(const uint8_t *data, size_t size) { return readType(FileType::TGA, data, size); }
int pcxRead(const uint8_t *data, size_t size) { return readType(FileType::PCX, data, size); }
int psdRead(const uint8_t *data, size_t size) { return readType(FileType::PSD, data, size); }
int emfRead(const uint8_t *data, size_t size) { return readType(FileType::EMF, data, size); }
int wmfRead(const uint8_t *data, size_t size) { return readType(FileType::WMF, data, size); }

// A packed bitmap also survives our encoder: what it decodes to, written as
// 32 bits and read again, is the same picture.
int dibRead(const uint8_t *data, size_t size) {
  read(data, size, mur::codec::decodeDIB, mur::codec::readDIBInfo);
  mur::codec::Picture picture;
  // The round trip is limited to 65536 pixels, for instance 256 x 256, which bounds the extra time
  // and memory it takes.
  if (!mur::codec::decodeDIB(data, size, picture) || size_t(picture.width) * size_t(picture.height) > (1u << 16))
    return 0;
  mur::codec::WriteOptions options;
  options.channels = 4;
  mur::Buffer<uint8_t> again;
  check(mur::codec::encodeDIB(picture.rgba.data(), picture.width, picture.height, ptrdiff_t(picture.width) * 4,
                              options, again));
  mur::codec::Picture back;
  check(mur::codec::decodeDIB(again.data(), again.size(), back));
  bool same = true;
  for (size_t i = 0; i < picture.rgba.size(); ++i) {
    same &= picture.rgba[i] == back.rgba[i];
  }
  // An all-zero alpha reads back as opaque; anything else exactly.
  bool allClear = true;
  for (size_t i = 3; i < picture.rgba.size(); i += 4) allClear &= picture.rgba[i] == 0;
  if (!allClear) check(same);
  return 0;
}

}  // namespace murfuzz
