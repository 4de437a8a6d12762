/*
 * Reads and writes the headers and pixel bits of device-independent bitmaps. parseDibHeader comes
 * first: it checks depth and compression and fills a DibLayout whose palette points into the
 * caller's bytes, which must outlive it. decodeDibBits then picks the plain or the run-length
 * decoder, and both place their rows through rowFor and produce RGBA. parsePackedDib handles bits
 * that follow the header, while the found-bitmap functions let a finder locate them. The writing
 * helpers share one header size and one row stride.
 */
#include "outside/codecs/dib_layout.h"

#include <bit>
#include <cstring>

#include "outside/codecs/byte_io.h"
#include "outside/codecs/format_codec.h"

namespace mur::codec {
namespace {

constexpr uint32_t kPlain = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// One channel of a masked pixel, scaled to 8 bits.
struct MaskChannel {
  uint32_t mask = 0, shift = 0, max = 0;
  // A zero mask leaves max at 0, which value() takes as a missing channel.
  explicit MaskChannel(uint32_t m) : mask(m) {
    if (m) {
      shift = uint32_t(std::countr_zero(m));
      max = m >> shift;
    }
  }
  uint8_t value(uint32_t pixel, uint8_t absent) const {
    if (!max) return absent;
    // Rounds to the nearest: mask 0x7C00 gives shift 10 and max 31, so 16 becomes (4080 + 15) / 31
    // = 132. A mask may cover all 32 bits, so the product needs 64.
    const uint64_t v = (pixel & mask) >> shift;
    return uint8_t((v * 255 + max / 2) / max);
  }
};

void paletteColour(const DibLayout &l, uint32_t index, uint8_t *dst) {
  // An index past the palette gives opaque black instead of reading beyond the table.
  if (index >= l.paletteCount) {
    dst[0] = dst[1] = dst[2] = 0;
  } else {
    const uint8_t *e = l.palette + size_t(index) * l.paletteEntryBytes;
    dst[0] = e[2], dst[1] = e[1], dst[2] = e[0];
  }
  dst[3] = 255;
}

uint8_t *rowFor(Picture &out, const DibLayout &l, int64_t storedRow) {
  // Bottom-up bitmaps are flipped here: stored row 0 of 5 is picture row 4.
  const int64_t y = l.topDown ? storedRow : l.height - 1 - storedRow;
  return out.rgba.data() + size_t(y) * size_t(l.width) * 4;
}

bool decodePlain(const DibLayout &l, const uint8_t *bits, size_t bitsSize, Picture &out) {
  const uint64_t stride = dibRowStride(l.width, l.bits);
  // The last row's padding may be missing.
  const uint64_t lastRow = (uint64_t(l.width) * uint64_t(l.bits) + 7) / 8;
  // This one check covers the reads of the loops below. Two rows of 3 pixels at 24 bits need 12 +
  // 9 = 21 bytes.
  if (!fits(bitsSize, stride * uint64_t(l.height - 1), lastRow)) return false;
  if (!allocatePicture(out, l.width, l.height)) return false;
  const MaskChannel r(l.masks[0]), g(l.masks[1]), b(l.masks[2]), a(l.masks[3]);
  bool anyAlpha = false;
  for (int64_t row = 0; row < l.height; ++row) {
    const uint8_t *s = bits + row * stride;
    uint8_t *d = rowFor(out, l, row);
    for (int64_t x = 0; x < l.width; ++x, d += 4) {
      switch (l.bits) {
        // The leftmost pixel sits in the highest bits: pixel 9 is bit 6 of byte 1.
        case 1: paletteColour(l, (s[x >> 3] >> (7 - (x & 7))) & 1, d); break;
        case 4: paletteColour(l, (s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15, d); break;
        case 8: paletteColour(l, s[x], d); break;
        case 24: d[0] = s[3 * x + 2], d[1] = s[3 * x + 1], d[2] = s[3 * x], d[3] = 255; break;
        default: {
          const uint32_t p = l.bits == 16 ? le16(s + 2 * x) : le32(s + 4 * x);
          d[0] = r.value(p, 0), d[1] = g.value(p, 0), d[2] = b.value(p, 0), d[3] = a.value(p, 255);
          anyAlpha |= d[3] != 0;
        }
      }
    }
  }
  // Many writers leave the fourth byte of 32-bit pixels zero: not alpha then.
  if (l.guessAlpha && !anyAlpha)
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

// Run-length bits, bottom row first. Pixels the stream skips (deltas, early
// ends of line or of the bitmap) stay transparent.
bool decodeRunLength(const DibLayout &l, const uint8_t *bits, size_t size, Picture &out) {
  if (!allocatePicture(out, l.width, l.height)) return false;
  out.rgba.zero();
  const bool four = l.compression == kRle4;
  int64_t x = 0, row = 0;
  auto put = [&](uint32_t index) {
    // Pixels beyond the right edge are dropped but still counted in x, so an overlong run does not
    // spill into the next row.
    if (x < l.width && row < l.height) paletteColour(l, index, rowFor(out, l, row) + x * 4);
    ++x;
  };
  size_t pos = 0;
  while (row < l.height) {
    if (!fits(size, pos, 2)) return row == l.height - 1 && x >= l.width;  // a missing end marker
    const uint8_t count = bits[pos], value = bits[pos + 1];
    pos += 2;
    if (count > 0) {
      // Four-bit runs alternate the two halves, high one first: count 5 with value 0x12 gives 1,
      // 2, 1, 2, 1.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0, ++row;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (!fits(size, pos, 2)) return false;
      // A delta moves right and on by stored rows, which is upwards in the picture. It may leave
      // the picture; put and the loop condition deal with that.
      x += bits[pos], row += bits[pos + 1];
      pos += 2;
    } else {
      // Five 4-bit pixels take 3 bytes, and pos then moves on by 4. Only the 3 bytes are required
      // to be present.
      const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
      if (!fits(size, pos, bytes)) return false;
      for (int i = 0; i < value; ++i) {
        const uint8_t b = four ? bits[pos + i / 2] : bits[pos + i];
        put(four ? ((i & 1) ? b & 15 : b >> 4) : b);
      }
      pos += (bytes + 1) & ~size_t(1);  // absolute runs are padded to a word
    }
  }
  return true;
}

}  // namespace

bool parseDibHeader(const uint8_t *info, size_t infoSize, DibLayout &l) {
  l = DibLayout{};
  if (!info || !fits(infoSize, 0, 4)) return false;
  const uint32_t headerSize = le32(info);
  // pos runs along the end of what has been read: first the header, then any masks behind it, and
  // so the start of the palette.
  uint64_t pos = headerSize;
  uint32_t colourCount = 0;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    if (!fits(infoSize, 0, 12)) return false;
    l.width = le16(info + 4), l.height = le16(info + 6), l.bits = le16(info + 10);
    l.paletteEntryBytes = 3;
    if (le16(info + 8) != 1) return false;  // one plane is all a bitmap has
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24) return false;
  } else {
    if (headerSize < 40 || !fits(infoSize, 0, headerSize)) return false;
    l.width = les32(info + 4);
    const int64_t height = les32(info + 8);
    l.topDown = height < 0;
    // Held in 64 bits, so even the lowest 32-bit height can be negated.
    l.height = height < 0 ? -height : height;
    if (le16(info + 12) != 1) return false;
    l.bits = le16(info + 14);
    l.compression = le32(info + 16);
    const int32_t xppm = les32(info + 24), yppm = les32(info + 28);
    l.resolution = {uint32_t(xppm > 0 ? xppm : 0), uint32_t(yppm > 0 ? yppm : 0), 2};
    colourCount = le32(info + 32);
    const uint32_t c = l.compression;
    const bool masked = c == kBitFields || c == kAlphaBitFields;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32) return false;
    // Run lengths go with their own depth only, and masks with 16 or 32 bits.
    if (c != kPlain && !(c == kRle8 && l.bits == 8) && !(c == kRle4 && l.bits == 4) &&
        !(masked && (l.bits == 16 || l.bits == 32)))
      return false;
    if ((c == kRle8 || c == kRle4) && l.topDown) return false;
    if (masked) {
      const uint32_t count = c == kAlphaBitFields ? 4 : 3;
      // Longer headers hold the masks themselves. The alpha mask is taken from 56 bytes on even
      // with plain bit fields, which is how writeDibHeader stores alpha.
      if (headerSize >= 52) {
        for (uint32_t i = 0; i < 3; ++i) l.masks[i] = le32(info + 40 + 4 * i);
        if (headerSize >= 56) l.masks[3] = le32(info + 52);
      } else {
        // A 40-byte header keeps its masks right after it.
        if (!fits(infoSize, pos, 4 * count)) return false;
        for (uint32_t i = 0; i < count; ++i) l.masks[i] = le32(info + pos + 4 * i);
        pos += 4 * count;
      }
    } else if (l.bits == 16) {
      // Five bits a channel and no alpha mask, so these pixels come out opaque.
      l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else if (l.bits == 32) {
      l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF, l.masks[3] = 0xFF000000;
      l.guessAlpha = true;
    }
  }
  if (l.width < 1 || l.height < 1) return false;
  // The palette: every entry of the indexed depths unless fewer are given;
  // higher depths may carry an optional table, which is skipped.
  uint64_t entries = colourCount;
  if (l.bits <= 8) {
    const uint32_t full = 1u << l.bits;
    if (entries == 0) entries = full;
    // Excess entries are not usable but still take up space: 300 declared at 8 bits give a
    // paletteCount of 256, while headerBytes skips all 300.
    l.paletteCount = uint32_t(entries < full ? entries : full);
  }
  const uint64_t paletteBytes = entries * l.paletteEntryBytes;
  // Only the usable entries must be present. Whether headerBytes lies within the data is left to
  // parsePackedDib, as the bits may be stored elsewhere.
  if (!fits(infoSize, pos, l.bits <= 8 ? uint64_t(l.paletteCount) * l.paletteEntryBytes : 0)) return false;
  l.palette = info + pos;
  l.headerBytes = pos + paletteBytes;
  return true;
}

// Expects a layout that parseDibHeader accepted. On false, out may hold part of a picture.
bool decodeDibBits(const DibLayout &l, const uint8_t *bits, size_t bitsSize, Picture &out) {
  if (!acceptableSize(l.width, l.height) || (!bits && bitsSize)) return false;
  out.resolution = l.resolution;
  if (l.compression == kRle8 || l.compression == kRle4) return decodeRunLength(l, bits, bitsSize, out);
  return decodePlain(l, bits, bitsSize, out);
}

bool parsePackedDib(const uint8_t *data, size_t size, DibLayout &layout, const uint8_t *&bits, size_t &bitsSize) {
  // The second check keeps the subtraction below from wrapping when the declared palette runs past
  // the data.
  if (!parseDibHeader(data, size, layout) || !fits(size, layout.headerBytes, 0)) return false;
  bits = data + layout.headerBytes;
  bitsSize = size - size_t(layout.headerBytes);
  return true;
}

uint32_t dibHeaderSize(int32_t channels) { return channels == 4 ? 108 : 40; }

// Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes and take 16.
uint64_t dibRowStride(int64_t width, int32_t bits) { return (uint64_t(width) * uint64_t(bits) + 31) / 32 * 4; }

// d must have room for dibHeaderSize(channels) bytes. The height is written positive, so the rows
// must follow bottom first.
void writeDibHeader(uint8_t *d, int32_t width, int32_t height, int32_t channels, const Resolution &ppm) {
  const uint32_t size = dibHeaderSize(channels);
  const int32_t bits = channels == 4 ? 32 : 24;
  std::memset(d, 0, size);
  putLe32(d, size);
  putLe32(d + 4, uint32_t(width));
  putLe32(d + 8, uint32_t(height));
  putLe16(d + 12, 1);
  putLe16(d + 14, uint32_t(bits));
  putLe32(d + 16, channels == 4 ? kBitFields : kPlain);
  putLe32(d + 20, uint32_t(dibRowStride(width, bits) * uint64_t(height)));
  putLe32(d + 24, ppm.x);
  putLe32(d + 28, ppm.y);
  if (channels == 4) {
    putLe32(d + 40, 0x00FF0000);
    putLe32(d + 44, 0x0000FF00);
    putLe32(d + 48, 0x000000FF);
    putLe32(d + 52, 0xFF000000);
    putLe32(d + 56, 0x73524742);  // colour space 'sRGB'
  }
}

void packDibRow(const uint8_t *src, int32_t width, int32_t channels, uint8_t *dst) {
  uint8_t *d = dst;
  for (int32_t x = 0; x < width; ++x, src += channels) {
    *d++ = src[2], *d++ = src[1], *d++ = src[0];
    if (channels == 4) *d++ = src[3];
  }
  // dst must hold the whole stride, not just the pixels. The padding is zeroed, so no stale bytes
  // reach the output; 32-bit rows have none.
  const uint64_t stride = dibRowStride(width, channels * 8);
  while (uint64_t(d - dst) < stride) *d++ = 0;
}

bool decodeFoundBitmap(FindBitmap find, const uint8_t *data, size_t size, Picture &out) {
  DibLayout layout;
  const uint8_t *bits = nullptr;
  size_t bitsSize = 0;
  if (!find(data, size, layout, bits, bitsSize) || !decodeDibBits(layout, bits, bitsSize, out)) return false;
  // Whatever resolution the bitmap's header gave is dropped; readFoundBitmapInfo reports none
  // either, so the two agree.
  out.resolution = {};
  return true;
}

bool readFoundBitmapInfo(FindBitmap find, const uint8_t *data, size_t size, PictureInfo &out) {
  DibLayout layout;
  const uint8_t *bits = nullptr;
  size_t bitsSize = 0;
  if (!find(data, size, layout, bits, bitsSize) || !acceptableSize(layout.width, layout.height)) return false;
  out = {int32_t(layout.width), int32_t(layout.height), {}};
  return true;
}

}  // namespace mur::codec
