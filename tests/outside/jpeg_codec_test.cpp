// JPEG: our writers' files read back by us and by PIL, the variants other
// programs write, and inputs that must fail cleanly.
#include <cstdlib>
#include <cstring>

#include "support/codec_files.h"

namespace mur::test {
namespace {

using codec::FileType;

int maxDifference(const Bytes &a, const Bytes &b) {
  // 256 is one more than two bytes can differ by, so a size mismatch fails whatever tolerance the
  // caller allows.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// A smooth picture: JPEG keeps it within a few levels at high quality.
Bytes smoothPattern(int32_t w, int32_t h, int channels) {
  // At the sizes used here no colour byte wraps: for 45 x 38 red ends at 40 + 44 * 4 = 216 and
  // green at 200 - 37 * 3 = 89. A larger picture could wrap from 255 to 0, a sharp edge that JPEG
  // blurs by more than the tests allow.
  Bytes p(size_t(w) * h * channels);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *q = &p[(size_t(y) * w + x) * channels];
      q[0] = uint8_t(40 + x * 4);
      q[1] = uint8_t(200 - y * 3);
      q[2] = uint8_t(100 + (x + y));
      if (channels == 4) q[3] = uint8_t(x * 5);  // dropped by the writer
    }
  return p;
}

codec::WriteOptions jpegOptions(int channels, codec::Resolution r = {300, 300, 1}) {
  codec::WriteOptions o;
  o.channels = channels;
  o.resolution = r;
  return o;
}

// fullChroma is what the PIL test sees as sampling 0 for lines.jpg, against 2 for a file written
// with plain jpegOptions.
codec::WriteOptions pageLineOptions(int channels) {
  codec::WriteOptions o = jpegOptions(channels);
  o.dctMethod = 3;
  o.smoothing = 0;
  o.fullChroma = true;
  return o;
}

struct WriterCase {
  const char *name;
  int channels;
  bool byLines;
  codec::WriteOptions options;
};

TEST(JpegCodec, RoundTripsWithinASmallErrorAndDropsAlpha) {
  ScratchDir dir;
  const int32_t w = 45, h = 38;
  const WriterCase cases[] = {
      {"rgb24 whole", 3, false, jpegOptions(3)},
      {"rgba32 whole", 4, false, jpegOptions(4)},
      {"rgb24 lines, page settings", 3, true, pageLineOptions(3)},
      {"rgba32 lines, fast dct", 4, true, [] { auto o = jpegOptions(4); o.dctMethod = 2; return o; }()},
  };
  for (const WriterCase &c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes pixels = smoothPattern(w, h, c.channels);
    const auto write = c.byLines ? encodeFileByLines : encodeFile;
    ASSERT_TRUE(write(FileType::JPEG, dir.file("out.jpg"), pixels, w, h, c.options));
    const Bytes file = readBytes(dir.file("out.jpg"));
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), FileType::JPEG);
    codec::Picture pic;
    ASSERT_TRUE(decodeBytes(FileType::JPEG, file, pic));
    ASSERT_EQ(pic.width, w);
    ASSERT_EQ(pic.height, h);
    Bytes expected = c.channels == 3 ? withOpaqueAlpha(pixels) : pixels;
    // JPEG stores no alpha, so the varying alpha of the four-channel input must come back as 255.
    // The loop touches each pixel's fourth byte only.
    for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    EXPECT_LE(maxDifference(pixelsOf(pic), expected), 6);
    EXPECT_EQ(pic.resolution.x, 300u);
    EXPECT_EQ(pic.resolution.y, 300u);
    EXPECT_EQ(pic.resolution.unit, 1);
  }
}

TEST(JpegCodec, DensityIsWrittenInTheUnitGivenAndClampedToSixteenBits) {
  ScratchDir dir;
  // JFIF keeps each density in 16 bits. Cut down instead of clamped, 70000 would read back as 4464
  // and 65536 as 0.
  const struct {
    codec::Resolution in, out;
  } cases[] = {
      {{300, 150, 1}, {300, 150, 1}},
      {{118, 118, 2}, {118, 118, 2}},
      {{70000, 65536, 1}, {65535, 65535, 1}},
      {{300, 300, 0}, {1, 1, 0}},  // no unit: JFIF's plain 1:1 aspect
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in.x);
    ASSERT_TRUE(encodeFile(FileType::JPEG, dir.file("d.jpg"), smoothPattern(8, 8, 3), 8, 8, jpegOptions(3, c.in)));
    const Bytes file = readBytes(dir.file("d.jpg"));
    codec::PictureInfo info;
    ASSERT_TRUE(codec::readInfo(FileType::JPEG, file.data(), file.size(), info));
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.resolution.x, c.out.x);
    EXPECT_EQ(info.resolution.y, c.out.y);
    EXPECT_EQ(info.resolution.unit, c.out.unit);
  }
}

TEST(JpegCodec, QualityIsTheOneGiven) {
  ScratchDir dir;
  const Bytes pixels = testPattern(64, 64, 3);
  auto o = jpegOptions(3);
  o.quality = 97;
  ASSERT_TRUE(encodeFile(FileType::JPEG, dir.file("q97.jpg"), pixels, 64, 64, o));
  o.quality = 20;
  ASSERT_TRUE(encodeFile(FileType::JPEG, dir.file("q20.jpg"), pixels, 64, 64, o));
  // The size comparison needs no outside tool, so it runs before the possible skip and still shows
  // that quality has an effect. ImageMagick then estimates the exact number from the quantization
  // tables in the file.
  EXPECT_GT(readBytes(dir.file("q97.jpg")).size(), readBytes(dir.file("q20.jpg")).size() * 2);
  if (!haveTool("identify")) GTEST_SKIP() << "ImageMagick missing";
  std::string out;
  ASSERT_EQ(run("identify -format '%Q\\n' " + dir.file("q97.jpg") + " " + dir.file("q20.jpg"), &out), 0) << out;
  EXPECT_EQ(out, "97\n20\n");
}

TEST(JpegCodec, OurFilesPassPil) {
  if (!havePil()) GTEST_SKIP() << "python3-pil missing";
  ScratchDir dir;
  // Neither side is a multiple of 8 or 16, so the blocks at the right and bottom edges are only
  // partly filled by the picture.
  const int32_t w = 33, h = 21;
  const Bytes rgb = smoothPattern(w, h, 3);
  ASSERT_TRUE(encodeFile(FileType::JPEG, dir.file("whole.jpg"), rgb, w, h, jpegOptions(3)));
  ASSERT_TRUE(encodeFileByLines(FileType::JPEG, dir.file("lines.jpg"), rgb, w, h, pageLineOptions(3)));
  int status = 0;
  // PIL's decoded pixels are compared with the source picture rather than with our own decode, so
  // a writer error cannot be hidden by a matching error in our reader.
  const std::string out = runPython(dir, R"(
import sys
from PIL import Image, JpegImagePlugin
d = sys.argv[1]
for name in ('whole.jpg', 'lines.jpg'):
    im = Image.open(d + name)
    im.load()
    open(d + name + '.raw', 'wb').write(im.convert('RGB').tobytes())
    print(name, im.mode, im.size[0], im.size[1], im.info['dpi'], JpegImagePlugin.get_sampling(im))
)", &status);
  ASSERT_EQ(status, 0) << out;
  // Sampling 2 is 4:2:0, 0 is 4:4:4 (no chroma subsampling).
  EXPECT_NE(out.find("whole.jpg RGB 33 21 (300, 300) 2"), std::string::npos) << out;
  EXPECT_NE(out.find("lines.jpg RGB 33 21 (300, 300) 0"), std::string::npos) << out;
  EXPECT_LE(maxDifference(readBytes(dir.file("whole.jpg.raw")), rgb), 6);
  EXPECT_LE(maxDifference(readBytes(dir.file("lines.jpg.raw")), rgb), 6);
}

// PIL writes each variant and dumps what it must decode to: its own decode
// (the same libjpeg) for colour and grey; for CMYK the ink values, which
// the test turns into RGB itself.
constexpr const char *kVariantScript = R"(
import sys
from PIL import Image
d = sys.argv[1]
W, H = 40, 24
rgb = Image.new('RGB', (W, H))
rgb.putdata([(x * 6, y * 10, (x + y) * 3) for y in range(H) for x in range(W)])
def dump(name, im):
    open(d + name + '.rgba', 'wb').write(Image.open(d + name).convert('RGBA').tobytes())
rgb.save(d + 'baseline.jpg', quality=90); dump('baseline.jpg', rgb)
rgb.save(d + 'progressive.jpg', quality=90, progressive=True); dump('progressive.jpg', rgb)
rgb.save(d + 'restarts.jpg', quality=90, restart_marker_blocks=1); dump('restarts.jpg', rgb)
rgb.convert('L').save(d + 'grey.jpg', quality=90); dump('grey.jpg', rgb)
rgb.convert('L').save(d + 'grey-progressive.jpg', quality=90, progressive=True); dump('grey-progressive.jpg', rgb)
exif = Image.Exif(); exif[0x0112] = 6
rgb.save(d + 'exif-rotated.jpg', quality=90, exif=exif.tobytes()); dump('exif-rotated.jpg', rgb)
cmyk = Image.new('CMYK', (W, H))
cmyk.putdata([(x * 6, y * 10, 128, (x * y) % 200) for y in range(H) for x in range(W)])
cmyk.save(d + 'cmyk.jpg', quality=95)
open(d + 'cmyk.jpg.cmyk', 'wb').write(Image.open(d + 'cmyk.jpg').tobytes())
print('ok')
)";

TEST(JpegCodec, ReadsTheVariantsOtherProgramsWrite) {
  if (!havePil()) GTEST_SKIP() << "python3-pil missing";
  ScratchDir dir;
  int status = 0;
  const std::string out = runPython(dir, kVariantScript, &status);
  ASSERT_EQ(status, 0) << out;
  for (const char *name : {"baseline.jpg", "progressive.jpg", "restarts.jpg", "grey.jpg", "grey-progressive.jpg",
                           "exif-rotated.jpg"}) {
    SCOPED_TRACE(name);
    codec::Picture pic;
    ASSERT_TRUE(decodeBytes(FileType::JPEG, readBytes(dir.file(name)), pic));
    EXPECT_EQ(pic.width, 40);  // orientation 6 is left as stored: not turned to 24 x 40
    EXPECT_EQ(pic.height, 24);
    // Both sides decode the same lossy file, so the loss from encoding cancels out and one level
    // of difference is enough. The picture PIL started from is not part of the comparison.
    EXPECT_LE(maxDifference(pixelsOf(pic), readBytes(dir.file(std::string(name) + ".rgba"))), 1);
  }
  // Adobe's inverted CMYK: PIL hands back the inks; white where there is no ink.
  codec::Picture pic;
  const Bytes file = readBytes(dir.file("cmyk.jpg"));
  ASSERT_TRUE(decodeBytes(FileType::JPEG, file, pic));
  const Bytes ink = readBytes(dir.file("cmyk.jpg.cmyk"));
  // CMYK and RGBA both take four bytes a pixel, so equal sizes mean equal pixel counts, and one
  // index serves both buffers below.
  ASSERT_EQ(ink.size(), pic.rgba.size());
  Bytes expected(ink.size());
  for (size_t i = 0; i < ink.size(); i += 4) {
    const int k = 255 - ink[i + 3];
    // Each colour is the paper left by its ink, scaled by what black leaves; adding 127 rounds to
    // nearest. Ink 60 with black 50 gives (195 * 205 + 127) / 255 = 157.
    for (int c = 0; c < 3; ++c) expected[i + c] = uint8_t(((255 - ink[i + c]) * k + 127) / 255);
    expected[i + 3] = 255;
  }
  EXPECT_LE(maxDifference(pixelsOf(pic), expected), 1);
}

// Offset of the first SOFn marker's height field in a file of ours.
size_t frameHeaderSize(const Bytes &f) {
  for (size_t i = 2; i + 9 < f.size();) {
    if (f[i] != 0xFF) return 0;
    const uint8_t m = f[i + 1];
    if (m == 0xC0 || m == 0xC1 || m == 0xC2) return i + 5;
    // The big-endian length counts its own two bytes but not the marker's. An APP0 of length 16 at
    // offset 2 therefore leads to the next marker at 2 + 2 + 16 = 20.
    i += 2 + (size_t(f[i + 2]) << 8 | f[i + 3]);
  }
  return 0;
}

TEST(JpegCodec, BadInputsFailCleanly) {
  ScratchDir dir;
  ASSERT_TRUE(encodeFile(FileType::JPEG, dir.file("good.jpg"), testPattern(64, 48, 3), 64, 48, jpegOptions(3)));
  const Bytes good = readBytes(dir.file("good.jpg"));
  const size_t sof = frameHeaderSize(good);
  ASSERT_GT(sof, 0u);
  // Patches only the frame header of a copy, height before width and high byte first, as JPEG
  // stores them: 60000 becomes EA 60. The scan data still belongs to the 64 x 48 picture.
  auto withSize = [&](uint16_t w, uint16_t h) {
    Bytes f = good;
    f[sof] = uint8_t(h >> 8), f[sof + 1] = uint8_t(h), f[sof + 2] = uint8_t(w >> 8), f[sof + 3] = uint8_t(w);
    return f;
  };
  Bytes lengthPastEnd = good;
  // The segment now claims 0xFFF0 = 65520 bytes.
  lengthPastEnd[4] = 0xFF, lengthPastEnd[5] = 0xF0;  // the APP0 length
  Bytes garbledScan = good;
  // 0xFF introduces a marker in JPEG data, so a run of 64 cannot pass as ordinary coded bytes.
  for (size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i) garbledScan[i] = 0xFF;
  const struct {
    const char *name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"marker only", {0xFF, 0xD8, 0xFF}},
      {"header cut", Bytes(good.begin(), good.begin() + ptrdiff_t(sof + 2))},
      {"scan cut", Bytes(good.begin(), good.begin() + ptrdiff_t(good.size() * 2 / 3))},
      {"no end marker", Bytes(good.begin(), good.end() - 2)},
      {"60000 x 60000", withSize(60000, 60000)},
      {"zero width", withSize(0, 48)},
      {"zero height", withSize(64, 0)},
      {"segment length past the end", lengthPastEnd},
      {"garbled scan", garbledScan},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    codec::Picture pic;
    // Cut or damaged scans must fail outright. libjpeg by default only warns about many of these
    // and fills in the rest of the picture, so its finishing normally is not enough to count as
    // success.
    EXPECT_FALSE(decodeBytes(FileType::JPEG, c.data, pic));
    // A failed decode must leave the picture empty, with no size and no pixels, so a caller cannot
    // pick up a half-filled result.
    EXPECT_EQ(pic.width, 0);
    EXPECT_FALSE(pic.rgba);
  }
  codec::PictureInfo info;
  const Bytes huge = withSize(60000, 60000);
  // The size is refused when only the header is asked for, too. As RGBA it would need 60000 *
  // 60000 * 4 bytes, about 14.4 billion.
  EXPECT_FALSE(codec::readInfo(FileType::JPEG, huge.data(), huge.size(), info));
}

}  // namespace
}  // namespace mur::test
