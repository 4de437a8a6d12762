// PNG: our writers' files read back by us and by independent readers, the
// variants other programs write, and inputs that must fail cleanly.
#include <zlib.h>

#include <cstring>

#include "support/codec_files.h"

namespace mur::test {
namespace {

using codec::FileType;

// The default density stands for 300 dpi: 11811 pixels per metre x 0.0254 = 299.9994, which is why
// the PIL check further down expects 300 after rounding. Unit 1 is the metre, the only real unit
// PNG's pHYs chunk knows.
codec::WriteOptions pngOptions(int channels, uint32_t ppm = 11811) {
  codec::WriteOptions o;
  o.channels = channels;
  o.resolution = {ppm, ppm, 1};
  return o;
}

struct WriterCase {
  const char *name;
  int channels;
  bool byLines;
};

TEST(PngCodec, RoundTripsExactlyThroughEveryWriter) {
  ScratchDir dir;
  const int32_t w = 37, h = 23;
  for (const WriterCase &c : {WriterCase{"rgb24 whole", 3, false}, WriterCase{"rgba32 whole", 4, false},
                              WriterCase{"rgb24 lines", 3, true}, WriterCase{"rgba32 lines", 4, true}}) {
    SCOPED_TRACE(c.name);
    const Bytes pixels = testPattern(w, h, c.channels);
    const std::string path = dir.file("out.png");
    const auto write = c.byLines ? encodeFileByLines : encodeFile;
    ASSERT_TRUE(write(FileType::PNG, path, pixels, w, h, pngOptions(c.channels)));
    const Bytes file = readBytes(path);
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::PNG);
    // PNG fixes these offsets: 8 signature bytes, then IHDR's 4-byte length and 4-byte type, so
    // its data starts at 16. Width fills 16 to 19, height 20 to 23, depth is 24 and colour type
    // 25, where 6 is RGBA and 2 is RGB.
    EXPECT_EQ(file[25], c.channels == 4 ? 6 : 2);  // IHDR colour type
    EXPECT_EQ(file[24], 8);                         // bit depth
    codec::Picture pic;
    ASSERT_TRUE(decodeBytes(FileType::PNG, file, pic));
    ASSERT_EQ(pic.width, w);
    ASSERT_EQ(pic.height, h);
    EXPECT_EQ(pixelsOf(pic), c.channels == 4 ? pixels : withOpaqueAlpha(pixels));
    EXPECT_EQ(pic.resolution.x, 11811u);
    EXPECT_EQ(pic.resolution.y, 11811u);
    EXPECT_EQ(pic.resolution.unit, 1);
    codec::PictureInfo info;
    ASSERT_TRUE(codec::readInfo(FileType::PNG, file.data(), file.size(), info));
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_EQ(info.resolution.x, 11811u);
  }
}

TEST(PngCodec, WritesNoResolutionUnlessInPixelsPerMetre) {
  ScratchDir dir;
  codec::WriteOptions o;
  o.channels = 3;
  // Unit 0 gives no physical unit, so the writer must drop the 300 and not store it as a density
  // or an aspect ratio; the reader then reports zeros.
  o.resolution = {300, 300, 0};
  ASSERT_TRUE(encodeFile(FileType::PNG, dir.file("a.png"), testPattern(4, 4, 3), 4, 4, o));
  codec::PictureInfo info;
  const Bytes file = readBytes(dir.file("a.png"));
  ASSERT_TRUE(codec::readInfo(FileType::PNG, file.data(), file.size(), info));
  EXPECT_EQ(info.resolution.unit, 0);
  EXPECT_EQ(info.resolution.x, 0u);
}

TEST(PngCodec, LineWriterRefusesRowsPastTheEndAndAnEarlyFinish) {
  ScratchDir dir;
  std::FILE *f = std::fopen(dir.file("l.png").c_str(), "wb");
  ASSERT_TRUE(f);
  // Two rows are promised here, and the number of rows accepted decides the results below: finish
  // fails after one, the second is still taken because a failed finish leaves the writer usable,
  // and a third is refused.
  auto lines = codec::openLineWriter(FileType::PNG, f, 3, 2, pngOptions(4));
  ASSERT_TRUE(lines);
  const Bytes row = testPattern(3, 1, 4);
  EXPECT_TRUE(lines->writeRow(row.data()));
  EXPECT_FALSE(lines->finish());  // a row short
  EXPECT_TRUE(lines->writeRow(row.data()));
  EXPECT_FALSE(lines->writeRow(row.data()));
  // The writer was opened on f, so it is destroyed while that stream is still open.
  lines.reset();
  std::fclose(f);
}

TEST(PngCodec, OurFilesPassIndependentReaders) {
  ScratchDir dir;
  const int32_t w = 19, h = 11;
  const Bytes rgba = testPattern(w, h, 4), rgb = testPattern(w, h, 3);
  ASSERT_TRUE(encodeFile(FileType::PNG, dir.file("rgba.png"), rgba, w, h, pngOptions(4)));
  ASSERT_TRUE(encodeFileByLines(FileType::PNG, dir.file("rgb.png"), rgb, w, h, pngOptions(3)));

  // A missing pngcheck only drops this block; missing PIL, below, ends the test as skipped, though
  // failures already recorded here still count.
  if (haveTool("pngcheck")) {
    for (const char *name : {"rgba.png", "rgb.png"}) {
      std::string out;
      EXPECT_EQ(run("pngcheck -v " + dir.file(name), &out), 0) << out;
      EXPECT_NE(out.find("11811x11811 pixels/meter"), std::string::npos) << out;
    }
  }
  if (!havePil()) GTEST_SKIP() << "python3-pil missing";
  int status = 0;
  const std::string out = runPython(dir, R"(
import sys
from PIL import Image
d = sys.argv[1]
for name, mode in (('rgba.png', 'RGBA'), ('rgb.png', 'RGB')):
    im = Image.open(d + name)
    assert im.mode == mode, im.mode
    open(d + name + '.raw', 'wb').write(im.tobytes())
    print(name, im.size[0], im.size[1], round(im.info['dpi'][0]), round(im.info['dpi'][1]))
)", &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("rgba.png 19 11 300 300"), std::string::npos) << out;
  EXPECT_NE(out.find("rgb.png 19 11 300 300"), std::string::npos) << out;
  EXPECT_EQ(readBytes(dir.file("rgba.png.raw")), rgba);
  EXPECT_EQ(readBytes(dir.file("rgb.png.raw")), rgb);
}

// Written by hand in python (every colour type and depth PNG has, with
// samples known exactly), by PIL (palette with tRNS) and by ImageMagick
// (interlaced); each with the RGBA32 it must decode to, worked out apart
// from any PNG decoder.
constexpr const char *kVariantScript = R"(
import sys, struct, zlib
from PIL import Image
d = sys.argv[1]
W, H = 13, 7

def chunk(t, data):
    return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)

def png(name, ctype, depth, rows, extra=b''):
    raw = b''.join(b'\0' + r for r in rows)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, depth, ctype, 0, 0, 0))
    data += extra + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(d + name, 'wb').write(data)

def pack(values, depth):
    out, acc, n = bytearray(), 0, 0
    for v in values:
        acc = (acc << depth) | v; n += depth
        if n == 8: out.append(acc); acc, n = 0, 0
    if n: out.append(acc << (8 - n))
    return bytes(out)

def to8(v): return (v * 255 + 32767) // 65535
def expect(name, px): open(d + name + '.rgba', 'wb').write(bytes(b for p in px for b in p))
def sample(x, y, c, top): return (x * 37 + y * 101 + c * 53) % (top + 1)

for depth in (1, 2, 4, 8, 16):
    top = (1 << depth) - 1
    rows, px = [], []
    for y in range(H):
        vals = [sample(x, y, 0, top) for x in range(W)]
        rows.append(pack(vals, depth) if depth < 8 else b''.join(struct.pack('>H' if depth == 16 else 'B', v) for v in vals))
        for v in vals:
            g = to8(v) if depth == 16 else v * 255 // top
            px.append((g, g, g, 255))
    png('grey%d.png' % depth, 0, depth, rows); expect('grey%d.png' % depth, px)

# grey 8 with tRNS: one grey level transparent
rows = [bytes(sample(x, y, 0, 3) * 85 for x in range(W)) for y in range(H)]
px = [(v, v, v, 0 if v == 170 else 255) for r in rows for v in r]
png('grey-trns.png', 0, 8, rows, chunk(b'tRNS', struct.pack('>H', 170))); expect('grey-trns.png', px)

for depth, fmt in ((8, 'B'), (16, '>H')):
    top = (1 << depth) - 1
    conv = to8 if depth == 16 else (lambda v: v)
    for ctype, n, name in ((4, 2, 'ga'), (2, 3, 'rgb'), (6, 4, 'rgba')):
        rows, px = [], []
        for y in range(H):
            r = b''
            for x in range(W):
                s = [sample(x, y, c, top) for c in range(n)]
                r += b''.join(struct.pack(fmt, v) for v in s)
                e = [conv(v) for v in s]
                px.append((e[0], e[0], e[0], e[1]) if n == 2 else tuple(e) + ((255,) if n == 3 else ()))
            rows.append(r)
        png('%s%d.png' % (name, depth), ctype, depth, rows); expect('%s%d.png' % (name, depth), px)

# palette of 4 bits with a tRNS of three entries, by hand
pal = [(i * 16, 255 - i * 16, (i * 40) % 256) for i in range(16)]
trns = bytes([0, 128, 200])
rows, px = [], []
for y in range(H):
    idx = [sample(x, y, 0, 15) for x in range(W)]
    rows.append(pack(idx, 4))
    px += [pal[i] + ((trns[i] if i < 3 else 255),) for i in idx]
png('palette4-trns.png', 3, 4, rows, chunk(b'PLTE', bytes(b for p in pal for b in p)) + chunk(b'tRNS', trns))
expect('palette4-trns.png', px)

# palette with transparency as PIL writes it
im = Image.new('P', (W, H))
im.putpalette([v for i in range(256) for v in (i, (i * 3) % 256, 255 - i)])
im.putdata([(x * 19 + y * 7) % 256 for y in range(H) for x in range(W)])
im.info['transparency'] = bytes([0, 64] + [255] * 254)
im.save(d + 'pil-palette.png', transparency=bytes([0, 64] + [255] * 254))
open(d + 'pil-palette.png.rgba', 'wb').write(Image.open(d + 'pil-palette.png').convert('RGBA').tobytes())
print('ok')
)";

// Width 13 makes every depth below 8 end its rows inside a byte: 13 one-bit samples take 2 bytes
// with 3 bits of padding, which the decoder must skip. Low depths stretch to the full range, as
// with 2-bit grey 1 becoming 1 * 255 / 3 = 85, and 16-bit samples are rounded, not cut: 129
// becomes 1 and 128 becomes 0.
TEST(PngCodec, ReadsTheVariantsOtherProgramsWrite) {
  if (!havePil()) GTEST_SKIP() << "python3-pil missing";
  ScratchDir dir;
  int status = 0;
  const std::string out = runPython(dir, kVariantScript, &status);
  ASSERT_EQ(status, 0) << out;
  for (const char *name : {"grey1.png", "grey2.png", "grey4.png", "grey8.png", "grey16.png", "grey-trns.png",
                           "ga8.png", "ga16.png", "rgb8.png", "rgb16.png", "rgba8.png", "rgba16.png",
                           "palette4-trns.png", "pil-palette.png"}) {
    SCOPED_TRACE(name);
    codec::Picture pic;
    ASSERT_TRUE(decodeBytes(FileType::PNG, readBytes(dir.file(name)), pic));
    EXPECT_EQ(pic.width, 13);
    EXPECT_EQ(pic.height, 7);
    EXPECT_EQ(pixelsOf(pic), readBytes(dir.file(std::string(name) + ".rgba")));
  }
}

TEST(PngCodec, ReadsInterlacedFilesAsTheirPlainForm) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick missing";
  ScratchDir dir;
  // Neither side is a multiple of 8, so Adam7's 8 x 8 pattern is cut off at the right and bottom
  // edges and the passes have uneven sizes.
  const int32_t w = 29, h = 17;
  const Bytes rgba = testPattern(w, h, 4);
  ASSERT_TRUE(encodeFile(FileType::PNG, dir.file("plain.png"), rgba, w, h, pngOptions(4)));
  std::string out;
  ASSERT_EQ(run("convert " + dir.file("plain.png") + " -interlace PNG PNG32:" + dir.file("adam7.png"), &out), 0) << out;
  const Bytes file = readBytes(dir.file("adam7.png"));
  ASSERT_GT(file.size(), 29u);
  // Byte 28 is IHDR's last field, the interlace method (16 + 12), and 1 means Adam7. Without this
  // check a plain file from the tool would let the test pass without reading any interlaced data.
  ASSERT_EQ(file[28], 1) << "not interlaced";
  codec::Picture pic;
  ASSERT_TRUE(decodeBytes(FileType::PNG, file, pic));
  EXPECT_EQ(pixelsOf(pic), rgba);
}

// A minimal valid file, built here so the hostile cases can change one field.
Bytes chunk(const char *type, const Bytes &data) {
  // Integers in PNG are big-endian, and the length counts the data alone, without the type or CRC.
  Bytes c = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8), uint8_t(data.size())};
  for (int i = 0; i < 4; ++i) c.push_back(uint8_t(type[i]));
  for (uint8_t b : data) c.push_back(b);
  const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef *>(type), 4), data.data(), uInt(data.size()));
  for (int s = 24; s >= 0; s -= 8) c.push_back(uint8_t(crc >> s));
  return c;
}

Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// The payload goes into IDAT as given and is not checked against the size in the header; that
// mismatch is what several hostile cases need.
Bytes pngWithHeader(uint32_t w, uint32_t h, const Bytes &idatPayload) {
  Bytes ihdr = be32(w);
  const Bytes hb = be32(h);
  ihdr.insert(ihdr.end(), hb.begin(), hb.end());
  // Depth 8, colour type 6 (RGBA), then the compression, filter and interlace methods, each 0,
  // bringing IHDR to its fixed 13 bytes.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Bytes f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Bytes &c : {chunk("IHDR", ihdr), chunk("IDAT", idatPayload), chunk("IEND", {})})
    f.insert(f.end(), c.begin(), c.end());
  return f;
}

Bytes deflated(const Bytes &raw) {
  Bytes z(compressBound(uLong(raw.size())));
  // n goes in as the room available and comes back as the bytes used; the resize then drops the
  // slack so that it does not end up in IDAT.
  uLongf n = z.size();
  compress(z.data(), &n, raw.data(), uLong(raw.size()));
  z.resize(n);
  return z;
}

TEST(PngCodec, BadInputsFailCleanly) {
  ScratchDir dir;
  ASSERT_TRUE(encodeFile(FileType::PNG, dir.file("good.png"), testPattern(40, 30, 4), 40, 30, pngOptions(4)));
  const Bytes good = readBytes(dir.file("good.png"));
  // Each RGBA row is one filter byte plus 2 * 4 sample bytes, so two rows need 18 bytes.
  const Bytes twoByTwo = pngWithHeader(2, 2, deflated(Bytes(2 * 9, 0)));
  {
    codec::Picture pic;
    // Decoding the builder's file first shows that later failures come from what was altered and
    // not from the builder.
    ASSERT_TRUE(decodeBytes(FileType::PNG, twoByTwo, pic)) << "the hand-built file is valid";
  }
  Bytes badCrc = good;
  // The byte changes but the stored CRC does not. The second chunk starts at 33, after 8 signature
  // bytes and 25 of IHDR (4 + 4 + 13 + 4), so offset 40 lies within the part its CRC covers.
  badCrc[40] ^= 0x55;  // inside IDAT
  Bytes lengthPastEnd = good;
  // 0x7ffffff0 is still below PNG's limit of 2^31 - 1, so the reader has to notice that the file
  // ends first.
  std::memcpy(&lengthPastEnd[33], "\x7f\xff\xff\xf0", 4);  // the IDAT length
  Bytes corruptDeflate = twoByTwo;
  // The payload sizes matter: 70000 pixels need 1 + 70000 * 4 = 280001 bytes and get them, so the
  // width is the reason to refuse, while 2 x 2 with 9 bytes has one row of its two. 60000 x 60000
  // would need about 14.4 GB of pixels and is backed by 60001 bytes.
  const struct {
    const char *name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"header cut", Bytes(good.begin(), good.begin() + 20)},
      {"image data cut", Bytes(good.begin(), good.begin() + ptrdiff_t(good.size() / 2))},
      {"bad crc", badCrc},
      {"chunk length past the end", lengthPastEnd},
      {"60000 x 60000", pngWithHeader(60000, 60000, deflated(Bytes(60001, 0)))},
      {"zero width", pngWithHeader(0, 2, deflated(Bytes(2, 0)))},
      {"zero height", pngWithHeader(2, 0, {})},
      {"too little image data", pngWithHeader(2, 2, deflated(Bytes(9, 0)))},
      {"not deflate", pngWithHeader(2, 2, Bytes(20, 0xAB))},
      {"wider than kMaxSide", pngWithHeader(70000, 1, deflated(Bytes(280001, 0)))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture pic;
    EXPECT_FALSE(decodeBytes(FileType::PNG, c.data, pic));
    // A failed decode must leave the picture empty, with no size and no pixels, even when the
    // error shows up after the header was accepted.
    EXPECT_EQ(pic.width, 0);
    EXPECT_FALSE(pic.rgba);
  }
  // The header alone is enough for the size; sizes no reader takes still fail.
  codec::PictureInfo info;
  // IDAT is empty here, so the size in the header is what readInfo has to refuse.
  const Bytes huge = pngWithHeader(60000, 60000, {});
  EXPECT_FALSE(codec::readInfo(FileType::PNG, huge.data(), huge.size(), info));
  // Twenty bytes end right after the width, before the height.
  const Bytes cut(good.begin(), good.begin() + 20);
  EXPECT_FALSE(codec::readInfo(FileType::PNG, cut.data(), cut.size(), info));
}

}  // namespace
}  // namespace mur::test
