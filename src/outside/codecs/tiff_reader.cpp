// TIFF reading: the first page, decoded to RGBA32.
//
// The common layouts (interleaved grey, palette and RGB of 1 to 16 bits,
// with an alpha sample associated or not, in strips or tiles under any
// compression libtiff decodes) are converted here sample by sample, so 16-bit
// samples round and unassociated alpha comes back exactly. Everything else
// (separate planes, CMYK, YCbCr outside JPEG, CIE Lab, float samples) goes
// through libtiff's RGBA interface.
#include <cmath>
#include <cstring>

#include "outside/codecs/tiff_gif_codecs.h"
#include "outside/codecs/tiff_io.h"

namespace mur::codec {
namespace {

// A strip or tile larger than this is not decoded (a 65535-wide row of
// 16-bit RGBA is 512 KiB; this leaves room for tall strips of real files).
constexpr uint64_t kMaxBlockBytes = uint64_t(1) << 30;

enum class Colour { Grey, Palette, Rgb };

struct Layout {
  Colour colour = Colour::Grey;
  int bits = 8;
  int samples = 1;     // per pixel
  int alpha = -1;      // the alpha sample's index, or -1
  bool associated = false;
  bool minIsWhite = false;
  const uint16_t *map[3] = {nullptr, nullptr, nullptr};
  bool map8 = false;   // an old colour map of 8-bit values
};

uint8_t from16(uint32_t v) { return uint8_t((v * 255 + 32767) / 65535); }

bool dimensions(TIFF *t, uint32_t &w, uint32_t &h) {
  return TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) == 1 && TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h) == 1 &&
         acceptableSize(w, h);
}

uint32_t roundResolution(float v) {
  if (!(v > 0) || !std::isfinite(v)) return 0;
  return v >= 4294967295.0f ? UINT32_MAX : uint32_t(std::lround(double(v)));
}

Resolution resolutionOf(TIFF *t) {
  Resolution r;
  float x = 0, y = 0;
  uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) != 1) return r;
  if (TIFFGetField(t, TIFFTAG_YRESOLUTION, &y) != 1) y = x;
  TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
  r.x = roundResolution(x);
  r.y = roundResolution(y);
  r.unit = unit;
  return r;
}

// Whether this reader converts the layout itself, and how.
bool describe(TIFF *t, Layout &L) {
  uint16_t photometric = 0, bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
  uint16_t compression = COMPRESSION_NONE;
  if (TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric) != 1) return false;
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  if (format != SAMPLEFORMAT_UINT || (planar != PLANARCONFIG_CONTIG && samples > 1)) return false;
  int base = 1;
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      L.colour = Colour::Grey;
      L.minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
      if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return false;
      break;
    case PHOTOMETRIC_PALETTE: {
      L.colour = Colour::Palette;
      if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
      uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
      if (TIFFGetField(t, TIFFTAG_COLORMAP, &r, &g, &b) != 1 || !r || !g || !b) return false;
      L.map[0] = r, L.map[1] = g, L.map[2] = b;
      L.map8 = true;
      for (uint32_t i = 0; i < (1u << bits) && L.map8; ++i) L.map8 = r[i] < 256 && g[i] < 256 && b[i] < 256;
      break;
    }
    case PHOTOMETRIC_YCBCR:
      // JPEG-compressed YCbCr: libjpeg converts to RGB for us.
      if (compression != COMPRESSION_JPEG || bits != 8 ||
          TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) != 1)
        return false;
      [[fallthrough]];
    case PHOTOMETRIC_RGB:
      L.colour = Colour::Rgb;
      base = 3;
      if (bits != 8 && bits != 16) return false;
      break;
    default:
      return false;
  }
  if (samples < base) return false;
  L.bits = bits;
  L.samples = samples;
  uint16_t extraCount = 0;
  uint16_t *extra = nullptr;
  if (samples > base && TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 1 && extraCount > 0 &&
      extra && (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA)) {
    L.alpha = base;
    L.associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
  }
  return true;
}

// The raw value of sample i of a row.
uint32_t sampleAt(const uint8_t *row, uint64_t i, int bits) {
  switch (bits) {
    case 8: return row[i];
    case 16: {
      uint16_t v;
      std::memcpy(&v, row + 2 * i, 2);
      return v;
    }
    default: {
      const uint64_t bit = i * uint64_t(bits);
      const int shift = 8 - bits - int(bit & 7);
      return (row[bit >> 3] >> shift) & ((1u << bits) - 1);
    }
  }
}

uint8_t to8(uint32_t v, int bits) {
  if (bits == 8) return uint8_t(v);
  if (bits == 16) return from16(v);
  return uint8_t(v * 255 / ((1u << bits) - 1));
}

uint8_t unpremultiply(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  const uint32_t v = (uint32_t(c) * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}

void convertRow(const uint8_t *src, uint32_t n, const Layout &L, uint8_t *dst) {
  for (uint32_t x = 0; x < n; ++x, dst += 4) {
    const uint64_t s = uint64_t(x) * uint64_t(L.samples);
    switch (L.colour) {
      case Colour::Grey: {
        const uint8_t g = to8(sampleAt(src, s, L.bits), L.bits);
        dst[0] = dst[1] = dst[2] = L.minIsWhite ? uint8_t(255 - g) : g;
        break;
      }
      case Colour::Palette: {
        const uint32_t i = sampleAt(src, s, L.bits);
        // The high byte: exact for maps written as v * 257 and for the many
        // written as v << 8.
        for (int c = 0; c < 3; ++c) dst[c] = uint8_t(L.map8 ? L.map[c][i] : L.map[c][i] >> 8);
        break;
      }
      case Colour::Rgb:
        for (int c = 0; c < 3; ++c) dst[c] = to8(sampleAt(src, s + c, L.bits), L.bits);
        break;
    }
    dst[3] = L.alpha < 0 ? 255 : to8(sampleAt(src, s + uint64_t(L.alpha), L.bits), L.bits);
    if (L.associated && dst[3] < 255)
      for (int c = 0; c < 3; ++c) dst[c] = unpremultiply(dst[c], dst[3]);
  }
}

bool blockBuffer(Buffer<uint8_t> &buf, uint64_t bytes) {
  return bytes > 0 && bytes <= kMaxBlockBytes && buf.tryAllocate(size_t(bytes));
}

bool readTiles(TIFF *t, const Layout &L, Picture &out) {
  uint32_t tw = 0, th = 0;
  if (TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw) != 1 || TIFFGetField(t, TIFFTAG_TILELENGTH, &th) != 1 || tw == 0 ||
      th == 0)
    return false;
  const uint64_t rowBytes = TIFFTileRowSize64(t), tileBytes = TIFFTileSize64(t);
  if (rowBytes == 0 || tileBytes < rowBytes * th) return false;
  Buffer<uint8_t> tile;
  if (!blockBuffer(tile, tileBytes)) return false;
  const uint32_t w = uint32_t(out.width), h = uint32_t(out.height);
  for (uint32_t y0 = 0; y0 < h; y0 += th) {
    for (uint32_t x0 = 0; x0 < w; x0 += tw) {
      if (TIFFReadTile(t, tile.data(), x0, y0, 0, 0) < 0) return false;
      const uint32_t rows = th < h - y0 ? th : h - y0, cols = tw < w - x0 ? tw : w - x0;
      for (uint32_t r = 0; r < rows; ++r)
        convertRow(tile.data() + r * rowBytes, cols, L, out.rgba.data() + ((uint64_t(y0) + r) * w + x0) * 4);
      if (uint64_t(x0) + tw >= w) break;
    }
    if (uint64_t(y0) + th >= h) break;
  }
  return true;
}

bool readStrips(TIFF *t, const Layout &L, Picture &out) {
  const uint32_t w = uint32_t(out.width), h = uint32_t(out.height);
  uint32_t perStrip = h;
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &perStrip);
  if (perStrip == 0 || perStrip > h) perStrip = h;
  const uint64_t rowBytes = TIFFScanlineSize64(t), stripBytes = TIFFStripSize64(t);
  if (rowBytes == 0 || stripBytes < rowBytes * perStrip) return false;
  Buffer<uint8_t> strip;
  if (!blockBuffer(strip, stripBytes)) return false;
  for (uint32_t y0 = 0, s = 0; y0 < h; y0 += perStrip, ++s) {
    const uint32_t rows = perStrip < h - y0 ? perStrip : h - y0;
    const tmsize_t want = tmsize_t(rowBytes * rows);
    if (TIFFReadEncodedStrip(t, s, strip.data(), want) < want) return false;
    for (uint32_t r = 0; r < rows; ++r)
      convertRow(strip.data() + r * rowBytes, w, L, out.rgba.data() + (uint64_t(y0) + r) * w * 4);
    if (uint64_t(y0) + perStrip >= h) break;
  }
  return true;
}

// libtiff's RGBA interface gives associated alpha whatever the file holds.
bool readThroughLibtiff(TIFF *t, Picture &out) {
  char message[1024];
  if (TIFFRGBAImageOK(t, message) != 1) return false;
  TIFFRGBAImage image;
  if (TIFFRGBAImageBegin(&image, t, 0, message) != 1) return false;
  image.req_orientation = ORIENTATION_TOPLEFT;
  const bool ok = TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t *>(out.rgba.data()), uint32_t(out.width),
                                   uint32_t(out.height)) == 1;
  const bool hasAlpha = image.alpha != 0;
  TIFFRGBAImageEnd(&image);
  if (!ok) return false;
  uint8_t *p = out.rgba.data();
  const uint64_t n = uint64_t(out.width) * uint64_t(out.height);
  for (uint64_t i = 0; i < n; ++i, p += 4) {
    // Packed as A B G R in a native word: R G B A in memory on this platform.
    if (!hasAlpha) p[3] = 255;
    else if (p[3] < 255)
      for (int c = 0; c < 3; ++c) p[c] = unpremultiply(p[c], p[3]);
  }
  return true;
}

}  // namespace

bool decodeTiff(const uint8_t *data, size_t size, Picture &out) {
  TiffMemorySource source{data, size, 0};
  TiffHandle t = openTiffReader(source);
  uint32_t w = 0, h = 0;
  if (!t || !dimensions(t.get(), w, h) || !allocatePicture(out, w, h)) return false;
  Layout layout;
  bool ok;
  if (describe(t.get(), layout))
    ok = TIFFIsTiled(t.get()) ? readTiles(t.get(), layout, out) : readStrips(t.get(), layout, out);
  else
    ok = readThroughLibtiff(t.get(), out);
  if (!ok) return false;
  out.resolution = resolutionOf(t.get());
  return true;
}

bool readTiffInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  TiffMemorySource source{data, size, 0};
  TiffHandle t = openTiffReader(source);
  uint32_t w = 0, h = 0;
  if (!t || !dimensions(t.get(), w, h)) return false;
  out.width = int32_t(w);
  out.height = int32_t(h);
  out.resolution = resolutionOf(t.get());
  return true;
}

}  // namespace mur::codec
