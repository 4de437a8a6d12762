// PCX: our 24-bit writer read back (by us and by PIL), the depths PIL writes,
// the planar EGA forms it does not, hostile headers.
#include "codec_test_support.h"
#include "outside/codecs/byte_io.h"

namespace mur::test {
namespace {

using codec::FileType;

// A header with the first two entries of the 16-colour palette red and blue.
Bytes pcxHeader(int32_t width, int32_t height, uint8_t bits, uint8_t planes, uint16_t lineBytes) {
  Bytes h(128, 0);
  // In order: the format's marker byte, version 5, run-length encoding switched on, and the bits
  // of one sample in one plane.
  h[0] = 10, h[1] = 5, h[2] = 1, h[3] = bits;
  // PCX stores inclusive corners, so a width of 3 is written as 2. The minimum corner at offsets 4
  // to 7 stays zero.
  codec::putLe16(&h[8], uint32_t(width - 1));
  codec::putLe16(&h[10], uint32_t(height - 1));
  h[16] = 255;      // entry 0 red
  // Entry n starts at 16 + 3n, so entry 1 has its blue byte at 16 + 3 + 2. The other entries stay
  // black.
  h[16 + 5] = 255;  // entry 1 blue
  h[65] = planes;
  // Counts the bytes of one plane in one row, not of the whole row: three planes with 2 here take
  // 6 bytes a row.
  codec::putLe16(&h[66], lineBytes);
  return h;
}

// Joins a header and its data without changing either operand.
Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PcxCodec, WriterRoundTripsWithoutAlpha) {
  for (int32_t channels : {3, 4})
    for (int32_t width : {1, 4, 7, 130}) {  // odd widths pad the planes; 130 needs runs longer than 63
      SCOPED_TRACE(testing::Message() << channels << " channels, width " << width);
      Bytes pixels = patternPixels(width, 3, channels);
      // A byte with its top two bits set reads as a run count, so even a single 0xC7 has to be
      // written as a run of one. At width 130 a plane's row of equal bytes needs several runs,
      // such as 63 + 63 + 4.
      for (size_t i = 0; i < pixels.size() / 2; ++i) pixels[i] = 0xC7;  // long runs and bytes that need a run
      codec::WriteOptions options;
      options.channels = channels;
      const Bytes file = encodeToMemory(FileType::PCX, pixels, width, 3, options);
      EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::PCX);
      codec::Picture p;
      ASSERT_TRUE(decodeBytes(FileType::PCX, file, p));
      // The fourth channel is not stored, so the expected alpha is 255 for both channel counts.
      EXPECT_EQ(pictureBytes(p), asRgba(pixels, channels, false));
    }
}

TEST(PcxCodec, PilReadsOurFiles) {
  MUR_REQUIRE_PIL();
  ScratchDir dir;
  // Seven pixels leave a padding byte in each plane's row, which PIL must drop for its bytes to
  // equal the raw file.
  const Bytes pixels = patternPixels(7, 3, 3);
  dir.write("ours.pcx", encodeToMemory(FileType::PCX, pixels, 7, 3, codec::WriteOptions{}));
  dir.write("ours.raw", pixels);
  int status = 0;
  const std::string out = runPython(dir,
                                    "import sys\nfrom PIL import Image\nd = sys.argv[1]\n"
                                    "im = Image.open(d + 'ours.pcx')\n"
                                    "print(im.mode, im.size, im.tobytes() == open(d + 'ours.raw', 'rb').read())\n",
                                    status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "RGB (7, 3) True\n");
}

TEST(PcxCodec, ReadsWhatPilWrites) {
  MUR_REQUIRE_PIL();
  // At 11 pixels a one-bit row ends inside its second byte. P16 is the helper's name for an image
  // quantised to 16 colours. The name list must repeat the names in the Python list, since the
  // helper reads the files back by it.
  expectPilVariantsDecode(FileType::PCX,
                          "[('a1.pcx', '1', 'PCX', {}), ('grey.pcx', 'L', 'PCX', {}), ('p16.pcx', 'P16', 'PCX', {}),"
                          " ('rgb.pcx', 'RGB', 'PCX', {})]",
                          {"a1.pcx", "grey.pcx", "p16.pcx", "rgb.pcx"}, 11, 5);
}

TEST(PcxCodec, ReadsThePlanarAndSixteenColourForms) {
  const uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255}, black[4] = {0, 0, 0, 255};
  // Joins four-byte RGBA colours into the expected picture.
  auto pixels = [](std::initializer_list<const uint8_t *> list) {
    Bytes b;
    for (const uint8_t *p : list) b.insert(b.end(), p, p + 4);
    return b;
  };
  // In the run case 0xC9 repeats 7 nine times and 0xC3 repeats 9 three times, filling two rows of
  // 6 bytes. The first run ends halfway through the second row, whose planes become 7 7, 7 9 and 9
  // 9, hence the pixels 7 7 9 and 7 9 9.
  const struct {
    const char *name;
    Bytes file;
    Bytes expected;
  } cases[] = {
      // Indices 1, 0, 2 from 4 bits a pixel; index 2 is black in this palette.
      {"4 bits", pcxHeader(3, 1, 4, 1, 2) + Bytes{0x10, 0x20}, pixels({blue, red, black})},
      // Four planes of one bit: pixel 0 sets plane 0 (index 1), pixel 1 plane 1 (index 2).
      {"1 bit, four planes", pcxHeader(2, 1, 1, 4, 2) + Bytes{0x80, 0, 0x40, 0, 0, 0, 0, 0}, pixels({blue, black})},
      {"a run across rows", pcxHeader(2, 2, 8, 3, 2) + Bytes{0xC9, 7, 0xC3, 9}, Bytes{7, 7, 7, 255, 7, 7, 7, 255,
                                                                                      7, 7, 9, 255, 7, 9, 9, 255}},
      {"uncompressed, 32 bits", [] {
         Bytes h = pcxHeader(1, 1, 8, 4, 1);
         // Encoding 0 means the bytes are taken as they are. The fourth 8-bit plane is alpha, so
         // the 4 is kept.
         h[2] = 0;
         return h + Bytes{1, 2, 3, 4};
       }(),
       Bytes{1, 2, 3, 4}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::PCX, c.file, p));
    EXPECT_EQ(pictureBytes(p), c.expected);
  }
}

TEST(PcxCodec, RefusesHostileAndBrokenFiles) {
  // A good header has xmax 3 here; with xmin 10 the width would come out as 3 - 10 + 1 = -6.
  Bytes inverted = pcxHeader(4, 4, 8, 3, 4);
  codec::putLe16(&inverted[4], 10);  // xmin past xmax
  // The huge picture has 200 bytes of 0xFF, that is 100 runs of 63, or 6300 bytes where a single
  // row needs 196605. The cut picture needs 48 bytes and gets 20. The cut run has a count of 2 but
  // no value byte after it.
  const struct {
    const char *name;
    Bytes file;
  } cases[] = {
      {"65535 x 65535", pcxHeader(65535, 65535, 8, 3, 65535) + Bytes(200, 0xFF)},
      {"lines shorter than the width", pcxHeader(8, 1, 8, 1, 4) + Bytes(8)},
      {"xmin past xmax", inverted},
      {"2 bits a pixel", pcxHeader(4, 1, 2, 1, 2) + Bytes(2)},
      {"8 bits, two planes", pcxHeader(4, 1, 8, 2, 4) + Bytes(8)},
      {"data cut", pcxHeader(4, 4, 8, 3, 4) + Bytes(20)},
      {"run cut", pcxHeader(4, 1, 8, 1, 4) + Bytes{0xC2}},
      {"header cut", Bytes(100, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(decodeBytes(FileType::PCX, c.file, p));
    // No partly decoded pixels may remain after a failure.
    EXPECT_FALSE(p.rgba);
  }
}

}  // namespace
}  // namespace mur::test
