// Image brushes: sources from files, buffers, the clipboard, one colour and
// the blend buffer; sizing, turning, frames of a strip, saving, and the
// copies into the blend buffer.
#include <cmath>
#include <limits>

#include "core/engine_state.h"
#include "io/clipboard_support.h"
#include "io/staging_image.h"
#include "outside/image_script.h"
#include "support/codec_files.h"

namespace mur::test {
namespace {

// A document with a maximum brush size of 32 (the fixture's) and a brush of 10.
class ImageBrush : public ClipboardDocument {
 protected:
  static constexpr int32_t kMax = 32;
  void SetUp() override {
    ClipboardDocument::SetUp();
    MUR_SetSize(10);
  }
  ImageBrushState &ib() { return engine().imageBrush; }
  std::vector<uint16_t> source(int32_t x, int32_t y) {
    const uint16_t *p = ib().source.data() + (size_t(y) * ib().width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  uint16_t *blend(int32_t x, int32_t y) { return engine().brush.blend.data() + (size_t(y) * kMax + x) * 4; }
  std::vector<uint16_t> blendv(int32_t x, int32_t y) {
    const uint16_t *p = blend(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  static std::vector<uint16_t> wide(const Pixels &p, size_t i) {
    return {uint16_t(p[i] << 8), uint16_t(p[i + 1] << 8), uint16_t(p[i + 2] << 8), uint16_t(p[i + 3] << 8)};
  }
};

TEST_F(ImageBrush, ABufferBecomesTheSourceAndTooLargeOnesAreIgnored) {
  const Pixels picture = patterned(12, 7, [](int32_t x, int32_t) { return x * 20; });
  MUR_LoadImageBrushFromRGBA32(picture.data(), 12, 7);
  ASSERT_EQ(ib().width, 12);
  ASSERT_EQ(ib().height, 7);
  EXPECT_EQ(source(11, 6), wide(picture, (6 * 12 + 11) * 4));
  const Pixels big = patterned(kMax + 1, 4);
  for (const auto &[w, h] : {std::pair{kMax + 1, 4}, std::pair{4, kMax + 1}, std::pair{0, 4}, std::pair{4, -1}}) {
    MUR_LoadImageBrushFromRGBA32(big.data(), w, h);
    EXPECT_EQ(ib().width, 12);
  }
  MUR_LoadImageBrushFromRGBA32(nullptr, 4, 4);
  EXPECT_EQ(ib().width, 12);
}

TEST_F(ImageBrush, AFileIsReadAsTheSourceAndASavedOneReadsBack) {
  ScratchDir dir;
  const Pixels picture = patterned(9, 6, [](int32_t x, int32_t y) { return 28 * x + y; });
  ASSERT_EQ(MUR_WriteToFileRGBA32(picture.data(), 9, 6, dir.file("b.png").c_str(), ".png", 72), 1);
  MUR_LoadImageBrush(dir.file("b.png").c_str());
  ASSERT_EQ(ib().width, 9);
  EXPECT_EQ(source(8, 5), wide(picture, (5 * 9 + 8) * 4));
  MUR_LoadImageBrush("/nonexistent.png");
  EXPECT_EQ(ib().width, 9);

  // Saved from a source whose low bytes are set: they are cleared on the way.
  MUR_FillImageBrush(200, 100, 50);
  MUR_SaveImageBrush(dir.file("saved.png").c_str());
  Pixels back(10 * 10 * 4);
  ASSERT_EQ(MUR_ReadFromFileRGBA32(back.data(), 10, 10, dir.file("saved.png").c_str()), 1);
  EXPECT_EQ(back, solid(10, 10, 200, 100, 50, 255));
  EXPECT_EQ(MUR_GetDPIFromFile(dir.file("saved.png").c_str()), 72);  // 2834 per metre is 71.98
  const Bytes png = dir.read("saved.png");
  const uint8_t phys[] = {'p', 'H', 'Y', 's', 0, 0, 0x0B, 0x12, 0, 0, 0x0B, 0x12, 1};
  EXPECT_NE(std::search(png.begin(), png.end(), phys, phys + sizeof phys), png.end());
}

TEST_F(ImageBrush, OneColourSourcesAreLimitedTo0To255) {
  MUR_FillImageBrush(255, 0, 0);
  ASSERT_EQ(ib().width, 10);
  EXPECT_EQ(source(9, 9), (std::vector<uint16_t>{65535, 0, 0, 65535}));
  MUR_FillImageBrush(300, -4, 128);
  EXPECT_EQ(source(0, 0), (std::vector<uint16_t>{65535, 0, 128 * 257, 65535}));

  // Recolouring keeps a transparent border transparent.
  Pixels bordered = solid(4, 4, 10, 10, 10, 0);
  bordered[(1 * 4 + 1) * 4 + 3] = 255;
  MUR_LoadImageBrushFromRGBA32(bordered.data(), 4, 4);
  MUR_ColorImageBrush(1000, 20, -1);
  EXPECT_EQ(source(0, 0), (std::vector<uint16_t>{65535, 20 * 257, 0, 0}));
  EXPECT_EQ(source(1, 1), (std::vector<uint16_t>{65535, 20 * 257, 0, 65280}));

  ib() = ImageBrushState{};
  MUR_ColorImageBrush(1, 2, 3);  // no source: an opaque brush-size one
  EXPECT_EQ(source(9, 9), (std::vector<uint16_t>{257, 514, 771, 65535}));
}

TEST_F(ImageBrush, SizesOfZeroOrLessAreIgnored) {
  MUR_FillImageBrush(1, 1, 1);
  MUR_SetSize(0);
  MUR_FillImageBrush(9, 9, 9);
  MUR_CopyToImageBrush();
  MUR_SizeImageBrush();
  MUR_FromClipboardToImageBrush(0);
  MUR_FromClipboardToImageBrush(-5);
  EXPECT_EQ(ib().width, 10);
  EXPECT_EQ(source(0, 0)[0], 257);
  EXPECT_FALSE(ib().sized);
}

TEST_F(ImageBrush, TheBlendBuffersSquareBecomesTheSource) {
  for (int32_t y = 0; y < kMax; ++y)
    for (int32_t x = 0; x < kMax; ++x) {
      uint16_t *p = blend(x, y);
      p[0] = uint16_t(x), p[1] = uint16_t(y), p[2] = 7, p[3] = 9;
    }
  MUR_CopyToImageBrush();
  ASSERT_EQ(ib().width, 10);
  EXPECT_EQ(source(9, 4), (std::vector<uint16_t>{9, 4, 7, 9}));
}

struct SizeCase {
  int32_t brush;
  int32_t expect;  // 0 copied, 1 decimated, 2 resized
};

TEST_F(ImageBrush, SizingCopiesDecimatesOrResizes) {
  const Pixels picture = patterned(30, 30, [](int32_t x, int32_t y) { return (x * y) % 256; });
  MUR_CreateImage(nullptr, W, H, 64, 0);
  for (const SizeCase c : {SizeCase{30, 0}, SizeCase{20, 1}, SizeCase{40, 2}}) {
    SCOPED_TRACE(c.brush);
    MUR_LoadImageBrushFromRGBA32(picture.data(), 30, 30);
    MUR_SetSize(c.brush);
    MUR_SizeImageBrush();
    ASSERT_EQ(ib().sizedSide, c.brush);
    if (c.expect == 0) {
      EXPECT_EQ(0, std::memcmp(ib().sized.data(), ib().source.data(), 30 * 30 * 8));
      continue;
    }
    // Decimating averages every source pixel of a cell; resizing
    // interpolates between the neighbours of a pixel centre.
    const uint16_t *s = ib().sized.data();
    if (c.expect == 1) {
      // Cell 1 of 20 over 30 is columns and rows 1-2.
      const uint32_t cell = (source(1, 1)[1] + source(2, 1)[1] + source(1, 2)[1] + source(2, 2)[1] + 2) / 4;
      EXPECT_EQ(s[(1 * 20 + 1) * 4 + 1], cell);
    } else {
      EXPECT_EQ(s[1], source(0, 0)[1]);  // the first centre lies before the second pixel's
    }
  }
}

TEST_F(ImageBrush, CopiesIntoTheBlendBufferKeepTheirShare) {
  MUR_FillImageBrush(200, 100, 0);
  for (int32_t y = 0; y < kMax; ++y)
    for (int32_t x = 0; x < kMax; ++x) {
      uint16_t *p = blend(x, y);
      p[0] = p[1] = p[2] = p[3] = 1000;
    }
  MUR_CopyFromImageBrush(0);  // the picture exactly
  EXPECT_EQ(blendv(9, 9), (std::vector<uint16_t>{200 * 257, 100 * 257, 0, 65535}));
  EXPECT_EQ(blendv(10, 9), (std::vector<uint16_t>{1000, 1000, 1000, 1000}));
  MUR_CopyFromImageBrush(100);  // 255/256 of the buffer, nothing of the picture
  EXPECT_EQ(blendv(0, 0), (std::vector<uint16_t>{uint16_t(255 * 200 * 257 >> 8), uint16_t(255 * 100 * 257 >> 8), 0,
                                                 uint16_t(255 * 65535 >> 8)}));
  const std::vector<uint16_t> kept = blendv(0, 0);
  MUR_CopyFromImageBrush(1000);  // clamped to 100
  EXPECT_EQ(blendv(0, 0)[0], uint16_t(255 * kept[0] >> 8));
  const std::vector<uint16_t> before = blendv(0, 0);
  MUR_CopyFromImageBrush(-50);  // clamped to 0: a copy again
  EXPECT_EQ(blendv(0, 0), (std::vector<uint16_t>{200 * 257, 100 * 257, 0, 65535}));
  EXPECT_NE(before, blendv(0, 0));
  // k = trunc(50 x 2.559) = 127
  MUR_CopyFromImageBrush(50);
  EXPECT_EQ(blendv(0, 0)[0], uint16_t((127u * 200 * 257 + 200u * 257 * 128) >> 8));
}

// After a re-size to a smaller maximum brush size, pictures made at the old
// size stay within the new blend buffer.
TEST_F(ImageBrush, CopiesStayInsideASmallerBlendBuffer) {
  MUR_CreateImage(nullptr, W, H, 64, 0);
  MUR_SetSize(60);
  MUR_FillImageBrush(1, 2, 3);
  MUR_SizeImageBrush();
  MUR_RotateImageBrush(0);
  ASSERT_EQ(ib().rotationWidth, 60);
  MUR_NewSize(nullptr, W, H, 16, 0);
  MUR_CopyFromImageBrushRotate(0);  // rotated copy of 60: only 16 x 16 written
  EXPECT_EQ(engine().brush.blend[(15 * 16 + 15) * 4 + 3], 65280);
  MUR_SetSize(0);  // sizing is ignored: the sized copy stays at 60
  MUR_CopyFromImageBrush(0);
  EXPECT_EQ(ib().sizedSide, 60);
  EXPECT_EQ(engine().brush.blend[(15 * 16 + 15) * 4 + 2], 3 * 257);
}

TEST_F(ImageBrush, StripFramesAreCopiedByPositionAndClamped) {
  ScratchDir dir;
  MUR_CreateImage(nullptr, W, H, 64, 0);
  // Five 60 x 60 frames; frame k has red 40 k.
  Pixels strip(300 * 60 * 4);
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      uint8_t *p = &strip[(size_t(y) * 300 + x) * 4];
      p[0] = uint8_t(40 * (x / 60)), p[1] = uint8_t(x % 60), p[2] = uint8_t(y), p[3] = 255;
    }
  ASSERT_EQ(MUR_WriteToFileRGBA32(strip.data(), 300, 60, dir.file("strip.png").c_str(), ".png", 72), 1);
  MUR_LoadImageBrushArray(dir.file("strip.png").c_str());
  ASSERT_EQ(ib().frameCount, 5);
  EXPECT_EQ(ib().width, 60);
  struct Case {
    float position;
    int frame;
  };
  for (const Case c : {Case{0.5f, 2}, Case{0.0f, 0}, Case{0.99f, 4}, Case{1.0f, 4}, Case{7.0f, 4}, Case{-0.5f, 0},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0},
                       Case{std::numeric_limits<float>::infinity(), 4}}) {
    SCOPED_TRACE(c.position);
    MUR_CopyFromImageBrushArray(c.position);
    EXPECT_EQ(source(0, 0)[0], (40 * c.frame) << 8);
    EXPECT_EQ(source(59, 59), (std::vector<uint16_t>{uint16_t((40 * c.frame) << 8), 59 << 8, 59 << 8, 65280}));
  }
  // A source replaced since is made at the frame size again.
  MUR_SetSize(10);
  MUR_FillImageBrush(1, 1, 1);
  MUR_CopyFromImageBrushArray(0.5f);
  EXPECT_EQ(ib().width, 60);
  EXPECT_EQ(source(59, 59)[0], 80 << 8);
}

TEST_F(ImageBrush, StripsNarrowerThanHighOrTallerThanTheBrushAreRefused) {
  ScratchDir dir;
  MUR_FillImageBrush(5, 5, 5);
  for (const auto &[w, h] : {std::pair{20, 30}, std::pair{80, kMax + 1}}) {
    const Pixels p = patterned(w, h);
    const std::string name = dir.file(std::to_string(w) + ".png");
    ASSERT_EQ(MUR_WriteToFileRGBA32(p.data(), w, h, name.c_str(), ".png", 72), 1);
    MUR_LoadImageBrushArray(name.c_str());
    EXPECT_EQ(ib().frameCount, 0);
    EXPECT_EQ(ib().width, 10);
  }
}

TEST_F(ImageBrush, AClipboardPictureIsFittedAndCentredInASquare) {
  MUR_CreateImage(nullptr, W, H, 64, 0);
  putOnClipboard(solid(200, 100, 30, 60, 90, 255), 200, 100);
  MUR_FromClipboardToImageBrush(40);
  ASSERT_EQ(ib().width, 40);
  EXPECT_FALSE(hasStagingImage());
  EXPECT_EQ(source(20, 9)[3], 0);  // the transparent band above
  EXPECT_EQ(source(20, 10), (std::vector<uint16_t>{30 << 8, 60 << 8, 90 << 8, 65280}));
  EXPECT_EQ(source(20, 29)[3], 65280);
  EXPECT_EQ(source(20, 30)[3], 0);

  // Too large for the brush: the old source stays.
  putOnClipboard(solid(8, 8, 1, 1, 1, 255), 8, 8);
  MUR_FromClipboardToImageBrush(65);
  EXPECT_EQ(ib().width, 40);
}

// The rotated copy follows the sized one only through a new turn; without
// the image-script library the turns do not happen and it holds the sized
// picture as it was, its alpha put back.
TEST_F(ImageBrush, TheRotatedCopyIsValidOnlyUntilTheNextSizing) {
  const Pixels picture = patterned(10, 10, [](int32_t x, int32_t) { return x * 25; });
  MUR_LoadImageBrushFromRGBA32(picture.data(), 10, 10);
  MUR_CopyFromImageBrushRotate(0);  // nothing turned yet
  EXPECT_EQ(blendv(0, 0), (std::vector<uint16_t>{0, 0, 0, 0}));
  MUR_SizeImageBrush();
  MUR_RotateImageBrush(30);
  ASSERT_TRUE(ib().rotationValid);
  ASSERT_EQ(ib().rotationWidth, 10);
  EXPECT_NE(0, std::memcmp(ib().rotated.data(), picture.data(), picture.size()));  // turned
  MUR_SizeImageBrush();
  EXPECT_FALSE(ib().rotationValid);
  const std::vector<uint16_t> before = blendv(9, 3);
  MUR_CopyFromImageBrushRotate(0);
  EXPECT_EQ(blendv(9, 3), before);
}

TEST_F(ImageBrush, AHalfTurnMovesColourAndAlphaTogether) {
  MUR_CreateImage(nullptr, W, H, 64, 0);
  MUR_SetSize(20);
  Pixels picture = solid(20, 20, 0, 0, 0, 0);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      uint8_t *p = &picture[(size_t(y) * 20 + x) * 4];
      p[0] = 250, p[1] = 10, p[2] = 10, p[3] = 255;
    }
  MUR_LoadImageBrushFromRGBA32(picture.data(), 20, 20);
  MUR_SizeImageBrush();
  MUR_RotateImageBrush(180);
  const uint8_t *r = ib().rotated.data();
  uint32_t nearCorner = 0, farCorner = 0;
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      nearCorner += r[(size_t(y) * 20 + x) * 4 + 3];
      farCorner += r[(size_t(19 - y) * 20 + 19 - x) * 4 + 3];
    }
  EXPECT_LT(nearCorner, 255u * 2);
  EXPECT_GT(farCorner, 255u * 20);
  EXPECT_GT(r[(size_t(17) * 20 + 17) * 4 + 0], 200);  // the red went with the alpha
}

TEST_F(ImageBrush, FailuresLeaveTheirText) {
  struct Case {
    const char *text;
    void (*run)();
  };
  const Case cases[] = {
      {"FillImageBrush Excpt", [] { MUR_FillImageBrush(1, 2, 3); }},
      {"CopyToImageBrush Excpt", [] { MUR_CopyToImageBrush(); }},
      {"LoadImageBrushFromRGBA32 Excpt",
       [] {
         const Pixels p = patterned(4, 4);
         MUR_LoadImageBrushFromRGBA32(p.data(), 4, 4);
       }},
      {"SizeImageBrush Excpt", [] { MUR_SizeImageBrush(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    MUR_FillImageBrush(9, 9, 9);
    ib().sized.release();
    ib().sizedSide = 0;
    MUR_SetLastError("");
    alloc_seam::failAllocation(1);
    c.run();
    alloc_seam::failAllocation(0);
    EXPECT_STREQ(MUR_GetLastError(), c.text);
  }
  // The copy-from reports nothing.
  MUR_SetLastError("");
  alloc_seam::failAllocation(1);
  MUR_CopyFromImageBrush(0);
  alloc_seam::failAllocation(0);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

}  // namespace
}  // namespace mur::test
