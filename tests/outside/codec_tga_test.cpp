// TGA: our writers read back (by us and by PIL), the variants PIL writes,
// the ones it cannot (15/16 bits, right-to-left rows), hostile headers.
#include "codec_test_support.h"
#include "outside/codecs/byte_io.h"

namespace mur::test {
namespace {

using codec::FileType;

// An 18-byte header with no identification field and no colour map. Type 2 is plain true colour,
// 10 its run-length form and 1 colour-mapped.
Bytes tgaHeader(uint8_t type, int32_t width, int32_t height, uint8_t depth, uint8_t descriptor) {
  Bytes h(18, 0);
  h[2] = type;
  codec::putLe16(&h[12], uint32_t(width));
  codec::putLe16(&h[14], uint32_t(height));
  // The descriptor's low four bits count alpha bits; 0x10 means rows run right to left and 0x20
  // that the top row comes first.
  h[16] = depth, h[17] = descriptor;
  return h;
}

// The left operand is copied, so a header variable can be reused after data is appended to it.
Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TgaCodec, WritersRoundTripAndCarryTheFooter) {
  for (int32_t channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const Bytes pixels = patternPixels(5, 4, channels);
    codec::WriteOptions options;
    options.channels = channels;
    const Bytes file = encodeToMemory(FileType::TGA, pixels, 5, 4, options);
    // The footer ends with this 17-character text and a zero byte; stopping at end - 1 leaves the
    // zero out.
    EXPECT_EQ(std::string(file.end() - 18, file.end() - 1), "TRUEVISION-XFILE.");
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::TGA);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::TGA, file, p));
    // Unlike the other formats tested here, TGA keeps the alpha of four-channel pictures.
    EXPECT_EQ(pictureBytes(p), asRgba(pixels, channels, true));

    bool ok = false;
    // The row writer gets the same picture one row at a time, top row first, and must produce the
    // same bytes as the whole-picture writer.
    const Bytes lines = writeToMemory(
        [&](std::FILE *f) {
          auto w = codec::openLineWriter(FileType::TGA, f, 5, 4, options);
          for (int32_t y = 0; w && y < 4; ++y)
            if (!w->writeRow(&pixels[size_t(y) * 5 * channels])) return false;
          // A writer that could not be opened skips the loop and ends as false here. finish comes
          // after the last row, and its result counts as well.
          return w && w->finish();
        },
        ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines, file);
  }
}

TEST(TgaCodec, PilReadsOurFiles) {
  MUR_REQUIRE_PIL();
  ScratchDir dir;
  // Four channels, so PIL's comparison covers alpha too.
  const Bytes pixels = patternPixels(6, 3, 4);
  codec::WriteOptions options;
  options.channels = 4;
  dir.write("ours.tga", encodeToMemory(FileType::TGA, pixels, 6, 3, options));
  dir.write("ours.raw", pixels);
  int status = 0;
  const std::string out = runPython(dir,
                                    "import sys\nfrom PIL import Image\nd = sys.argv[1]\n"
                                    "im = Image.open(d + 'ours.tga')\n"
                                    "print(im.mode, im.size, im.tobytes() == open(d + 'ours.raw', 'rb').read())\n",
                                    status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "RGBA (6, 3) True\n");
}

TEST(TgaCodec, ReadsWhatPilWrites) {
  MUR_REQUIRE_PIL();
  std::string variants = "[";
  std::vector<std::string> names;
  // Five modes, two compressions and two row orders make 20 files. The compression strings are
  // Python source pasted into the options, which is why None is told apart by its first letter.
  for (const char *mode : {"L", "LA", "P16", "RGB", "RGBA"})
    for (const char *rle : {"None", "'tga_rle'"})
      for (int orientation : {-1, 1}) {
        const std::string name = std::string(mode) + (rle[0] == 'N' ? "-raw" : "-rle") +
                                 (orientation < 0 ? "-bottom" : "-top") + ".tga";
        // Each tuple ends with a comma, which Python accepts before the bracket that closes the
        // list.
        variants += "('" + name + "', '" + mode + "', 'TGA', {'compression': " + rle +
                    ", 'orientation': " + std::to_string(orientation) + "}),";
        // Kept in step with the tuples, because the helper opens the files by these names.
        names.push_back(name);
      }
  expectPilVariantsDecode(FileType::TGA, variants + "]", names, 9, 4);
}

TEST(TgaCodec, ReadsSixteenBitsAndRightToLeftRows) {
  // Pixels are little-endian words: 00 7C is 0x7C00, red 31 of 31, so 255. In 1F 80 the top bit is
  // set but ignored at 15 bits; with one alpha bit declared it decides between 255 and 0. Right to
  // left, the first stored pixel 1 2 3 lands last, as 3 2 1. The 0x81 packet repeats one pixel
  // twice, filling two rows of one. An alpha of zero throughout counts as opaque.
  const struct {
    const char *name;
    Bytes file;
    Bytes expected;  // two pixels, RGBA
  } cases[] = {
      {"15 bits", tgaHeader(2, 2, 1, 15, 0) + Bytes{0x00, 0x7C, 0x1F, 0x80}, {255, 0, 0, 255, 0, 0, 255, 255}},
      {"16 bits with an alpha bit", tgaHeader(2, 2, 1, 16, 1) + Bytes{0x00, 0xFC, 0x1F, 0x00},
       {255, 0, 0, 255, 0, 0, 255, 0}},
      {"right to left", tgaHeader(2, 2, 1, 24, 0x10) + Bytes{1, 2, 3, 4, 5, 6}, {6, 5, 4, 255, 3, 2, 1, 255}},
      {"one packet across two rows", tgaHeader(10, 1, 2, 24, 0x20) + Bytes{0x81, 9, 8, 7},
       {7, 8, 9, 255, 7, 8, 9, 255}},
      {"32 bits whose alpha is all zero", tgaHeader(2, 2, 1, 32, 0) + Bytes{1, 2, 3, 0, 4, 5, 6, 0},
       {3, 2, 1, 255, 6, 5, 4, 255}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::TGA, c.file, p));
    EXPECT_EQ(pictureBytes(p), c.expected);
  }
}

TEST(TgaCodec, RefusesHostileAndBrokenFiles) {
  Bytes mapped = tgaHeader(1, 1, 1, 8, 0);
  // 200 entries of 24 bits would take 600 bytes, but the file ends right after the header.
  mapped[1] = 1, mapped[5] = 200, mapped[7] = 24;  // 200 map entries, none present
  // Colour-mapped by type, yet the map flag stays 0, so its index has nothing to refer to.
  Bytes noMap = tgaHeader(1, 1, 1, 8, 0);
  Bytes longId = tgaHeader(2, 1, 1, 24, 0) + Bytes(3);
  // The three bytes would be exactly the one pixel if the identification length were ignored;
  // honouring it runs past the end.
  longId[0] = 200;
  // The cut raw picture has 11 of its 12 bytes. In the cut run-length one, 0x03 announces four
  // literal pixels, 12 bytes, and 3 follow. The huge ones would need 10.8 billion bytes of pixels,
  // more than 32 bits can count, from a few bytes of data.
  const struct {
    const char *name;
    Bytes file;
  } cases[] = {
      {"60000 x 60000", tgaHeader(2, 60000, 60000, 24, 0) + Bytes(64)},
      {"60000 x 60000 run-length", tgaHeader(10, 60000, 60000, 24, 0) + Bytes{0xFF, 1, 2, 3}},
      {"zero width", tgaHeader(2, 0, 1, 24, 0) + Bytes(3)},
      {"zero height", tgaHeader(2, 1, 0, 24, 0) + Bytes(3)},
      {"pixels cut", tgaHeader(2, 2, 2, 24, 0) + Bytes(11)},
      {"run-length cut", tgaHeader(10, 4, 1, 24, 0) + Bytes{0x03, 1, 2, 3}},
      {"colour map past the end", mapped},
      {"colour-mapped without a map", noMap},
      {"unknown type", tgaHeader(5, 1, 1, 24, 0) + Bytes(3)},
      {"depth 7", tgaHeader(2, 1, 1, 7, 0) + Bytes(3)},
      {"identification field past the end", longId},
      {"header cut", Bytes(10)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(decodeBytes(FileType::TGA, c.file, p));
    // As after any refusal, the picture must hold no buffer.
    EXPECT_FALSE(p.rgba);
  }
}

}  // namespace
}  // namespace mur::test
