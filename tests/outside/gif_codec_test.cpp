// GIF: our writer's files read back by us, PIL and ImageMagick; the
// variants other programs write; files that must fail cleanly.
#include <cstring>
#include <set>

#include "library_codec_files.h"

namespace mur::test {
namespace {

using codec::FileType;

// At most 256 colours: 16 x 16 blocks of distinct colours.
Bytes fewColours(int32_t w, int32_t h, int32_t channels) {
  Bytes px(size_t(w) * size_t(h) * size_t(channels));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &px[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels)];
      // k runs from 0 to 255 over a 16 x 16 block and is also the red value, so no two pixels of a
      // block share a colour. Pixel (17, 2) gives 1 + 16 * 2 = 33, the colour (33, 222, 231).
      // Images of at least 16 x 16 thus use the full 256 colours, the most a GIF palette can hold.
      const int k = (x % 16) + 16 * (y % 16);
      p[0] = uint8_t(k), p[1] = uint8_t(255 - k), p[2] = uint8_t(k * 7);
      if (channels == 4) p[3] = uint8_t(x);  // dropped by the writer
    }
  return px;
}

TEST(GifWriter, RoundTripIsExactUpTo256ColoursAndDropsAlpha) {
  TempDir dir;
  for (int32_t channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const Bytes px = fewColours(40, 33, channels);
    codec::WriteOptions o;
    o.channels = channels;
    const std::string path = dir.file("few" + std::to_string(channels) + ".gif");
    ASSERT_TRUE(encodeToFile(FileType::GIF, path, px, 40, 33, o));
    const Bytes file = readBytes(path);
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::GIF);
    Bytes expected = asRgba(px, channels);
    // The 4-channel source has alphas that follow x, but the file keeps none of them, so each
    // alpha byte, from index 3 in steps of 4, is expected to be opaque.
    for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    const Decoded d = decodeBytes(FileType::GIF, file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 40);
    EXPECT_EQ(d.height, 33);
    EXPECT_EQ(d.rgba, expected);
    EXPECT_EQ(d.resolution.unit, 0);
    codec::PictureInfo info;
    ASSERT_TRUE(codec::readInfo(FileType::GIF, file.data(), file.size(), info));
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 33);

    // GTEST_SKIP returns from the test body, so the checks with our own reader stand above it and
    // the ones that need outside programs come after.
    if (!havePil()) GTEST_SKIP() << "python3-pil missing: run scripts/bootstrap";
    const std::string raw = path + ".rgba";
    // A failed Python assert ends the process with a nonzero status, which the comparison with 0
    // catches. The 768 palette values are 256 colours of three bytes. The script writes its RGBA
    // pixels to a second file, so PIL's reading is compared byte for byte with the same expected
    // picture.
    ASSERT_EQ(run("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                  "assert im.mode == 'P' and len(im.getpalette()) == 768; "
                  "assert 'transparency' not in im.info; "
                  "open(sys.argv[2], 'wb').write(im.convert('RGBA').tobytes())\" " +
                  path + " " + raw),
              0);
    EXPECT_EQ(readBytes(raw), expected);
    if (!haveTool("/usr/bin/identify")) GTEST_SKIP() << "imagemagick missing: run scripts/bootstrap";
    EXPECT_EQ(output("/usr/bin/identify -format '%m %w %h %z' " + path), "GIF 40 33 8");
  }
}

TEST(GifWriter, ManyColoursComeBackClose) {
  TempDir dir;
  const Bytes px = gradient(200, 120, 3);  // thousands of colours
  codec::WriteOptions o;
  ASSERT_TRUE(encodeToFile(FileType::GIF, dir.file("many.gif"), px, 200, 120, o));
  const Decoded d = decodeBytes(FileType::GIF, readBytes(dir.file("many.gif")));
  ASSERT_TRUE(d.ok);
  const Bytes expected = asRgba(px, 3);
  // Counts the distinct colours after decoding, each packed into one integer. Alpha is left out of
  // both the count and the error.
  std::set<uint32_t> colours;
  uint64_t error = 0;
  for (size_t i = 0; i < expected.size(); i += 4) {
    colours.insert(uint32_t(d.rgba[i]) << 16 | d.rgba[i + 1] << 8 | d.rgba[i + 2]);
    for (int c = 0; c < 3; ++c) error += uint64_t(std::abs(int(d.rgba[i + c]) - int(expected[i + c])));
  }
  EXPECT_LE(colours.size(), 256u);
  // The lower bound keeps a writer that uses only a small part of the palette from passing.
  EXPECT_GT(colours.size(), 128u);
  // The divisor is the number of colour samples, 200 * 120 * 3 = 72000, so the summed error has to
  // stay below 720000.
  EXPECT_LT(double(error) / double(expected.size() / 4 * 3), 10.0);  // mean error a sample
}

TEST(GifWriter, RefusesSizesGifCannotHold) {
  TempDir dir;
  // GIF stores its sides in 16 bits, so 65535 is the widest it can express. A single row of 70000
  // pixels is past that while the buffer stays small.
  const Bytes px(70000 * 3, 0);
  std::FILE *f = std::fopen(dir.file("wide.gif").c_str(), "wb");
  ASSERT_TRUE(f);
  codec::WriteOptions o;
  EXPECT_FALSE(codec::encode(FileType::GIF, f, px.data(), 70000, 1, 70000 * 3, o));
  std::fclose(f);
  // The 4 x 4 size is one a GIF can hold, so the null result is down to the file type and not to
  // the size.
  EXPECT_EQ(codec::openLineWriter(FileType::GIF, stdout, 4, 4, o), nullptr);  // no line writer
}

// Run with the output directory as its argument, the script leaves a .gif and a .rgba of the
// wanted pixels for each variant. Quantizing comes first, so the expected pixels are taken from
// the palette image that is saved and the comparison can be exact. In the transparent variant,
// pixels with the chosen index are expected as (0, 0, 0, 0), colour cleared as well as alpha. For
// the animation only the first frame is expected.
constexpr const char *kVariantScript = R"PY(
import os, sys
from PIL import Image
out = sys.argv[1]
W, H = 30, 20
def img(f):
    im = Image.new('RGB', (W, H))
    im.putdata([f(x, y) for y in range(H) for x in range(W)])
    return im.quantize(64)
def expect(name, im): open(os.path.join(out, name + '.rgba'), 'wb').write(im.tobytes())
base = img(lambda x, y: (x * 8, y * 12, 0 if (x + y) % 2 else 200))
base.save(os.path.join(out, 'interlaced.gif'), interlace=1)
expect('interlaced', base.convert('RGBA'))
base.save(os.path.join(out, 'plain.gif'), interlace=0)
expect('plain', base.convert('RGBA'))
index = base.getpixel((0, 0))
base.save(os.path.join(out, 'transparent.gif'), transparency=index)
rgba = base.convert('RGBA')
rgba.putdata([(0, 0, 0, 0) if base.getpixel((x, y)) == index else rgba.getpixel((x, y))
              for y in range(H) for x in range(W)])
expect('transparent', rgba)
second = img(lambda x, y: (255 - x * 8, 0, y * 12))
base.save(os.path.join(out, 'animated.gif'), save_all=True, append_images=[second], duration=100, loop=0)
expect('animated', base.convert('RGBA'))
)PY";

TEST(GifReader, ReadsWhatOtherProgramsWrite) {
  if (!havePil()) GTEST_SKIP() << "python3-pil missing: run scripts/bootstrap";
  TempDir dir;
  // The end pointer is found with strlen, so the closing null of the literal does not go into the
  // script file.
  writeBytes(dir.file("variants.py"), Bytes(kVariantScript, kVariantScript + std::strlen(kVariantScript)));
  ASSERT_EQ(run("/usr/bin/python3 " + dir.file("variants.py") + " " + dir.path().string()), 0);
  // These names must match the ones the script saves under, since both files of a pair are found
  // by name.
  for (const char *name : {"interlaced", "plain", "transparent", "animated"}) {
    SCOPED_TRACE(name);
    const Decoded d = decodeBytes(FileType::GIF, readBytes(dir.file(std::string(name) + ".gif")));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 30);
    EXPECT_EQ(d.height, 20);
    EXPECT_EQ(d.rgba, readBytes(dir.file(std::string(name) + ".rgba")));
  }
}

// A GIF of one frame: screen sw x sh with a global map of two colours (red,
// blue), a frame at (left, top) of w x h, and its image data as given.
Bytes handMadeGif(uint16_t sw, uint16_t sh, uint16_t left, uint16_t top, uint16_t w, uint16_t h,
                  const Bytes &imageData) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  // GIF numbers are stored low byte first: 60000 is 0xEA60 and goes out as 0x60, 0xEA.
  auto put16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  put16(sw), put16(sh);
  // The last six bytes are the two map entries, (255, 0, 0) for index 0 and (0, 0, 255) for index
  // 1.
  b.insert(b.end(), {0x80, 0, 0, 255, 0, 0, 0, 0, 255});
  b.push_back(',');
  put16(left), put16(top), put16(w), put16(h);
  b.push_back(0);
  b.insert(b.end(), imageData.begin(), imageData.end());
  b.push_back(';');
  return b;
}

// LZW (minimum code size 8) for the pixels 0, 1, 1, 0, in one block of 7 bytes.
const Bytes kFourPixels = {8, 7, 0x00, 0x01, 0x04, 0x08, 0x00, 0x20, 0x20, 0};

TEST(GifReader, FrameSmallerOrLargerThanTheScreen) {
  // The 2 x 2 frame sits at (1, 1) of a 3 x 3 screen, so it covers the lower right and leaves the
  // top row and left column bare.
  Decoded d = decodeBytes(FileType::GIF, handMadeGif(3, 3, 1, 1, 2, 2, kFourPixels));
  ASSERT_TRUE(d.ok) << "the hand-made file itself must be sound";
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 3);
  // Sixteen bytes are the three pixels of row 0 and the first of row 1. The next eight are the
  // frame's upper row, index 0 as red and index 1 as blue.
  EXPECT_EQ(Bytes(d.rgba.begin(), d.rgba.begin() + 16), (Bytes(16, 0)));  // outside the frame: transparent
  EXPECT_EQ(Bytes(d.rgba.begin() + 16, d.rgba.begin() + 24), (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
  // A screen too small for its frame grows to hold it.
  d = decodeBytes(FileType::GIF, handMadeGif(1, 1, 0, 0, 2, 2, kFourPixels));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 2);
  // The indices 0, 1, 1, 0 read as red, blue over blue, red.
  EXPECT_EQ(d.rgba, (Bytes{255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255}));
}

TEST(GifReader, FailsCleanlyOnBadInput) {
  // Each case breaks one thing. The frame at 65000 with width 1000 ends at 66000, past what 16
  // bits can hold. The block that claims 200 bytes has only a few behind it. The 2 x 3 frame needs
  // six pixels and its data gives four.
  const struct {
    const char *name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"signature only", {'G', 'I', 'F', '8', '9', 'a'}},
      {"60000 x 60000", handMadeGif(60000, 60000, 0, 0, 60000, 60000, kFourPixels)},
      {"frame past the largest side", handMadeGif(2, 2, 65000, 0, 1000, 2, kFourPixels)},
      {"zero-sized frame", handMadeGif(2, 2, 0, 0, 0, 2, kFourPixels)},
      {"no frame", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ';'}},
      {"data ends inside the frame", handMadeGif(2, 2, 0, 0, 2, 2, {8, 7, 0x00, 0x01})},
      {"a block length past the end", handMadeGif(2, 2, 0, 0, 2, 2, {8, 200, 0x00, 0x01, 0x04})},
      {"fewer pixels than the frame", handMadeGif(2, 3, 0, 0, 2, 3, kFourPixels)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture p;
    EXPECT_FALSE(codec::decode(FileType::GIF, c.data.data(), c.data.size(), p));
    // A failed decode must not leave a picture behind for the caller to use or free.
    EXPECT_FALSE(p.rgba);
  }
  codec::PictureInfo info;
  const Bytes huge = handMadeGif(60000, 60000, 0, 0, 60000, 60000, kFourPixels);
  // The size is refused when only the header details are asked for too, so a caller cannot plan a
  // buffer from it.
  EXPECT_FALSE(codec::readInfo(FileType::GIF, huge.data(), huge.size(), info));
}

TEST(GifReader, EveryTruncationFailsOrGivesThePictureWhole) {
  TempDir dir;
  const Bytes px = fewColours(23, 17, 3);
  ASSERT_TRUE(encodeToFile(FileType::GIF, dir.file("a.gif"), px, 23, 17, codec::WriteOptions{}));
  const Bytes file = readBytes(dir.file("a.gif"));
  const Bytes whole = asRgba(px, 3);
  // n stops one short of the file size, so each input lacks at least its last byte.
  for (size_t n = 0; n < file.size(); ++n) {
    const Decoded d = decodeBytes(FileType::GIF, Bytes(file.begin(), file.begin() + ptrdiff_t(n)));
    // A cut may still decode if no pixel data was lost, but then the picture must be right in
    // full. A partly filled picture reported as a success fails here.
    if (d.ok) {
      EXPECT_EQ(d.rgba, whole) << n;
    }
  }
}

}  // namespace
}  // namespace mur::test
