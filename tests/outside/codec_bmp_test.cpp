// BMP files and packed device-independent bitmaps: our writers read back,
// by us and by PIL; the variants other programs write; hostile headers.
#include <cstring>

#include "codec_test_support.h"
#include "outside/codecs/byte_io.h"
#include "outside/codecs/dib.h"

namespace mur::test {
namespace {

using codec::FileType;

// An information header of headerSize bytes (40, 108, 124 or the core 12).
Bytes infoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t headerSize = 40,
                 uint32_t colours = 0) {
  // The size picks the layout. The 12-byte core header has 16-bit width and height and no place
  // for compression or colours, so those arguments are ignored; the larger headers have 32-bit
  // sizes, compression at 16 and the palette count at 32, where 0 stands for the full palette of
  // the bit depth.
  Bytes h(headerSize, 0);
  codec::putLe32(&h[0], headerSize);
  if (headerSize == 12) {
    codec::putLe16(&h[4], uint32_t(width));
    codec::putLe16(&h[6], uint32_t(height));
    codec::putLe16(&h[8], 1);
    codec::putLe16(&h[10], bits);
    return h;
  }
  codec::putLe32(&h[4], uint32_t(width));
  // A negative height keeps its two's complement bits through the cast and marks rows stored top
  // first.
  codec::putLe32(&h[8], uint32_t(height));
  codec::putLe16(&h[12], 1);
  codec::putLe16(&h[14], bits);
  codec::putLe32(&h[16], compression);
  codec::putLe32(&h[32], colours);
  return h;
}

void append32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The file header in front of the header (with masks and palette) and bits,
// gap bytes between them.
Bytes bmpFile(const Bytes &dib, const Bytes &bits, size_t gap = 0) {
  // The 14 bytes hold the size of the whole file at 2 and the offset of the pixel bits at 10. With
  // a 40-byte header and a gap of 10 that offset is 64; a reader that took the bits to follow the
  // header directly would return the 0xEE filler as colour.
  Bytes f(14, 0);
  f[0] = 'B', f[1] = 'M';
  codec::putLe32(&f[2], uint32_t(14 + dib.size() + gap + bits.size()));
  codec::putLe32(&f[10], uint32_t(14 + dib.size() + gap));
  return f + dib + Bytes(gap, 0xEE) + bits;
}

// Palette entries as stored (blue, green, red, 0) from RGB.
Bytes palette(std::initializer_list<uint32_t> rgb) {
  Bytes p;
  for (uint32_t c : rgb) p.insert(p.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
  return p;
}

Bytes rgba(std::initializer_list<uint32_t> pixels) {  // 0xRRGGBBAA each
  Bytes out;
  for (uint32_t c : pixels) out.insert(out.end(), {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return out;
}

// expected holds four bytes a pixel, red first and the top row first, whatever order the file
// stores.
struct Variant {
  const char *name;
  Bytes file;
  int32_t width, height;
  Bytes expected;
};

std::vector<Variant> variants() {
  const Bytes twoColours = palette({0xFF0000, 0x0000FF});
  Bytes sixteen;
  // Entry i has red 16 * i, green i and blue 255 - i, so a wrong index gives a wrong colour: index
  // 2 is 20 02 FD.
  for (uint32_t i = 0; i < 16; ++i) sixteen = sixteen + palette({(i * 16) << 16 | i << 8 | (255 - i)});
  // These masks follow the 40-byte header as three separate words. Pixel 0x0400 then has green 32
  // of 63, which scales to 130, hex 82.
  Bytes masks565;
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) append32(masks565, m);
  // Here the masks sit inside the 124-byte header, from offset 40, so nothing is appended. Pixel
  // bytes 10, 20, 30, 40 come out in that same order.
  Bytes v5 = infoHeader(2, 1, 32, 3, 124);
  codec::putLe32(&v5[40], 0x000000FF);  // red in the low byte: the masks are honoured
  codec::putLe32(&v5[44], 0x0000FF00);
  codec::putLe32(&v5[48], 0x00FF0000);
  codec::putLe32(&v5[52], 0xFF000000);
  Bytes core = infoHeader(2, 1, 1, 0, 12);
  core.insert(core.end(), {0, 0, 255, 0, 255, 0});  // red, green as 3-byte entries
  // Pixels the stream never sets stay fully transparent: the two skipped by the delta in the top
  // row, and the fourth of the middle row, which ends after three.
  const Bytes rle8 = {4, 1, 0, 0,                   // bottom row: four of index 1, end of line
                      0, 3, 2, 1, 2, 0, 0, 0,        // middle: three literal pixels (padded), end of line
                      0, 2, 2, 0, 2, 1, 0, 1};       // top: skip two, two of index 1, end of bitmap
  const uint32_t clear = 0, red = 0xFF0000FF, blue = 0x0000FFFF, green = 0x00FF00FF;
  // Rows are stored bottom first unless the height is negative, each padded to four bytes. In the
  // 1-bit file 0xA0 (101) is therefore the bottom row, blue, red, blue, and 0x40 (010) the top
  // one. In the 5-5-5 file 0x4210 has 16 of 31 in each channel, which scales to 132, hex 84. A
  // 32-bit file whose fourth bytes are all 0 reads as opaque, while a fourth byte of 128 is kept
  // as alpha.
  return {
      {"1 bit", bmpFile(infoHeader(3, 2, 1, 0) + twoColours, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}), 3, 2,
       rgba({red, blue, red, blue, red, blue})},
      {"4 bits", bmpFile(infoHeader(3, 1, 4, 0) + sixteen, {0x1F, 0x20, 0, 0}), 3, 1,
       rgba({0x1001FEFF, 0xF00FF0FF, 0x2002FDFF})},
      {"8 bits, short palette, index past it black", bmpFile(infoHeader(3, 1, 8, 0, 40, 2) + twoColours, {0, 1, 5, 0}),
       3, 1, rgba({red, blue, 0x000000FF})},
      {"16 bits 5-5-5", bmpFile(infoHeader(4, 1, 16, 0), {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42}), 4, 1,
       rgba({red, green, blue, 0x848484FF})},
      {"16 bits 5-6-5 bit fields", bmpFile(infoHeader(2, 1, 16, 3) + masks565, {0xE0, 0x07, 0x00, 0x04}), 2, 1,
       rgba({green, 0x008200FF})},
      {"32 bits top-down, fourth byte unused", bmpFile(infoHeader(1, -2, 32, 0), {0, 0, 255, 0, 255, 0, 0, 0}),
       1, 2, rgba({red, blue})},
      {"32 bits with alpha in the fourth byte", bmpFile(infoHeader(1, 1, 32, 0), {1, 2, 3, 128}), 1, 1,
       rgba({0x03020180})},
      {"V5 header with bit fields", bmpFile(v5, {10, 20, 30, 40, 50, 60, 70, 80}), 2, 1, rgba({0x0A141E28, 0x323C4650})},
      {"core header", bmpFile(core, {0x40, 0, 0, 0}), 2, 1, rgba({red, green})},
      {"RLE8 with delta and literal run", bmpFile(infoHeader(4, 3, 8, 1, 40, 3) + palette({0, 0xFF0000, 0x0000FF}), rle8), 4, 3,
       rgba({clear, clear, red, red, blue, red, blue, clear, red, red, red, red})},
      {"RLE4", bmpFile(infoHeader(5, 1, 4, 2, 40, 3) + palette({0, 0xFF0000, 0x0000FF}), {5, 0x12, 0, 1}), 5, 1,
       rgba({red, blue, red, blue, red})},
      {"bits apart from the header", bmpFile(infoHeader(1, 1, 24, 0), {3, 2, 1, 0}, 10), 1, 1, rgba({0x010203FF})},
  };
}

TEST(BmpCodec, ReadsTheVariantsOfOtherWriters) {
  for (const Variant &v : variants()) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(codec::detectFileType(v.file.data(), v.file.size()), FileType::BMP);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::BMP, v.file, p));
    EXPECT_EQ(p.width, v.width);
    EXPECT_EQ(p.height, v.height);
    EXPECT_EQ(pictureBytes(p), v.expected);
    codec::PictureInfo info;
    ASSERT_TRUE(codec::readInfo(FileType::BMP, v.file.data(), v.file.size(), info));
    EXPECT_EQ(info.width, v.width);
    EXPECT_EQ(info.height, v.height);
  }
}

TEST(BmpCodec, PackedBitmapsDecodeLikeTheFilesWithoutTheirHeader) {
  for (const Variant &v : variants()) {
    if (std::strcmp(v.name, "bits apart from the header") == 0) continue;  // only a file can place its bits
    SCOPED_TRACE(v.name);
    // A packed bitmap is the file from byte 14 on. The offset field is gone with the file header,
    // so the start of the bits has to be worked out from the header, masks and palette.
    const Bytes dib(v.file.begin() + 14, v.file.end());
    codec::Picture p;
    ASSERT_TRUE(codec::decodeDIB(dib.data(), dib.size(), p));
    EXPECT_EQ(pictureBytes(p), v.expected);
  }
}

// At 3 bytes a pixel these widths give rows of 3, 6, 9, 15 and 24 bytes, needing 1, 2, 3, 1 and 0
// bytes of padding, so each possible padding occurs.
TEST(BmpCodec, WritersRoundTripWithResolution) {
  for (int32_t channels : {3, 4})
    for (int32_t width : {1, 2, 3, 5, 8}) {
      SCOPED_TRACE(testing::Message() << channels << " channels, width " << width);
      const int32_t height = 3;
      const Bytes pixels = patternPixels(width, height, channels);
      codec::WriteOptions options;
      options.channels = channels;
      options.resolution = {11811, 3937, 0};
      const Bytes file = encodeToMemory(FileType::BMP, pixels, width, height, options);
      codec::Picture p;
      ASSERT_TRUE(decodeBytes(FileType::BMP, file, p));
      EXPECT_EQ(pictureBytes(p), asRgba(pixels, channels, true));
      EXPECT_EQ(p.resolution.x, 11811u);
      EXPECT_EQ(p.resolution.y, 3937u);
      EXPECT_EQ(p.resolution.unit, 2);

      // The line writer, bottom row first, writes the same file.
      bool ok = false;
      const Bytes lines = writeToMemory(
          [&](std::FILE *f) {
            auto w = codec::openLineWriter(FileType::BMP, f, width, height, options);
            if (!w) return false;
            // Rows go in as BMP stores them, from height - 1 down to 0; in any other order the
            // bytes would not match the file above.
            for (int32_t y = height - 1; y >= 0; --y)
              if (!w->writeRow(&pixels[size_t(y) * width * channels])) return false;
            return w->finish();
          },
          ok);
      EXPECT_TRUE(ok);
      EXPECT_EQ(lines, file);

      Buffer<uint8_t> dib;
      ASSERT_TRUE(codec::encodeDIB(pixels.data(), width, height, width * channels, options, dib));
      // With both ends given, std::equal compares the lengths too, so surplus bytes in the packed
      // bitmap would fail.
      EXPECT_TRUE(std::equal(file.begin() + 14, file.end(), dib.data(), dib.data() + dib.size()));
      codec::PictureInfo info;
      ASSERT_TRUE(codec::readDIBInfo(dib.data(), dib.size(), info));
      EXPECT_EQ(info.width, width);
      EXPECT_EQ(info.resolution.x, 11811u);
    }
}

TEST(BmpCodec, LineWriterRefusesTooManyRowsAndAnUnfinishedFile) {
  codec::WriteOptions options;
  const Bytes row = patternPixels(4, 1, 3);
  bool ok = false;
  writeToMemory(
      [&](std::FILE *f) {
        auto w = codec::openLineWriter(FileType::BMP, f, 4, 2, options);
        EXPECT_TRUE(w->writeRow(row.data()));
        // A refused finish does not end the writer: the second row is still taken, the third is
        // refused because the height is 2, and finish then succeeds.
        EXPECT_FALSE(w->finish());  // one row short
        EXPECT_TRUE(w->writeRow(row.data()));
        EXPECT_FALSE(w->writeRow(row.data()));
        return w->finish();
      },
      ok);
  EXPECT_TRUE(ok);
}

TEST(BmpCodec, PilReadsOurFilesWithTheirResolution) {
  MUR_REQUIRE_PIL();
  ScratchDir dir;
  for (int32_t channels : {3, 4}) {
    const Bytes pixels = patternPixels(5, 3, channels);
    codec::WriteOptions options;
    options.channels = channels;
    options.resolution = {11811, 11811, 0};
    const std::string name = "ours" + std::to_string(channels);
    dir.write(name + ".bmp", encodeToMemory(FileType::BMP, pixels, 5, 3, options));
    dir.write(name + ".raw", pixels);
    int status = 0;
    // The script joins argv[1] and the file name with nothing between, so that argument has to end
    // in a separator. The raw file has no padding, while five RGB pixels take 15 bytes and are
    // padded to 16 in the BMP. 11811 pixels a metre times 0.0254 is 299.9994 dpi, hence the
    // rounding.
    const std::string out = runPython(
        dir,
        "import sys\nfrom PIL import Image\nd = sys.argv[1]\nim = Image.open(d + '" + name + ".bmp')\n"
        "im = im.convert('" + (channels == 4 ? "RGBA" : "RGB") + "')\n"
        "print(im.size, im.tobytes() == open(d + '" + name + ".raw', 'rb').read(), "
        "[round(v) for v in im.info['dpi']])\n",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "(5, 3) True [300, 300]\n");
  }
}

TEST(BmpCodec, ReadsWhatPilWrites) {
  MUR_REQUIRE_PIL();
  expectPilVariantsDecode(FileType::BMP,
                          "[('a1.bmp', '1', 'BMP', {}), ('grey.bmp', 'L', 'BMP', {}), ('p16.bmp', 'P16', 'BMP', {}),"
                          " ('rgb.bmp', 'RGB', 'BMP', {}), ('rgba.bmp', 'RGBA', 'BMP', {})]",
                          {"a1.bmp", "grey.bmp", "p16.bmp", "rgb.bmp", "rgba.bmp"});
}

TEST(BmpCodec, RefusesHostileAndBrokenFiles) {
  const Bytes pad4 = {0, 0, 0, 0};
  Bytes offsetPastEnd = bmpFile(infoHeader(1, 1, 24, 0), pad4);
  // Byte 10 of the file starts the bits offset; byte 14, patched below, starts the information
  // header with its own size.
  codec::putLe32(&offsetPastEnd[10], 1000);
  Bytes headerPastEnd = bmpFile(infoHeader(1, 1, 24, 0), pad4);
  codec::putLe32(&headerPastEnd[14], 200);
  // The run-length 60000 x 60000 file has a complete stream, just an end of bitmap, so it must be
  // refused for its dimensions. INT32_MIN has no positive counterpart in 32 bits, so its height
  // cannot simply be negated. Other cases run short: 4 x 4 pixels at 24 bits need 48 bytes and get
  // 38, and a literal run announces 200 indices with two bytes left.
  const struct {
    const char *name;
    Bytes file;
  } cases[] = {
      {"60000 x 60000", bmpFile(infoHeader(60000, 60000, 24, 0), pad4)},
      {"60000 x 60000 run-length", bmpFile(infoHeader(60000, 60000, 8, 1) + palette({0}), {0, 1})},
      {"top-down 60000 x -60000", bmpFile(infoHeader(60000, -60000, 24, 0), pad4)},
      {"most negative height", bmpFile(infoHeader(1, INT32_MIN, 24, 0), pad4)},
      {"zero width", bmpFile(infoHeader(0, 1, 24, 0), pad4)},
      {"zero height", bmpFile(infoHeader(1, 0, 24, 0), pad4)},
      {"negative width", bmpFile(infoHeader(-4, 1, 24, 0), pad4)},
      {"bits offset past the end", offsetPastEnd},
      {"header size past the end", headerPastEnd},
      {"7 bits a pixel", bmpFile(infoHeader(1, 1, 7, 0), pad4)},
      {"embedded JPEG", bmpFile(infoHeader(1, 1, 0, 4), pad4)},
      {"RLE8 at 24 bits", bmpFile(infoHeader(1, 1, 24, 1), pad4)},
      {"top-down run-length", bmpFile(infoHeader(1, -1, 8, 1) + palette({0}), {1, 0, 0, 1})},
      {"palette cut", bmpFile(infoHeader(1, 1, 8, 0), palette({0, 0}))},
      {"bit fields cut", bmpFile(infoHeader(1, 1, 16, 3), {0, 0})},
      {"rows cut", bmpFile(infoHeader(4, 4, 24, 0), Bytes(12 * 3 + 2))},
      {"literal run past the end", bmpFile(infoHeader(8, 1, 8, 1) + palette({0}), {0, 200, 1, 2})},
      {"run-length stream ends mid-row", bmpFile(infoHeader(8, 2, 8, 1) + palette({0}), {8, 0, 0, 0, 3, 0})},
      {"delta cut", bmpFile(infoHeader(8, 1, 8, 1) + palette({0}), {0, 2, 1})},
      {"file header only", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(decodeBytes(FileType::BMP, c.file, p));
    // A failed decode must hand back no pixels and no size, even if the header itself was
    // readable.
    EXPECT_FALSE(p.rgba);
    EXPECT_EQ(p.width, 0);
    // A packed bitmap has no bits offset to get wrong.
    if (std::strcmp(c.name, "bits offset past the end") == 0 || c.file.size() <= 14) continue;
    const Bytes dib(c.file.begin() + 14, c.file.end());
    EXPECT_FALSE(codec::decodeDIB(dib.data(), dib.size(), p));
  }
}

TEST(BmpCodec, EveryTruncationOfAFileFails) {
  codec::WriteOptions options;
  const Bytes file = encodeToMemory(FileType::BMP, patternPixels(4, 3, 3), 4, 3, options);  // rows need no padding
  // n stops one short of the full size. As the rows have no padding, even the longest cut loses a
  // byte of a pixel, not a filler byte a reader could do without.
  for (size_t n = 0; n < file.size(); ++n) {
    codec::Picture p;
    EXPECT_FALSE(codec::decode(FileType::BMP, file.data(), n, p)) << n;
  }
}

}  // namespace
}  // namespace mur::test
