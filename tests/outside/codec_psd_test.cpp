// PSD: our RGB writer and its resolution read back (by us and by PIL);
// grey and RGB, 8 and 16 bits, raw and PackBits merged images built here;
// hostile headers.
#include "codec_test_support.h"
#include "outside/codecs/byte_io.h"

namespace mur::test {
namespace {

using codec::FileType;

// PSD numbers are big-endian, high byte first; bits above 16 are dropped.
void be16(Bytes &b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void be32(Bytes &b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }

// The ResolutionInfo resource: x and y in 16.16 fixed point, unit 1 (per
// inch) or 2 (per centimetre), behind an odd-length name.
Bytes resolutionResource(uint32_t x, uint32_t y, uint16_t unit) {
  // Signature, identifier, name, data length and 16 bytes of data, 30 bytes in all.
  Bytes r = {'8', 'B', 'I', 'M'};
  be16(r, 0x03ED);
  r.insert(r.end(), {3, 'r', 'e', 's'});  // padded to even by the length byte itself
  be32(r, 16);
  // The horizontal value gets an extra half (0x8000 is 0.5 in 16.16), so 118 is stored as 118.5
  // and shows whether the reader keeps just the integer part. x and y must fit in 16 bits. The 1
  // after each unit is the display unit for width or height.
  be32(r, x << 16 | 0x8000), be16(r, unit), be16(r, 1), be32(r, y << 16), be16(r, unit), be16(r, 1);
  return r;
}

// A PSD whose merged image holds planes (one per channel, samples of depth
// bits, big-endian), raw or PackBits (each row one literal packet).
Bytes psdFile(uint16_t mode, uint16_t depth, int32_t width, int32_t height, const std::vector<std::vector<uint16_t>> &planes,
              bool packBits, const Bytes &resources = {}) {
  // The fixed header is 26 bytes: version at 4, channel count at 12, height at 14, width at 18,
  // depth at 22, mode at 24. Height comes before width.
  Bytes f = {'8', 'B', 'P', 'S'};
  be16(f, 1);
  f.resize(f.size() + 6, 0);
  be16(f, uint32_t(planes.size())), be32(f, uint32_t(height)), be32(f, uint32_t(width)), be16(f, depth), be16(f, mode);
  // Three length-prefixed sections follow the header: colour data, resources and layers. The first
  // and last are empty, so without resources the compression word is at 26 + 4 + 4 + 4 = 38, an
  // offset the hostile cases below rely on.
  be32(f, 0);
  be32(f, uint32_t(resources.size()));
  f.insert(f.end(), resources.begin(), resources.end());
  be32(f, 0);
  be16(f, packBits ? 1 : 0);
  const size_t rowBytes = size_t(width) * depth / 8;
  // Gives one row of one plane as file bytes; an 8-bit depth keeps just the low byte of each
  // sample.
  auto rowOf = [&](const std::vector<uint16_t> &plane, int32_t y) {
    Bytes r;
    for (int32_t x = 0; x < width; ++x) {
      const uint16_t v = plane[size_t(y) * width + x];
      if (depth == 16) be16(r, v);
      else r.push_back(uint8_t(v));
    }
    return r;
  };
  // PackBits data starts with a table of packed row lengths for all rows of all planes, ahead of
  // the first row. Each is the row plus its one packet byte.
  if (packBits)
    for (size_t c = 0; c < planes.size(); ++c)
      for (int32_t y = 0; y < height; ++y) be16(f, uint32_t(rowBytes + 1));
  for (const auto &plane : planes)
    for (int32_t y = 0; y < height; ++y) {
      const Bytes r = rowOf(plane, y);
      // A literal packet's head is its length minus one: two 16-bit samples are 4 bytes, so the
      // head is 3. One packet holds at most 128 bytes, so rows must be 1 to 128 bytes long.
      if (packBits) f.push_back(uint8_t(rowBytes - 1));
      f.insert(f.end(), r.begin(), r.end());
    }
  return f;
}

TEST(PsdCodec, WriterRoundTripsWithTheResolution) {
  for (int32_t channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const Bytes pixels = patternPixels(5, 3, channels);
    codec::WriteOptions options;
    options.channels = channels;
    // Different values for x and y would reveal a swap; unit 2 stands for per inch, as the unit
    // table in the resource test shows.
    options.resolution = {300, 150, 2};
    const Bytes file = encodeToMemory(FileType::PSD, pixels, 5, 3, options);
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::PSD);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::PSD, file, p));
    EXPECT_EQ(pictureBytes(p), asRgba(pixels, channels, false));
    EXPECT_EQ(p.resolution.x, 300u);
    EXPECT_EQ(p.resolution.y, 150u);
    EXPECT_EQ(p.resolution.unit, 2);
  }
  // With no resolution set in the options, the file must read back as having none, unit 0.
  codec::WriteOptions none;
  const Bytes file = encodeToMemory(FileType::PSD, patternPixels(2, 2, 3), 2, 2, none);
  codec::PictureInfo info;
  ASSERT_TRUE(codec::readInfo(FileType::PSD, file.data(), file.size(), info));
  EXPECT_EQ(info.resolution.unit, 0);
}

TEST(PsdCodec, PilReadsOurFilesAndTheirResolution) {
  MUR_REQUIRE_PIL();
  ScratchDir dir;
  const Bytes pixels = patternPixels(6, 4, 3);
  codec::WriteOptions options;
  options.resolution = {300, 300, 2};
  dir.write("ours.psd", encodeToMemory(FileType::PSD, pixels, 6, 4, options));
  dir.write("ours.raw", pixels);
  int status = 0;
  // PIL supplies the pixels, but the script unpacks the resolution itself. The data starts 12
  // bytes after the signature: 4 of signature, 2 of identifier, 2 of empty name and 4 of length.
  // Dividing by 65536 turns 16.16 into 300.0.
  const std::string out = runPython(
      dir,
      "import sys, struct\nfrom PIL import Image\nd = sys.argv[1]\n"
      "im = Image.open(d + 'ours.psd')\n"
      "raw = open(d + 'ours.psd', 'rb').read()\n"
      "i = raw.find(b'8BIM\\x03\\xed')\n"
      "x, xu, wu, y, yu, hu = struct.unpack('>IHHIHH', raw[i + 12:i + 28])\n"
      "print(im.mode, im.size, im.tobytes() == open(d + 'ours.raw', 'rb').read(), x / 65536, xu, y / 65536)\n",
      status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "RGB (6, 4) True 300.0 1 300.0\n");
}

TEST(PsdCodec, ReadsGreyAndRgbAtBothDepthsRawAndPackBits) {
  const std::vector<uint16_t> a8 = {0, 128, 255, 7}, b8 = {10, 20, 30, 40}, c8 = {200, 100, 50, 25}, d8 = {255, 0, 64, 1};
  // Each 16-bit sample is its 8-bit partner times 257, for example 128 * 257 = 32896, or 0x8080.
  // Taking the high byte and scaling the full range both give 128, so one set of expected pixels
  // serves both depths.
  const std::vector<uint16_t> a16 = {0, 32896, 65535, 1799}, b16 = {2570, 5140, 7710, 10280}, c16 = {51400, 25700, 12850, 6425},
                              d16 = {65535, 0, 16448, 257};
  // Interleaves the planes into RGBA. A null alpha gives 255, and grey pictures pass the same
  // plane three times.
  auto rgba = [](const std::vector<uint16_t> &r, const std::vector<uint16_t> &g, const std::vector<uint16_t> &b,
                 const std::vector<uint16_t> *a) {
    Bytes out;
    for (size_t i = 0; i < r.size(); ++i) out.insert(out.end(), {uint8_t(r[i]), uint8_t(g[i]), uint8_t(b[i]), uint8_t(a ? (*a)[i] : 255)});
    return out;
  };
  const Bytes rgb = rgba(a8, b8, c8, nullptr), rgbAlpha = rgba(a8, b8, c8, &d8), grey = rgba(a8, a8, a8, nullptr),
              greyAlpha = rgba(a8, a8, a8, &d8);
  // A channel after the colours is taken as alpha, the second plane for grey and the fourth for
  // RGB. The last case adds a fifth, which must not disturb the other four.
  const struct {
    const char *name;
    Bytes file;
    Bytes expected;
  } cases[] = {
      {"grey 8 raw", psdFile(1, 8, 2, 2, {a8}, false), grey},
      {"grey and alpha 8 PackBits", psdFile(1, 8, 2, 2, {a8, d8}, true), greyAlpha},
      {"grey 16 PackBits", psdFile(1, 16, 2, 2, {a16}, true), grey},
      {"grey and alpha 16 raw", psdFile(1, 16, 2, 2, {a16, d16}, false), greyAlpha},
      {"RGB 8 PackBits", psdFile(3, 8, 2, 2, {a8, b8, c8}, true), rgb},
      {"RGB and alpha 8 raw", psdFile(3, 8, 2, 2, {a8, b8, c8, d8}, false), rgbAlpha},
      {"RGB 16 raw", psdFile(3, 16, 2, 2, {a16, b16, c16}, false), rgb},
      {"RGB and alpha 16 PackBits, one more channel ignored", psdFile(3, 16, 2, 2, {a16, b16, c16, d16, b16}, true),
       rgbAlpha},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::PSD, c.file, p));
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(pictureBytes(p), c.expected);
  }
}

TEST(PsdCodec, ReportsTheResolutionResourceByUnit) {
  // The resource's own unit against the one we report: per inch 1 becomes 2, per centimetre 2
  // becomes 3, and an unknown 3 becomes 0, no resolution.
  const struct {
    uint16_t unit;
    int32_t reported;
  } cases[] = {{1, 2}, {2, 3}, {3, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.unit);
    const Bytes file = psdFile(1, 8, 1, 1, {{9}}, false, resolutionResource(118, 59, c.unit));
    codec::PictureInfo info;
    ASSERT_TRUE(codec::readInfo(FileType::PSD, file.data(), file.size(), info));
    EXPECT_EQ(info.resolution.unit, c.reported);
    // With an unknown unit the numbers have no meaning, so they are not checked.
    if (c.reported) {
      EXPECT_EQ(info.resolution.x, 118u);  // the integer part
      EXPECT_EQ(info.resolution.y, 59u);
    }
  }
}

TEST(PsdCodec, RefusesHostileAndBrokenFiles) {
  // Overwrites bytes in a copy at a fixed file offset. The offsets hold because the good file has
  // no resources.
  auto withHeader = [](Bytes f, size_t at, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), f.begin() + at);
    return f;
  };
  // Each row is a 3-byte packet, a head and two samples, so the file ends with 1, 3, 4 and its
  // last head is third from the end.
  const Bytes good = psdFile(3, 8, 2, 2, {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}, true);
  Bytes longRun = good;
  longRun[longRun.size() - 3] = 0x7F;  // the last row's literal packet claims 128 bytes
  // 0xEA60 is 60000, written over the neighbouring height and width in one go. The other patches
  // hit single fields, up to the compression word at 38.
  const struct {
    const char *name;
    Bytes file;
  } cases[] = {
      {"60000 x 60000", withHeader(good, 14, {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60})},
      {"zero width", withHeader(good, 18, {0, 0, 0, 0})},
      {"version 2", withHeader(good, 4, {0, 2})},
      {"CMYK", withHeader(good, 24, {0, 4})},
      {"32 bits", withHeader(good, 22, {0, 32})},
      {"no channels", withHeader(good, 12, {0, 0})},
      {"resources past the end", withHeader(good, 30, {0x7F, 0, 0, 0})},
      {"deflate", withHeader(good, 38, {0, 2})},
      {"raw samples cut", [] {
         // Needs 3 planes of 16 bytes; dropping one byte leaves the last plane a sample short.
         Bytes f = psdFile(3, 8, 4, 4, {std::vector<uint16_t>(16), std::vector<uint16_t>(16), std::vector<uint16_t>(16)}, false);
         f.resize(f.size() - 1);
         return f;
       }()},
      {"PackBits row cut", Bytes(good.begin(), good.end() - 1)},
      {"PackBits packet past the row", longRun},
      {"header cut", Bytes(good.begin(), good.begin() + 20)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(decodeBytes(FileType::PSD, c.file, p));
    // Refusal must also leave the picture without pixels, even when earlier rows were good.
    EXPECT_FALSE(p.rgba);
  }
}

}  // namespace
}  // namespace mur::test
