// PSD files, read from the merged image: grey or RGB, 8 or 16 bits a
// sample, raw or PackBits; a second (grey) or fourth (RGB) channel is alpha.
// Written as 8-bit RGB, raw, with the resolution resource when given in
// pixels per inch.
#include <cstring>

#include "outside/codecs/byte_io.h"
#include "outside/codecs/own_formats.h"

namespace mur::codec {
namespace {

constexpr size_t kHeader = 26;
constexpr uint16_t kResolutionInfo = 0x03ED;
constexpr uint16_t kGrey = 1, kRgb = 3;

struct PsdLayout {
  int64_t width = 0, height = 0;
  uint32_t channels = 0, depth = 0, mode = 0;
  Resolution resolution;
  size_t imageAt = 0;  // the compression code of the merged image
};

// The length-prefixed section at pos; false when it runs past the end.
bool section(const uint8_t *data, size_t size, size_t &pos, size_t &start, size_t &length) {
  if (!fits(size, pos, 4)) return false;
  const uint32_t n = be32(data + pos);
  if (!fits(size, pos + 4, n)) return false;
  start = pos + 4, length = n;
  pos += 4 + size_t(n);
  return true;
}

void readResources(const uint8_t *data, size_t start, size_t length, Resolution &res) {
  const uint8_t *p = data + start;
  size_t pos = 0;
  while (fits(length, pos, 7)) {
    const uint16_t id = be16(p + pos + 4);
    const size_t nameBytes = (size_t(p[pos + 6]) + 2) & ~size_t(1);  // a Pascal string padded to even
    const size_t sizeAt = pos + 6 + nameBytes;
    if (!fits(length, sizeAt, 4)) return;
    const uint32_t n = be32(p + sizeAt);
    if (!fits(length, sizeAt + 4, n)) return;
    if (id == kResolutionInfo && n >= 16) {
      const uint8_t *r = p + sizeAt + 4;
      const uint16_t unit = be16(r + 4);  // 1: per inch, 2: per centimetre
      if (unit == 1 || unit == 2) res = {be32(r) >> 16, be32(r + 8) >> 16, unit == 1 ? 2 : 3};
    }
    pos = sizeAt + 4 + ((size_t(n) + 1) & ~size_t(1));
  }
}

bool parse(const uint8_t *data, size_t size, PsdLayout &l) {
  if (!data || !fits(size, 0, kHeader) || std::memcmp(data, "8BPS", 4) != 0 || be16(data + 4) != 1) return false;
  l.channels = be16(data + 12), l.height = be32(data + 14), l.width = be32(data + 18);
  l.depth = be16(data + 22), l.mode = be16(data + 24);
  if ((l.mode != kGrey && l.mode != kRgb) || (l.depth != 8 && l.depth != 16)) return false;
  if (l.channels < (l.mode == kRgb ? 3u : 1u) || l.channels > 56) return false;
  size_t pos = kHeader, start = 0, length = 0;
  if (!section(data, size, pos, start, length)) return false;  // colour mode data
  if (!section(data, size, pos, start, length)) return false;  // image resources
  readResources(data, start, length, l.resolution);
  if (!section(data, size, pos, start, length)) return false;  // layers and masks
  if (!fits(size, pos, 2)) return false;
  l.imageAt = pos;
  return true;
}

// One PackBits row into exactly n bytes; false when it is cut or short.
bool unpackRow(const uint8_t *src, size_t srcSize, uint8_t *dst, size_t n) {
  size_t i = 0, o = 0;
  while (o < n) {
    if (i >= srcSize) return false;
    const int8_t c = int8_t(src[i++]);
    if (c >= 0) {
      const size_t run = size_t(c) + 1;
      if (!fits(srcSize, i, run) || run > n - o) return false;
      std::memcpy(dst + o, src + i, run);
      i += run, o += run;
    } else if (c != -128) {
      const size_t run = size_t(1 - c);
      if (i >= srcSize || run > n - o) return false;
      std::memset(dst + o, src[i++], run);
      o += run;
    }
  }
  return true;
}

bool decode(const uint8_t *data, size_t size, Picture &out) {
  PsdLayout l;
  if (!parse(data, size, l) || !acceptableSize(l.width, l.height)) return false;
  const uint32_t colours = l.mode == kRgb ? 3 : 1;
  const uint32_t used = l.channels > colours ? colours + 1 : colours;  // the first extra channel is alpha
  const uint32_t sample = l.depth / 8;
  const uint64_t rowBytes = uint64_t(l.width) * sample;
  const uint16_t compression = be16(data + l.imageAt);
  const size_t pixelsAt = l.imageAt + 2;
  const size_t available = size - pixelsAt;
  if (compression == 0) {
    if (!fits(available, 0, rowBytes * uint64_t(l.height) * used)) return false;
  } else if (compression == 1) {
    // A row count table of every channel, then the rows; 2 bytes give at most 128.
    const uint64_t table = uint64_t(l.channels) * uint64_t(l.height) * 2;
    if (!fits(available, 0, table) || rowBytes * uint64_t(l.height) * used / 64 > available) return false;
  } else {
    return false;  // deflate-compressed merged images are not read
  }
  Buffer<uint8_t> row;
  if (!row.tryAllocate(size_t(rowBytes)) || !allocatePicture(out, l.width, l.height)) return false;
  if (used == colours) out.rgba.fill(255);  // alpha; colours are all written below

  const uint8_t *counts = data + pixelsAt;
  size_t rlePos = pixelsAt + size_t(uint64_t(l.channels) * uint64_t(l.height) * 2);
  for (uint32_t c = 0; c < used; ++c) {
    for (int64_t y = 0; y < l.height; ++y) {
      const uint8_t *src;
      if (compression == 0) {
        src = data + pixelsAt + size_t((uint64_t(c) * uint64_t(l.height) + uint64_t(y)) * rowBytes);
      } else {
        const size_t n = be16(counts + 2 * (size_t(c) * size_t(l.height) + size_t(y)));
        if (!fits(size, rlePos, n) || !unpackRow(data + rlePos, n, row.data(), size_t(rowBytes))) return false;
        rlePos += n;
        src = row.data();
      }
      uint8_t *d = out.rgba.data() + size_t(y) * size_t(l.width) * 4;
      const int targets = (c < colours) ? (colours == 1 ? 3 : 1) : 1;
      const size_t first = c < colours ? (colours == 1 ? 0 : c) : 3;
      for (int64_t x = 0; x < l.width; ++x, d += 4) {
        const uint8_t v = sample == 1 ? src[x] : to8(be16(src + 2 * x));
        for (int t = 0; t < targets; ++t) d[first + size_t(t)] = v;
      }
    }
  }
  out.resolution = l.resolution;
  return true;
}

bool readInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  PsdLayout l;
  if (!parse(data, size, l) || !acceptableSize(l.width, l.height)) return false;
  out = {int32_t(l.width), int32_t(l.height), l.resolution};
  return true;
}

bool encode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
            const WriteOptions &options) {
  if (width > 30000 || height > 30000) return false;  // the limits of this version of the format
  Buffer<uint8_t> plane;
  if (!plane.tryAllocate(size_t(width))) return false;
  uint8_t h[kHeader + 4] = {'8', 'B', 'P', 'S'};
  putBe16(h + 4, 1);
  putBe16(h + 12, 3);
  putBe32(h + 14, uint32_t(height));
  putBe32(h + 18, uint32_t(width));
  putBe16(h + 22, 8);
  putBe16(h + 24, kRgb);  // then an empty colour mode section
  if (!writeAll(file, h, sizeof h)) return false;

  uint8_t resources[4 + 28] = {};
  size_t resourceBytes = 0;
  if (options.resolution.unit == 2) {
    uint8_t *r = resources + 4;
    std::memcpy(r, "8BIM", 4);
    putBe16(r + 4, kResolutionInfo);  // an empty name takes two bytes
    putBe32(r + 8, 16);
    const uint32_t x = options.resolution.x > 0xFFFF ? 0xFFFF : options.resolution.x;
    const uint32_t y = options.resolution.y > 0xFFFF ? 0xFFFF : options.resolution.y;
    putBe32(r + 12, x << 16);
    putBe16(r + 16, 1);  // pixels per inch
    putBe16(r + 18, 1);  // width shown in inches
    putBe32(r + 20, y << 16);
    putBe16(r + 24, 1);
    putBe16(r + 26, 1);
    resourceBytes = 28;
  }
  putBe32(resources, uint32_t(resourceBytes));
  const uint8_t noLayers[4 + 2] = {};  // an empty layer section, then raw samples
  if (!writeAll(file, resources, 4 + resourceBytes) || !writeAll(file, noLayers, sizeof noLayers)) return false;
  for (int c = 0; c < 3; ++c)
    for (int64_t y = 0; y < height; ++y) {
      const uint8_t *row = pixels + y * stride;
      for (int32_t x = 0; x < width; ++x) plane[size_t(x)] = row[size_t(x) * options.channels + c];
      if (!writeAll(file, plane.data(), plane.size())) return false;
    }
  return std::fflush(file) == 0 && !std::ferror(file);
}

}  // namespace

const FormatCodec kPsdCodec = {decode, readInfo, encode, nullptr};

}  // namespace mur::codec
