// PCX files: 1 bit (one plane, or up to four planes of the header's
// 16-colour palette), 4 bits, 8 bits with the 256-colour palette at the end
// (grey when it is missing), and 24 or 32 bits as three or four planes.
// Written as 24 bits, three run-length planes a row.
#include "outside/codecs/byte_io.h"
#include "outside/codecs/own_formats.h"

namespace mur::codec {
namespace {

constexpr size_t kHeader = 128;
constexpr size_t kTrailingPalette = 769;  // the marker 12, then 256 RGB entries

// lineBytes is the length of one plane's row; a full scanline is planes times that.
struct PcxLayout {
  int64_t width = 0, height = 0;
  uint32_t bits = 0, planes = 0, lineBytes = 0;
  bool compressed = true;
};

bool parse(const uint8_t *data, size_t size, PcxLayout &l) {
  if (!data || !fits(size, 0, kHeader) || data[0] != 10 || data[2] > 1) return false;
  l.compressed = data[2] == 1;
  l.bits = data[3], l.planes = data[65], l.lineBytes = le16(data + 66);
  // The corners are inclusive: xmin 0 and xmax 99 make a width of 100. A maximum below the minimum
  // by more than nothing gives a size under 1, refused below.
  const int64_t xmin = le16(data + 4), ymin = le16(data + 6), xmax = le16(data + 8), ymax = le16(data + 10);
  l.width = xmax - xmin + 1, l.height = ymax - ymin + 1;
  const bool known = (l.bits == 1 && l.planes >= 1 && l.planes <= 4) || (l.bits == 4 && l.planes == 1) ||
                     (l.bits == 8 && (l.planes == 1 || l.planes == 3 || l.planes == 4));
  // The last test keeps decode's reads inside each plane's row. A 1-bit row 10 pixels wide needs 2
  // bytes: 16 bits are enough, 8 are refused.
  return known && l.width >= 1 && l.height >= 1 &&
         uint64_t(l.lineBytes) * 8 >= uint64_t(l.width) * l.bits;
}

bool decode(const uint8_t *data, size_t size, Picture &out) {
  PcxLayout l;
  if (!parse(data, size, l)) return false;
  const uint64_t scanline = uint64_t(l.planes) * l.lineBytes;
  // Checked against the data before anything is allocated: 1000 bytes after the header can claim
  // at most 63062 bytes of scanlines.
  const uint64_t total = scanline * uint64_t(l.height);
  // A run byte pair gives at most 63 bytes.
  if (total / 63 > size - kHeader) return false;
  if (!acceptableSize(l.width, l.height)) return false;
  Buffer<uint8_t> line;
  if (!line.tryAllocate(size_t(scanline)) || !allocatePicture(out, l.width, l.height)) return false;

  uint8_t palette[256][3];
  if (l.bits == 8 && l.planes == 1) {
    // The size test also keeps size - kTrailingPalette from wrapping below zero.
    const bool trailing = size >= kHeader + kTrailingPalette && data[size - kTrailingPalette] == 12;
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        palette[i][c] = trailing ? data[size - kTrailingPalette + 1 + 3 * i + c] : uint8_t(i);
  } else if (l.bits == 1 && l.planes == 1) {
    palette[0][0] = palette[0][1] = palette[0][2] = 0;
    palette[1][0] = palette[1][1] = palette[1][2] = 255;
  } else {
    // Only 16 entries are filled, which is enough: 4 bits, or one bit from each of up to four
    // planes, give an index of at most 15.
    for (int i = 0; i < 16; ++i)
      for (int c = 0; c < 3; ++c) palette[i][c] = data[16 + 3 * i + c];
  }

  size_t pos = kHeader;
  uint32_t run = 0;
  uint8_t runValue = 0;
  for (int64_t y = 0; y < l.height; ++y) {
    // Runs may go on into the next scanline.
    for (uint64_t i = 0; i < scanline; ++i) {
      if (run == 0) {
        if (pos >= size) return false;
        const uint8_t b = data[pos++];
        // The top two bits mark a run and the low six are its count: 0xC5, 7 stands for five bytes
        // of 7. In uncompressed files such bytes are plain data.
        if (l.compressed && b >= 0xC0) {
          if (pos >= size) return false;
          run = b & 0x3F, runValue = data[pos++];
          if (run == 0) {
            // A count of zero yields no byte, so the loop's ++i is undone and the same position
            // tried again. At i = 0 the unsigned value wraps and comes straight back.
            --i;
            continue;
          }
        } else {
          run = 1, runValue = b;
        }
      }
      line[i] = runValue;
      --run;
    }
    uint8_t *d = out.rgba.data() + size_t(y) * size_t(l.width) * 4;
    for (int64_t x = 0; x < l.width; ++x, d += 4) {
      if (l.bits == 8 && l.planes >= 3) {
        // The planes of a row lie one after another, lineBytes apart, padding included.
        for (uint32_t c = 0; c < 3; ++c) d[c] = line[c * l.lineBytes + x];
        d[3] = l.planes == 4 ? line[3 * l.lineBytes + x] : 255;
        continue;
      }
      uint32_t index = 0;
      if (l.bits == 8) {
        index = line[x];
      } else if (l.bits == 4) {
        // The left pixel of each pair is in the high four bits.
        index = (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
      } else {
        // Plane p gives bit p of the index, and the leftmost pixel is bit 7. Pixel 10 is bit 5 of
        // byte 1 in each plane; set in planes 0 and 2 alone, it makes index 5.
        for (uint32_t p = 0; p < l.planes; ++p) index |= ((line[p * l.lineBytes + (x >> 3)] >> (7 - (x & 7))) & 1u) << p;
      }
      d[0] = palette[index][0], d[1] = palette[index][1], d[2] = palette[index][2], d[3] = 255;
    }
  }
  out.resolution = {};
  return true;
}

// Looks at the header only, so a file with its pixel data cut off can pass here and still fail in
// decode.
bool readInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  PcxLayout l;
  if (!parse(data, size, l) || !acceptableSize(l.width, l.height)) return false;
  out = {int32_t(l.width), int32_t(l.height), {}};
  return true;
}

// One plane's bytes of a row, run-length coded within the row.
size_t packLine(const uint8_t *src, size_t n, uint8_t *dst) {
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    size_t r = 1;
    while (i + r < n && r < 63 && src[i + r] == src[i]) ++r;
    // A single byte of 0xC0 or more needs a count of 1, or it would be read as a count itself. 7,
    // 7, 7, 0xC8 becomes 0xC3, 7, 0xC1, 0xC8.
    if (r > 1 || src[i] >= 0xC0) dst[o++] = uint8_t(0xC0 | r);
    dst[o++] = src[i];
    i += r;
  }
  return o;
}

bool encode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
            const WriteOptions &options) {
  if (width > 65535 || height > 65535) return false;
  const size_t lineBytes = (size_t(width) + 1) & ~size_t(1);  // even, as readers expect
  Buffer<uint8_t> plane, packed;
  // packed holds the worst case of packLine, two bytes for each one.
  if (!plane.tryAllocate(lineBytes) || !packed.tryAllocate(lineBytes * 2)) return false;
  uint8_t h[kHeader] = {10, 5, 1, 8};
  // Inclusive corners again: a width of 100 is stored as 99, with the minimum left at zero.
  putLe16(h + 8, uint32_t(width - 1));
  putLe16(h + 10, uint32_t(height - 1));
  putLe16(h + 12, 72);
  putLe16(h + 14, 72);
  h[65] = 3;
  putLe16(h + 66, uint32_t(lineBytes));
  putLe16(h + 68, 1);  // colour
  if (!writeAll(file, h, sizeof h)) return false;
  // With an odd width the loop below never writes the last byte of plane; this keeps that padding
  // zero.
  plane.zero();
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t *row = pixels + y * stride;
    for (int c = 0; c < 3; ++c) {
      for (int32_t x = 0; x < width; ++x) plane[size_t(x)] = row[size_t(x) * options.channels + c];
      if (!writeAll(file, packed.data(), packLine(plane.data(), lineBytes, packed.data()))) return false;
    }
  }
  // Buffered bytes may reach the disk only now, so a late write error shows up here.
  return std::fflush(file) == 0 && !std::ferror(file);
}

}  // namespace

// The null entry makes openLineWriter return null for PCX.
const FormatCodec kPcxCodec = {decode, readInfo, encode, nullptr};

}  // namespace mur::codec
