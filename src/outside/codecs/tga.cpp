// TGA files: colour-mapped, true colour and grey, raw or run-length, with
// the origin at either corner. Written as true colour, top-left origin, with
// the 2.0 footer.
#include <cstring>
#include <memory>

#include "outside/codecs/byte_io.h"
#include "outside/codecs/own_formats.h"

namespace mur::codec {
namespace {

// Converts TGA bytes to RGBA and writes pictures back as uncompressed TGA. When reading, parse
// checks the header and locates the colour map and pixels, PixelDecoder turns one stored value
// into RGBA, and decode walks the raw or packed data, placing each pixel according to the origin
// bits. When writing, whole pictures and single rows share TgaLines, which needs start, then every
// row, then finish.
constexpr size_t kHeader = 18;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its terminating zero: 18 bytes

// map points into the caller's bytes and is null when the file has none, so a layout must not
// outlive the data. mapFirst is the pixel value that selects the first stored entry.
struct TgaLayout {
  int64_t width = 0, height = 0;
  uint8_t type = 0, depth = 0, descriptor = 0;
  const uint8_t *map = nullptr;
  uint32_t mapFirst = 0, mapLength = 0, mapDepth = 0;
  size_t pixelsAt = 0;
};

bool validDepth(uint32_t d) { return d == 15 || d == 16 || d == 24 || d == 32; }

// Checks the header and the map but not that the pixels are present; decode does that, so readInfo
// can answer for a file cut short in its pixels.
bool parse(const uint8_t *data, size_t size, TgaLayout &l) {
  if (!data || !fits(size, 0, kHeader)) return false;
  const uint8_t idLength = data[0], mapType = data[1];
  l.type = data[2];
  l.mapFirst = le16(data + 3), l.mapLength = le16(data + 5), l.mapDepth = data[7];
  l.width = le16(data + 12), l.height = le16(data + 14);
  l.depth = data[16], l.descriptor = data[17];
  if (mapType > 1 || l.width < 1 || l.height < 1) return false;
  uint64_t pos = kHeader + idLength;
  if (mapType == 1) {
    if (!validDepth(l.mapDepth)) return false;
    // Entries take whole bytes: 256 entries of 15 bits are 256 * 2 = 512 bytes. A map in a
    // true-colour or grey file goes unused but must still be stepped over.
    const uint64_t mapBytes = uint64_t(l.mapLength) * ((l.mapDepth + 7) / 8);
    if (!fits(size, pos, mapBytes)) return false;
    l.map = data + pos;
    pos += mapBytes;
  }
  // Bit 3 marks run-length data; clearing it folds types 9, 10 and 11 onto 1, 2 and 3.
  switch (l.type & ~8) {
    case 1: if (mapType != 1 || (l.depth != 8 && l.depth != 16)) return false; break;
    case 2: if (!validDepth(l.depth)) return false; break;
    case 3: if (l.depth != 8 && l.depth != 16) return false; break;  // 16: grey and alpha
    default: return false;
  }
  // Keeps pixelsAt within the data, so that size - pixelsAt in decode cannot wrap.
  if (l.type > 11 || !fits(size, pos, 0)) return false;
  l.pixelsAt = size_t(pos);
  return true;
}

// One true-colour value of 15, 16, 24 or 32 bits as RGBA.
void colour(const uint8_t *s, uint32_t depth, bool alphaBit, uint8_t *d) {
  if (depth == 15 || depth == 16) {
    const uint32_t v = le16(s);
    // Repeating the top three bits below makes the ends of the range exact: 31 gives 248 | 7 =
    // 255, 16 gives 128 | 4 = 132, and 0 stays 0.
    auto five = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
    d[0] = five((v >> 10) & 31), d[1] = five((v >> 5) & 31), d[2] = five(v & 31);
    // The top bit counts as alpha only when the descriptor declares alpha bits; otherwise the
    // pixel is opaque.
    d[3] = depth == 16 && alphaBit ? ((v & 0x8000) ? 255 : 0) : 255;
  } else {
    // Samples are stored blue first.
    d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = depth == 32 ? s[3] : 255;
  }
}

class PixelDecoder {
 public:
  explicit PixelDecoder(const TgaLayout &l) : l_(l), alphaBit_((l.descriptor & 15) != 0) {}
  void operator()(const uint8_t *s, uint8_t *d) const {
    switch (l_.type & ~8) {
      case 1: {
        const uint32_t index = l_.depth == 8 ? s[0] : le16(s);
        // An index outside the map gives opaque black instead of a read past the table. With
        // mapFirst 16 and mapLength 8, values 16 to 23 are valid. The lower bound is tested first
        // so the subtraction cannot wrap.
        if (index < l_.mapFirst || index - l_.mapFirst >= l_.mapLength) {
          d[0] = d[1] = d[2] = 0, d[3] = 255;
        } else {
          const uint32_t bytes = (l_.mapDepth + 7) / 8;
          colour(l_.map + size_t(index - l_.mapFirst) * bytes, l_.mapDepth, alphaBit_, d);
        }
        break;
      }
      case 2: colour(s, l_.depth, alphaBit_, d); break;
      default: d[0] = d[1] = d[2] = s[0], d[3] = l_.depth == 16 ? s[1] : 255;
    }
  }

 private:
  // Held by reference: the layout must outlive the decoder.
  const TgaLayout &l_;
  bool alphaBit_;
};

bool decode(const uint8_t *data, size_t size, Picture &out) {
  TgaLayout l;
  if (!parse(data, size, l)) return false;
  const uint64_t count = uint64_t(l.width) * uint64_t(l.height);
  const uint32_t bytes = (l.depth + 7) / 8;
  const bool rle = l.type & 8;
  // Raw pixels must all be there; a run-length packet holds at most 128.
  const uint64_t available = size - l.pixelsAt;
  // Refuses impossible sizes before allocating. With 3-byte pixels, 400 remaining bytes hold at
  // most 100 packets, so more than 12800 pixels cannot be genuine.
  if (rle ? count > available / (1 + bytes) * 128 : !fits(size, l.pixelsAt, count * bytes)) return false;
  if (!allocatePicture(out, l.width, l.height)) return false;
  const bool top = l.descriptor & 0x20, right = l.descriptor & 0x10;
  const PixelDecoder pixel(l);
  // Maps the i-th stored pixel to its place in a top-first picture; i must be below count. In a 4
  // by 3 file with a bottom-left origin, pixel 0 goes to row 2, byte offset 32.
  auto target = [&](uint64_t i) {
    const int64_t sx = int64_t(i % uint64_t(l.width)), sy = int64_t(i / uint64_t(l.width));
    const int64_t x = right ? l.width - 1 - sx : sx, y = top ? sy : l.height - 1 - sy;
    return out.rgba.data() + (size_t(y) * size_t(l.width) + size_t(x)) * 4;
  };
  const uint8_t *p = data + l.pixelsAt, *end = data + size;
  for (uint64_t i = 0; i < count;) {
    if (!rle) {
      pixel(p, target(i++));
      p += bytes;
      continue;
    }
    // Packets may run on across rows.
    if (end - p < 1 + ptrdiff_t(bytes)) return false;
    const uint8_t head = *p++;
    const uint32_t n = (head & 0x7F) + 1u;
    if (head & 0x80) {
      // The last packet may claim more pixels than remain; the surplus is dropped. The repeated
      // value is stored once, so p moves on once, after the loop.
      for (uint32_t k = 0; k < n && i < count; ++k) pixel(p, target(i++));
      p += bytes;
    } else {
      // The whole literal packet must be present, even any part beyond the last pixel.
      if (uint64_t(end - p) < uint64_t(n) * bytes) return false;
      for (uint32_t k = 0; k < n && i < count; ++k, p += bytes) pixel(p, target(i++));
    }
  }
  // A 32-bit file whose alpha bytes are all zero carries no alpha.
  if (l.depth == 32 && (l.type & ~8) == 2) {
    // One non-zero alpha byte anywhere keeps all the stored alpha.
    bool any = false;
    for (size_t i = 3; i < out.rgba.size() && !any; i += 4) any = out.rgba[i] != 0;
    if (!any)
      for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  }
  return true;
}

bool readInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  TgaLayout l;
  if (!parse(data, size, l) || !acceptableSize(l.width, l.height)) return false;
  out = {int32_t(l.width), int32_t(l.height), {}};
  return true;
}

// 32 bits from RGBA32, 24 from RGB24; rows top first.
class TgaLines final : public LineWriter {
 public:
  TgaLines(std::FILE *file, int32_t width, int32_t height, int32_t channels)
      : file_(file), width_(width), height_(height), channels_(channels) {}

  bool start() {
    // Width and height are 16-bit fields in the header. The row buffer is allocated once here and
    // reused by every writeRow.
    if (width_ > 65535 || height_ > 65535 || !row_.tryAllocate(size_t(width_) * size_t(channels_))) return false;
    uint8_t h[kHeader] = {};
    h[2] = 2;
    putLe16(h + 12, uint32_t(width_));
    putLe16(h + 14, uint32_t(height_));
    h[16] = uint8_t(channels_ * 8);
    h[17] = uint8_t(0x20 | (channels_ == 4 ? 8 : 0));  // top-left origin, alpha bits
    return writeAll(file_, h, sizeof h);
  }

  bool writeRow(const uint8_t *row) override {
    if (!row || rows_ >= height_) return false;
    // Red and blue are swapped in a separate buffer, so the caller's row stays unchanged.
    uint8_t *d = row_.data();
    for (int32_t x = 0; x < width_; ++x, row += channels_, d += channels_) {
      d[0] = row[2], d[1] = row[1], d[2] = row[0];
      if (channels_ == 4) d[3] = row[3];
    }
    ++rows_;
    return writeAll(file_, row_.data(), row_.size());
  }

  bool finish() override {
    if (rows_ != height_) return false;
    uint8_t footer[26] = {};  // no extension area, no developer directory
    // The signature fills bytes 8 to 25, after two zero 4-byte offsets.
    std::memcpy(footer + 8, kFooterSignature, sizeof kFooterSignature);
    // Flushing brings out errors from writes that were still buffered.
    return writeAll(file_, footer, sizeof footer) && std::fflush(file_) == 0 && !std::ferror(file_);
  }

 private:
  std::FILE *file_;
  int32_t width_, height_, channels_, rows_ = 0;
  Buffer<uint8_t> row_;
};

// Keeps the concrete type for encode; openLines only converts the pointer for the codec table.
std::unique_ptr<TgaLines> startLines(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  auto lines = std::make_unique<TgaLines>(file, width, height, options.channels);
  if (!lines->start()) return nullptr;
  return lines;
}

std::unique_ptr<LineWriter> openLines(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  return startLines(file, width, height, options);
}

bool encode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
            const WriteOptions &options) {
  auto lines = startLines(file, width, height, options);
  if (!lines) return false;
  return writeAllRows(*lines, pixels, height, stride);
}

}  // namespace

const FormatCodec kTgaCodec = {decode, readInfo, encode, openLines};

}  // namespace mur::codec
