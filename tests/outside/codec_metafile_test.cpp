// Metafiles: our EMF writer read back (by us; PIL checks its header); the
// bitmap records of EMF and WMF files built here, after other records; files
// whose records lie about their sizes.
#include "codec_test_support.h"
#include "outside/codecs/byte_io.h"
#include "outside/codecs/dib.h"

namespace mur::test {
namespace {

using codec::FileType;

// Appends the low 16 bits of v, low byte first, so 0x0300 goes out as 00 03. Higher bits are
// dropped by the casts.
void le16(Bytes &b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
// Low half first, so the four bytes come out little-endian as in both metafile formats.
void le32(Bytes &b, uint32_t v) { le16(b, v & 0xFFFF), le16(b, v >> 16); }

// Takes a by value and extends that copy, so the operands stay unchanged and headers, records and
// bitmaps can be chained in one expression.
Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A packed 24-bit bitmap of the pattern.
Bytes packedDib(int32_t width, int32_t height) {
  // Rows are handed over without padding (width * 3), while rows inside a DIB are padded to four
  // bytes: 5 pixels are 15 bytes here and 16 in the bitmap.
  const Bytes pixels = patternPixels(width, height, 3);
  codec::WriteOptions options;
  Buffer<uint8_t> dib;
  EXPECT_TRUE(codec::encodeDIB(pixels.data(), width, height, width * 3, options, dib));
  return Bytes(dib.data(), dib.data() + dib.size());
}

// The size field counts the 8-byte head too: an 80-byte body gives 88. Nothing is padded here, so
// callers pass bodies whose length suits the format.
Bytes emfRecord(uint32_t type, const Bytes &body) {
  Bytes r;
  le32(r, type), le32(r, uint32_t(8 + body.size()));
  return r + body;
}

// EMF: a header record, a record without a picture, a SetDIBitsToDevice
// record with the bitmap, the end.
Bytes emfWithSetDIBits(const Bytes &dib) {
  // Body offset 32 is offset 40 of the record, since emfRecord puts 8 bytes in front. That is
  // where an EMF header has its signature; the other header fields stay zero.
  Bytes header(80, 0);
  codec::putLe32(&header[32], 0x464D4520);
  Bytes set(68, 0);  // bounds, destination, source, then the offsets from the record's start
  // The fixed part of the record is 8 + 68 = 76 bytes, so the bitmap header starts at 76, is 40
  // bytes long, and the pixels follow at 116. The DIB must have a 40-byte header and no colour
  // table for these numbers to hold.
  codec::putLe32(&set[40], 76);
  codec::putLe32(&set[44], 40);
  codec::putLe32(&set[48], 116);
  codec::putLe32(&set[52], uint32_t(dib.size() - 40));
  return emfRecord(1, header) + emfRecord(27, Bytes(8, 0)) + emfRecord(80, set + dib) + emfRecord(14, Bytes(12, 0));
}

Bytes wmfRecord(uint16_t function, const Bytes &params) {
  Bytes r;
  // WMF sizes count 16-bit words, including the 6-byte head, and round up: two parameter bytes
  // give (6 + 2 + 1) / 2 = 4 words. An empty list gives 3, the smallest record.
  le32(r, uint32_t((6 + params.size() + 1) / 2)), le16(r, function);
  r = r + params;
  // Pads an odd record so that its real length agrees with the rounded word count; otherwise the
  // next record would be looked for one byte too far.
  if (r.size() % 2) r.push_back(0);
  return r;
}

Bytes wmfHeader(bool placeable) {
  Bytes h;
  if (placeable) {
    le32(h, 0x9AC6CDD7);
    // The placeable prefix is 22 bytes, of which only the key is filled in; its bounds and
    // checksum stay zero.
    h.resize(22, 0);
  }
  // The 18-byte standard header: type 1, a header size of 9 words, version 0x300. The first record
  // is therefore at 18 in a plain file and at 40 in a placeable one.
  le16(h, 1), le16(h, 9), le16(h, 0x300);
  h.resize(h.size() + 12, 0);
  return h;
}

TEST(MetafileCodec, EmfWriterRoundTripsThePictureWithoutAlpha) {
  for (int32_t channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const Bytes pixels = patternPixels(7, 3, channels);
    codec::WriteOptions options;
    options.channels = channels;
    const Bytes file = encodeToMemory(FileType::EMF, pixels, 7, 3, options);
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::EMF);
    EXPECT_EQ(codec::le32(&file[48]), file.size());  // the header's byte count
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(FileType::EMF, file, p));
    // Alpha is expected as 255 for four channels too, because the picture comes back opaque.
    EXPECT_EQ(pictureBytes(p), asRgba(pixels, channels, false));
  }
}

TEST(MetafileCodec, PilRecognisesOurEmf) {
  MUR_REQUIRE_PIL();
  ScratchDir dir;
  dir.write("ours.emf", encodeToMemory(FileType::EMF, patternPixels(40, 30, 3), 40, 30, codec::WriteOptions{}));
  int status = 0;
  // The image is opened but its pixels are never loaded, so only format and size are compared. PIL
  // reports EMF files as WMF too, and a size one pixel off still passes.
  const std::string out = runPython(dir,
                                    "import sys\nfrom PIL import Image\n"
                                    "im = Image.open(sys.argv[1] + 'ours.emf')\n"
                                    "print(im.format, abs(im.size[0] - 40) <= 1, abs(im.size[1] - 30) <= 1)\n",
                                    status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "WMF True True\n");
}

TEST(MetafileCodec, ReadsTheFirstBitmapRecord) {
  const Bytes dib = packedDib(5, 4);
  // Parameter bytes that precede the bitmap in each WMF record kind. They are all zero, rectangles
  // included, so the 5 x 4 size expected below has to come from the bitmap's own header.
  Bytes stretchDib(22, 0), stretchBlt(20, 0), bitBlt(16, 0), setDib(18, 0);
  const struct {
    const char *name;
    FileType type;
    Bytes file;
  } cases[] = {
      {"EMF SetDIBitsToDevice", FileType::EMF, emfWithSetDIBits(dib)},
      {"placeable WMF StretchDIB", FileType::WMF,
       wmfHeader(true) + wmfRecord(0x0103, {8, 0}) + wmfRecord(0x0F43, stretchDib + dib) + wmfRecord(0, {})},
      {"plain WMF DIBStretchBlt after one without a bitmap", FileType::WMF,
       wmfHeader(false) + wmfRecord(0x0B41, Bytes(22, 0)) + wmfRecord(0x0B41, stretchBlt + dib) + wmfRecord(0, {})},
      {"WMF DIBBitBlt", FileType::WMF, wmfHeader(false) + wmfRecord(0x0940, bitBlt + dib) + wmfRecord(0, {})},
      {"WMF SetDIBitsToDevice", FileType::WMF, wmfHeader(true) + wmfRecord(0x0D33, setDib + dib) + wmfRecord(0, {})},
  };
  const Bytes expected = asRgba(patternPixels(5, 4, 3), 3, false);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codec::detectFileType(c.file.data(), c.file.size()), c.type);
    codec::Picture p;
    ASSERT_TRUE(decodeBytes(c.type, c.file, p));
    EXPECT_EQ(pictureBytes(p), expected);
    codec::PictureInfo info;
    // readInfo has to reach the same bitmap record as the decoder, past the records in front of
    // it.
    ASSERT_TRUE(codec::readInfo(c.type, c.file.data(), c.file.size(), info));
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 4);
  }
}

TEST(MetafileCodec, RefusesRecordsThatLieAboutTheirSizes) {
  const Bytes dib = packedDib(3, 2);
  const Bytes emf = emfWithSetDIBits(dib);
  // Works on its own copy, so one good file serves for many broken ones.
  auto patched = [](Bytes f, size_t at, uint32_t v) {
    codec::putLe32(&f[at], v);
    return f;
  };
  // The header record takes 8 + 80 bytes and the one after it 8 + 8, so this record starts at 104.
  // Its size is at +4, the bitmap header offset at +48, the pixel byte count at +60 and the bitmap
  // itself at +76.
  const size_t setAt = 88 + 16;  // the SetDIBitsToDevice record
  Bytes stretchDib(22, 0);
  const Bytes wmf = wmfHeader(false) + wmfRecord(0x0F43, stretchDib + dib) + wmfRecord(0, {});
  Bytes paletteIndices = wmf;
  // 18 bytes of file header, 6 of record head and 4 of raster operation come before the colour
  // usage word.
  paletteIndices[18 + 6 + 4] = 1;  // DIB_PAL_COLORS
  // Each case damages one field or cuts the data. A size of 4 bytes in EMF, or 2 words in WMF, is
  // less than the record's own head of 8 bytes or 3 words. The cut WMF loses the 6-byte end record
  // and the last 6 bytes of the bitmap record.
  const struct {
    const char *name;
    FileType type;
    Bytes file;
  } cases[] = {
      {"EMF record past the end", FileType::EMF, patched(emf, setAt + 4, 100000)},
      {"EMF record shorter than its head", FileType::EMF, patched(emf, 88 + 4, 4)},
      {"EMF header offset past the record", FileType::EMF, patched(emf, setAt + 48, 5000)},
      {"EMF bits past the record", FileType::EMF, patched(emf, setAt + 60, 5000)},
      {"EMF bitmap 60000 x 60000", FileType::EMF, patched(emf, setAt + 76 + 4, 60000)},
      {"EMF without a bitmap", FileType::EMF, emfRecord(1, Bytes(80, 0)) + emfRecord(14, Bytes(12, 0))},
      {"WMF record past the end", FileType::WMF, patched(wmf, 18, 100000)},
      {"WMF record of two words", FileType::WMF, patched(wmf, 18, 2)},
      {"WMF bitmap cut", FileType::WMF, Bytes(wmf.begin(), wmf.end() - 12)},
      {"WMF palette indices", FileType::WMF, [&] {
         // The usage word matters only with a colour table, so the bit count, 14 bytes into the
         // bitmap header, also has to drop from 24 to 8. The bitmap follows 22 parameter bytes.
         Bytes f = paletteIndices;
         // an 8-bit bitmap in place of the 24-bit one
         codec::putLe16(&f[18 + 6 + 22 + 14], 8);
         return f;
       }()},
      {"WMF without a bitmap", FileType::WMF, wmfHeader(true) + wmfRecord(0x0103, {8, 0}) + wmfRecord(0, {})},
      {"WMF header cut", FileType::WMF, Bytes(wmf.begin(), wmf.begin() + 10)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(decodeBytes(c.type, c.file, p));
    // A refused file must leave no pixel buffer behind.
    EXPECT_FALSE(p.rgba);
  }
}

}  // namespace
}  // namespace mur::test
