// Enhanced metafiles, as far as a picture goes: the reader takes the bitmap
// of the first StretchDIBits or SetDIBitsToDevice record; the writer writes
// the header, one StretchDIBits record with the 24-bit picture and the end.
#include "outside/codecs/byte_io.h"
#include "outside/codecs/dib_layout.h"
#include "outside/codecs/own_formats.h"

namespace mur::codec {
namespace {

constexpr uint32_t kHeaderRecord = 1, kEof = 14, kSetDIBitsToDevice = 80, kStretchDIBits = 81;
constexpr uint32_t kHeaderBytes = 108;  // with the pixel format and micrometre fields
constexpr uint32_t kStretchBytes = 80;
constexpr uint32_t kEofBytes = 20;

// The first bitmap record's header and bits, each checked to lie within it.
bool findBitmap(const uint8_t *data, size_t size, DibLayout &layout, const uint8_t *&bits, size_t &bitsSize) {
  if (!data || !fits(size, 0, 8) || le32(data) != kHeaderRecord) return false;
  for (size_t pos = 0; fits(size, pos, 8);) {
    const uint32_t type = le32(data + pos), length = le32(data + pos + 4);
    if (length < 8 || !fits(size, pos, length)) return false;
    const uint8_t *r = data + pos;
    if ((type == kStretchDIBits && length >= kStretchBytes) || (type == kSetDIBitsToDevice && length >= 76)) {
      const uint32_t infoAt = le32(r + 48), infoBytes = le32(r + 52), bitsAt = le32(r + 56), bitsBytes = le32(r + 60);
      const uint32_t usage = le32(r + 64);
      if (!fits(length, infoAt, infoBytes) || !fits(length, bitsAt, bitsBytes)) return false;
      if (!parseDibHeader(r + infoAt, infoBytes, layout)) return false;
      if (usage != 0 && layout.bits <= 8) return false;  // indices into a logical palette we do not keep
      bits = r + bitsAt, bitsSize = bitsBytes;
      return true;
    }
    if (type == kEof) break;
    pos += length;
  }
  return false;
}

bool decode(const uint8_t *data, size_t size, Picture &out) { return decodeFoundBitmap(findBitmap, data, size, out); }

bool readInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  return readFoundBitmapInfo(findBitmap, data, size, out);
}

void putRect(uint8_t *p, int32_t right, int32_t bottom) {
  putLe32(p, 0), putLe32(p + 4, 0), putLe32(p + 8, uint32_t(right)), putLe32(p + 12, uint32_t(bottom));
}

bool encode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
            const WriteOptions &options) {
  const uint64_t rowBytes = dibRowStride(width, 24);
  const uint64_t bitsBytes = rowBytes * uint64_t(height);
  const uint64_t recordBytes = kStretchBytes + 40 + bitsBytes;
  const uint64_t total = kHeaderBytes + recordBytes + kEofBytes;
  Buffer<uint8_t> row;
  if (total > UINT32_MAX || !row.tryAllocate(size_t(rowBytes))) return false;

  // The frame in hundredths of a millimetre, on a reference device of 96
  // pixels an inch.
  uint8_t h[kHeaderBytes] = {};
  putLe32(h, kHeaderRecord);
  putLe32(h + 4, kHeaderBytes);
  putRect(h + 8, width - 1, height - 1);
  putRect(h + 24, int32_t(int64_t(width) * 2540 / 96), int32_t(int64_t(height) * 2540 / 96));
  putLe32(h + 40, 0x464D4520);  // " EMF"
  putLe32(h + 44, 0x10000);
  putLe32(h + 48, uint32_t(total));
  putLe32(h + 52, 3);  // records
  putLe16(h + 56, 1);  // handles: the reserved zero
  putLe32(h + 72, 1920), putLe32(h + 76, 1080);  // the reference device in pixels
  putLe32(h + 80, 508), putLe32(h + 84, 286);    // and millimetres
  putLe32(h + 100, 508000), putLe32(h + 104, 285750);

  uint8_t s[kStretchBytes + 40] = {};
  putLe32(s, kStretchDIBits);
  putLe32(s + 4, uint32_t(recordBytes));
  putRect(s + 8, width - 1, height - 1);
  putLe32(s + 32, uint32_t(width));   // source width
  putLe32(s + 36, uint32_t(height));  // and height
  putLe32(s + 48, kStretchBytes);
  putLe32(s + 52, 40);
  putLe32(s + 56, kStretchBytes + 40);
  putLe32(s + 60, uint32_t(bitsBytes));
  putLe32(s + 64, 0);           // the colours are RGB
  putLe32(s + 68, 0x00CC0020);  // plain copy
  putLe32(s + 72, uint32_t(width));
  putLe32(s + 76, uint32_t(height));
  writeDibHeader(s + kStretchBytes, width, height, 3, {});
  if (!writeAll(file, h, sizeof h) || !writeAll(file, s, sizeof s)) return false;

  Buffer<uint8_t> rgbRow;
  if (options.channels == 4 && !rgbRow.tryAllocate(size_t(width) * 3)) return false;
  for (int64_t y = height - 1; y >= 0; --y) {
    const uint8_t *src = pixels + y * stride;
    if (options.channels == 4) {
      for (int32_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) rgbRow[size_t(x) * 3 + c] = src[size_t(x) * 4 + c];
      src = rgbRow.data();
    }
    packDibRow(src, width, 3, row.data());
    if (!writeAll(file, row.data(), row.size())) return false;
  }
  uint8_t eof[kEofBytes] = {};
  putLe32(eof, kEof);
  putLe32(eof + 4, kEofBytes);
  putLe32(eof + 12, 16);  // where the (empty) palette would start
  putLe32(eof + 16, kEofBytes);
  return writeAll(file, eof, sizeof eof) && std::fflush(file) == 0 && !std::ferror(file);
}

}  // namespace

const FormatCodec kEmfCodec = {decode, readInfo, encode, nullptr};

}  // namespace mur::codec
