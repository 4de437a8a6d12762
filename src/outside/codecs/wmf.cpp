// Windows metafiles, placeable or plain, as far as a picture goes: the
// bitmap of the first StretchDIB, DIBStretchBlt, DIBBitBlt or
// SetDIBitsToDevice record.
#include "outside/codecs/byte_io.h"
#include "outside/codecs/dib_layout.h"
#include "outside/codecs/own_formats.h"

namespace mur::codec {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22, kHeaderBytes = 18, kRecordHead = 6;
constexpr uint16_t kEof = 0x0000, kStretchDib = 0x0F43, kDibStretchBlt = 0x0B41, kDibBitBlt = 0x0940,
                   kSetDibToDev = 0x0D33;

// Where the packed bitmap starts in a record's parameters, and where the
// record keeps its colour usage (-1: always RGB). False for records without
// a bitmap.
bool bitmapAt(uint16_t function, uint64_t words, size_t &at, int &usageAt) {
  usageAt = -1;
  switch (function) {
    case kStretchDib: at = 22, usageAt = 4; return true;  // after the raster operation
    case kSetDibToDev: at = 18, usageAt = 0; return true;
    // The blits have a form without a bitmap, one word longer than the
    // record's function number says.
    case kDibStretchBlt: at = 20; return words != (function >> 8) + 3u;
    case kDibBitBlt: at = 16; return words != (function >> 8) + 3u;
    default: return false;
  }
}

bool findBitmap(const uint8_t *data, size_t size, DibLayout &layout, const uint8_t *&bits, size_t &bitsSize) {
  if (!data) return false;
  size_t pos = 0;
  if (fits(size, 0, 4) && le32(data) == kPlaceableKey) pos = kPlaceableBytes;
  if (!fits(size, pos, kHeaderBytes)) return false;
  const uint16_t type = le16(data + pos), headerWords = le16(data + pos + 2);
  if ((type != 1 && type != 2) || headerWords != 9) return false;
  for (pos += kHeaderBytes; fits(size, pos, kRecordHead);) {
    const uint64_t words = le32(data + pos);
    const uint16_t function = le16(data + pos + 4);
    if (words < 3 || !fits(size, pos, words * 2)) return false;
    if (function == kEof) break;
    const uint8_t *params = data + pos + kRecordHead;
    const size_t paramBytes = size_t(words * 2) - kRecordHead;
    size_t at = 0;
    int usageAt = -1;
    if (bitmapAt(function, words, at, usageAt)) {
      if (at > paramBytes || !parsePackedDib(params + at, paramBytes - at, layout, bits, bitsSize)) return false;
      const uint16_t usage = usageAt < 0 ? 0 : le16(params + usageAt);
      if (usage != 0 && layout.bits <= 8) return false;  // indices into a logical palette we do not keep
      return true;
    }
    pos += size_t(words * 2);
  }
  return false;
}

bool decode(const uint8_t *data, size_t size, Picture &out) { return decodeFoundBitmap(findBitmap, data, size, out); }

bool readInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  return readFoundBitmapInfo(findBitmap, data, size, out);
}

}  // namespace

const FormatCodec kWmfCodec = {decode, readInfo, nullptr, nullptr};

}  // namespace mur::codec
