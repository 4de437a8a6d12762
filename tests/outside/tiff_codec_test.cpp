// TIFF: our writers' files read back by us and by libtiff-tools and PIL,
// the layouts other programs write, and files that must fail cleanly.
#include <cstring>

#include "library_codec_files.h"

namespace mur::test {
namespace {

using codec::FileType;

struct WriterCase {
  // Becomes the test's name suffix, so it may hold letters, digits and underscores but no dashes
  // or spaces.
  const char *name;
  int32_t channels, width, height;
  // True sends the picture through the row-by-row writer, false through the whole-picture encoder.
  bool lines;
};

// Writes packed pixels one row at a time and returns the finished file's bytes. A failure to open,
// to accept a row or to finish gives an empty result, which the caller asserts against.
Bytes writeWithLines(const std::string &path, const Bytes &px, int32_t w, int32_t h, const codec::WriteOptions &o) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  auto writer = codec::openLineWriter(FileType::TIFF, f, w, h, o);
  bool ok = writer != nullptr;
  // Stops at the first refused row; row y starts at y * w * channels.
  for (int32_t y = 0; ok && y < h; ++y) ok = writer->writeRow(&px[size_t(y) * size_t(w) * size_t(o.channels)]);
  ok = ok && writer->finish();
  // The writer is released while its FILE is still open. The file is read back after fclose, when
  // stdio's buffered bytes have been flushed.
  writer.reset();
  std::fclose(f);
  return ok ? readBytes(path) : Bytes{};
}

class TiffWriters : public ::testing::TestWithParam<WriterCase> {};

// Our own decoder is checked first, then tiffinfo, then PIL. A missing tool skips the rest of the
// test, but the checks before it have already counted.
TEST_P(TiffWriters, RoundTripLosslessWithResolution) {
  const WriterCase c = GetParam();
  TempDir dir;
  const std::string path = dir.file("out.tif");
  const Bytes px = gradient(c.width, c.height, c.channels);
  codec::WriteOptions o;
  o.channels = c.channels;
  // The two densities differ so that swapped axes show up. Unit 2 is TIFF's inch.
  o.resolution = {300, 150, 2};
  Bytes file;
  // Both routes leave the file empty on failure, so one assertion below serves them both.
  if (c.lines) {
    file = writeWithLines(path, px, c.width, c.height, o);
  } else if (encodeToFile(FileType::TIFF, path, px, c.width, c.height, o)) {
    file = readBytes(path);
  }
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::TIFF);

  const Decoded d = decodeBytes(FileType::TIFF, file);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, c.width);
  EXPECT_EQ(d.height, c.height);
  EXPECT_EQ(d.rgba, asRgba(px, c.channels));
  EXPECT_EQ(d.resolution.x, 300u);
  EXPECT_EQ(d.resolution.y, 150u);
  EXPECT_EQ(d.resolution.unit, 2);

  codec::PictureInfo info;
  // Reads the size and resolution without decoding the pixels, so it has to agree with the full
  // decode above.
  ASSERT_TRUE(codec::readInfo(FileType::TIFF, file.data(), file.size(), info));
  EXPECT_EQ(info.width, c.width);
  EXPECT_EQ(info.height, c.height);
  EXPECT_EQ(info.resolution.x, 300u);
  EXPECT_EQ(info.resolution.unit, 2);

  if (!haveTool("/usr/bin/tiffinfo")) GTEST_SKIP() << "tiffinfo missing: run scripts/bootstrap";
  const std::string report = output("/usr/bin/tiffinfo " + path);
  EXPECT_NE(report.find("Image Width: " + std::to_string(c.width) + " Image Length: " + std::to_string(c.height)),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Resolution: 300, 150 pixels/inch"), std::string::npos) << report;
  EXPECT_NE(report.find("Samples/Pixel: " + std::to_string(c.channels)), std::string::npos) << report;
  // The row writer stores a strip for each row. The whole-picture encoder's strip height is left
  // unchecked.
  if (c.lines) {
    EXPECT_NE(report.find("Rows/Strip: 1"), std::string::npos) << report;
  }

  if (!havePil()) GTEST_SKIP() << "python3-pil missing: run scripts/bootstrap";
  const std::string raw = dir.file("pil.rgba");
  // PIL writes its RGBA pixels to the second path and its dpi pair to the same path with .dpi
  // added. A Python exception gives a nonzero exit and fails the assertion.
  ASSERT_EQ(run("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                "open(sys.argv[2], 'wb').write(im.convert('RGBA').tobytes()); "
                "print(im.info['dpi'], file=open(sys.argv[2] + '.dpi', 'w'))\" " +
                path + " " + raw),
            0);
  EXPECT_EQ(readBytes(raw), asRgba(px, c.channels));
  const Bytes dpi = readBytes(raw + ".dpi");
  // Twelve characters reach just past the decimal point of 150, so the digits after it do not
  // matter.
  EXPECT_EQ(std::string(dpi.begin(), dpi.end()).substr(0, 12), "(300.0, 150.");
}

// The odd sizes, 37 x 23, avoid convenient alignment: an RGB row is 111 bytes. The last case has
// 3000 rows of 15 bytes, which tests many rows rather than long ones.
INSTANTIATE_TEST_SUITE_P(Tiff, TiffWriters,
                         ::testing::Values(WriterCase{"rgb_whole", 3, 37, 23, false},
                                           WriterCase{"rgba_whole", 4, 37, 23, false},
                                           WriterCase{"rgba_lines", 4, 37, 23, true},
                                           WriterCase{"rgb_lines", 3, 37, 23, true},
                                           WriterCase{"one_pixel", 4, 1, 1, false},
                                           WriterCase{"tall_strips", 3, 5, 3000, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TiffWriter, CentimetreUnitAndNoResolution) {
  TempDir dir;
  const Bytes px = gradient(4, 4, 3);
  codec::WriteOptions o;
  // Unit 3 is the centimetre. 118 per centimetre is about 300 per inch, so a reader that converted
  // units would not return 118.
  o.resolution = {118, 118, 3};
  ASSERT_TRUE(encodeToFile(FileType::TIFF, dir.file("cm.tif"), px, 4, 4, o));
  Decoded d = decodeBytes(FileType::TIFF, readBytes(dir.file("cm.tif")));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.resolution.x, 118u);
  EXPECT_EQ(d.resolution.unit, 3);

  // An unset resolution must come back as zeros with unit 0, not as some default density.
  o.resolution = {};
  ASSERT_TRUE(encodeToFile(FileType::TIFF, dir.file("none.tif"), px, 4, 4, o));
  d = decodeBytes(FileType::TIFF, readBytes(dir.file("none.tif")));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.resolution.x, 0u);
  EXPECT_EQ(d.resolution.unit, 0);
}

// Covers the row count from both sides: finishing one row early fails, and a row beyond the height
// is refused.
TEST(TiffLineWriter, RefusesExtraRowsAndFailsShortOfRows) {
  TempDir dir;
  // Twelve bytes are enough for a three-pixel row of three or four channels.
  const Bytes row(3 * 4, 7);
  codec::WriteOptions o;
  std::FILE *f = std::fopen(dir.file("short.tif").c_str(), "wb");
  ASSERT_TRUE(f);
  auto writer = codec::openLineWriter(FileType::TIFF, f, 3, 2, o);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->writeRow(row.data()));
  EXPECT_FALSE(writer->finish());  // a row missing
  writer.reset();
  std::fclose(f);

  f = std::fopen(dir.file("full.tif").c_str(), "wb");
  ASSERT_TRUE(f);
  writer = codec::openLineWriter(FileType::TIFF, f, 3, 1, o);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->writeRow(row.data()));
  EXPECT_FALSE(writer->writeRow(row.data()));
  // The refused extra row does not spoil the file, since the declared height has already been met.
  EXPECT_TRUE(writer->finish());
  writer.reset();
  std::fclose(f);
}

TEST(TiffWriter, ReportsAFailedWrite) {
  // This device opens normally but fails writes for lack of space. Stdio may hold bytes back until
  // a flush, so the encoder has to notice the error before it returns; the fclose result here is
  // ignored.
  std::FILE *full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  const Bytes px = gradient(64, 64, 4);
  codec::WriteOptions o;
  o.channels = 4;
  EXPECT_FALSE(codec::encode(FileType::TIFF, full, px.data(), 64, 64, 64 * 4, o));
  std::fclose(full);
}

// Variants written by PIL and ImageMagick from one design, each with the
// RGBA32 it must decode to.
constexpr const char *kVariantScript = R"PY(
import os, shutil, subprocess, sys
from PIL import Image
out = sys.argv[1]
W, H = 33, 21
def rgb(x, y): return (x * 7, y * 11, (x + y) * 3)
def alpha(x, y): return 128 + 2 * x + 2 * y
def grey(x, y): return 4 * x + 5 * y
def img(mode, f):
    im = Image.new(mode, (W, H))
    im.putdata([f(x, y) for y in range(H) for x in range(W)])
    return im
def path(name): return os.path.join(out, name + '.tif')
def expect(name, im): open(os.path.join(out, name + '.rgba'), 'wb').write(im.convert('RGBA').tobytes())
def save(name, im, expected, **kw):
    im.save(path(name), **kw)
    expect(name, expected)
RGB = img('RGB', rgb)
RGBA = img('RGBA', lambda x, y: rgb(x, y) + (alpha(x, y),))
L = img('L', grey)
for c in ['raw', 'tiff_lzw', 'tiff_adobe_deflate', 'packbits', 'jpeg']:
    save('rgb-' + c, RGB, RGB, compression=c)
save('rgba-lzw', RGBA, RGBA, compression='tiff_lzw')
save('grey', L, L)
save('grey-alpha', img('LA', lambda x, y: (grey(x, y), alpha(x, y))),
     img('RGBA', lambda x, y: (grey(x, y),) * 3 + (alpha(x, y),)))
bilevel = img('1', lambda x, y: 255 if (x + y) % 3 == 0 else 0)
save('bilevel', bilevel, bilevel)
palette = RGB.quantize(40)
save('palette', palette, palette.convert('RGB'))
save('grey16', img('I;16', lambda x, y: grey(x, y) * 257), L)
save('cmyk', img('CMYK', lambda x, y: rgb(x, y) + (0,)), img('RGB', lambda x, y: tuple(255 - v for v in rgb(x, y))))
RGB.save(path('two-pages'), save_all=True, append_images=[img('RGB', lambda x, y: (0, 0, 255))])
expect('two-pages', RGB)
convert = '/usr/bin/convert'
if os.access(convert, os.X_OK):
    RGB.save(os.path.join(out, 'rgb.png'))
    RGBA.save(os.path.join(out, 'rgba.png'))
    def magick(name, source, expected, *args):
        subprocess.run([convert, os.path.join(out, source)] + list(args) + [path(name)], check=True)
        expect(name, expected)
    magick('tiled-rgba', 'rgba.png', RGBA, '-define', 'tiff:tile-geometry=16x16')
    magick('tiled-rgb16', 'rgb.png', RGB, '-depth', '16', '-define', 'tiff:tile-geometry=16x16')
    magick('rgb16', 'rgb.png', RGB, '-depth', '16')
    magick('rgba16', 'rgba.png', RGBA, '-depth', '16', '-compress', 'zip')
    magick('planar', 'rgb.png', RGB, '-interlace', 'plane')
    magick('associated', 'rgba.png', RGBA, '-define', 'tiff:alpha=associated')
    L.save(os.path.join(out, 'grey.png'))
    # ImageMagick stores the grey values unchanged and only relabels them, so
    # as min-is-white they read as the negative (PIL agrees).
    magick('min-is-white', 'grey.png', L.point(lambda v: 255 - v), '-define', 'quantum:polarity=min-is-white')
    magick('jpeg-ycbcr', 'rgb.png', RGB, '-compress', 'jpeg')
)PY";

// Names a pair of files from the script: name.tif to decode and name.rgba with the expected
// pixels.
struct Variant {
  const char *name;
  int tolerance;  // largest difference of any sample
};

// A failed ASSERT returns from this function, so the variants after it are not checked, while the
// calling test carries on.
void checkVariants(const TempDir &dir, std::initializer_list<Variant> variants) {
  for (const Variant &v : variants) {
    SCOPED_TRACE(v.name);
    const Bytes file = readBytes(dir.file(std::string(v.name) + ".tif"));
    const Bytes expected = readBytes(dir.file(std::string(v.name) + ".rgba"));
    ASSERT_FALSE(file.empty());
    const Decoded d = decodeBytes(FileType::TIFF, file);
    ASSERT_TRUE(d.ok);
    // The script's W and H; change them together.
    EXPECT_EQ(d.width, 33);
    EXPECT_EQ(d.height, 21);
    EXPECT_LE(maxDifference(d.rgba, expected), v.tolerance);
  }
}

TEST(TiffReader, ReadsWhatOtherProgramsWrite) {
  if (!havePil()) GTEST_SKIP() << "python3-pil missing: run scripts/bootstrap";
  TempDir dir;
  // strlen leaves out the terminating zero, so the file holds just the script's text.
  writeBytes(dir.file("variants.py"), Bytes(kVariantScript, kVariantScript + std::strlen(kVariantScript)));
  // Fails if PIL raises or a convert call exits nonzero, since the script runs convert with
  // check=True.
  ASSERT_EQ(run("/usr/bin/python3 " + dir.file("variants.py") + " " + dir.path().string()), 0);
  // JPEG is lossy, hence the 24; the others must match exactly. grey16 can be exact because
  // multiplying by 257 repeats the byte: 100 becomes 25700, or 0x6464, whose high byte is 100
  // again. For two-pages the expected picture is the first page, not the blue second one.
  checkVariants(dir, {{"rgb-raw", 0},   {"rgb-tiff_lzw", 0}, {"rgb-tiff_adobe_deflate", 0}, {"rgb-packbits", 0},
                      {"rgb-jpeg", 24}, {"rgba-lzw", 0},     {"grey", 0},                   {"grey-alpha", 0},
                      {"bilevel", 0},   {"palette", 0},      {"grey16", 0},                 {"cmyk", 0},
                      {"two-pages", 0}});
  // The script skips its ImageMagick half when convert is not executable, so those files would not
  // exist here.
  if (!haveTool("/usr/bin/convert")) GTEST_SKIP() << "imagemagick missing: run scripts/bootstrap";
  // Associated alpha comes back within the premultiplied form's rounding
  // (alpha is at least 128 in the design).
  checkVariants(dir, {{"tiled-rgba", 0}, {"tiled-rgb16", 0}, {"rgb16", 0}, {"rgba16", 0}, {"planar", 0},
                      {"associated", 1}, {"min-is-white", 0}, {"jpeg-ycbcr", 24}});
}

// A little-endian TIFF of one strip, with the fields given.
Bytes handMadeTiff(uint32_t width, uint32_t height, uint32_t stripOffset, uint32_t stripBytes, uint16_t bits = 8) {
  // The byte-order mark, the number 42, then the directory's offset, 8, which is right after this
  // header.
  Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto put16 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  // An entry takes 12 bytes: tag, type, count and value. A type 3 value is 16 bits wide and sits
  // in the first half of the value field, so two zero bytes follow it.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    put16(tag), put16(type), put32(1);
    if (type == 3) put16(value), put16(0);
    else put32(value);
  };
  // Must equal the number of entry() calls below, whose tags have to stay in ascending order as
  // TIFF requires.
  put16(8);
  entry(256, 4, width);
  entry(257, 4, height);
  entry(258, 3, bits);
  entry(262, 3, 1);  // grey
  entry(273, 4, stripOffset);
  entry(277, 3, 1);
  // Rows per strip equal to the height is what makes this a single strip.
  entry(278, 4, height);
  entry(279, 4, stripBytes);
  // Zero says that no further directory follows.
  put32(0);
  return b;
}

TEST(TiffReader, FailsCleanlyOnBadInput) {
  // The first call just measures. The length does not depend on the arguments: 8 + 2 + 8 * 12 + 4
  // = 110, so the second call can point the strip at byte 110, where the pixels are appended.
  Bytes valid = handMadeTiff(2, 2, 0, 4);
  const uint32_t dataAt = uint32_t(valid.size());
  valid = handMadeTiff(2, 2, dataAt, 4);
  valid.insert(valid.end(), {10, 20, 30, 40});
  const Decoded d = decodeBytes(FileType::TIFF, valid);
  ASSERT_TRUE(d.ok) << "the hand-made file itself must be sound";
  // A grey sample is repeated into red, green and blue, with alpha 255.
  EXPECT_EQ(d.rgba, (Bytes{10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}));

  const Bytes four = {10, 20, 30, 40};
  // Takes the header by value, so the caller's bytes stay as they were.
  auto withData = [](Bytes header, const Bytes &data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
  };
  // Most cases break one aspect of the sound file above. The two giant ones claim billions of
  // pixels: 60000 x 60000 x 4 bytes is 14.4 billion, which does not fit in 32 bits, so size
  // arithmetic must be wide or checked first.
  const struct {
    const char *name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"magic only", {'I', 'I', 42, 0}},
      {"directory past the end", {'I', 'I', 42, 0, 0xF0, 0xFF, 0, 0}},
      {"60000 x 60000", withData(handMadeTiff(60000, 60000, dataAt, 0xFFFFFFF0u), four)},
      {"too many pixels", withData(handMadeTiff(65535, 65535, dataAt, 4), four)},
      {"zero width", withData(handMadeTiff(0, 2, dataAt, 4), four)},
      {"zero height", withData(handMadeTiff(2, 0, dataAt, 4), four)},
      {"strip past the end", withData(handMadeTiff(2, 2, dataAt + 1000, 4), four)},
      {"file ends inside the strip", withData(handMadeTiff(2, 2, dataAt, 4), {10, 20})},
      {"strip short of its rows, file ends", withData(handMadeTiff(2, 2, dataAt, 2), {10, 20})},
      {"odd bit depth", withData(handMadeTiff(2, 2, dataAt, 4, 7), four)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(codec::decode(FileType::TIFF, c.data.data(), c.data.size(), p));
    // A failed decode must not hand back a pixel buffer, even a partly filled one.
    EXPECT_FALSE(p.rgba);
  }
  codec::PictureInfo info;
  const Bytes huge = handMadeTiff(60000, 60000, dataAt, 4);
  // The size limit applies to reading the header as well, before a caller can allocate from those
  // dimensions.
  EXPECT_FALSE(codec::readInfo(FileType::TIFF, huge.data(), huge.size(), info));
}

TEST(TiffReader, EveryTruncationFailsOrGivesThePictureWhole) {
  TempDir dir;
  const Bytes px = gradient(9, 7, 4);
  codec::WriteOptions o;
  o.channels = 4;
  ASSERT_TRUE(encodeToFile(FileType::TIFF, dir.file("a.tif"), px, 9, 7, o));
  const Bytes file = readBytes(dir.file("a.tif"));
  // Tries each length from 0 to one byte short of the file. A cut may succeed if the lost bytes
  // were not needed, but the pixels must then be complete; a partly filled picture reported as
  // good fails here.
  for (size_t n = 0; n < file.size(); ++n) {
    const Decoded d = decodeBytes(FileType::TIFF, Bytes(file.begin(), file.begin() + ptrdiff_t(n)));
    if (d.ok) {
      EXPECT_EQ(d.rgba, px) << n;
    }
  }
}

}  // namespace
}  // namespace mur::test
