/*
 * Checks how the 16-bit mask plane is inverted, cleared, copied, saved, loaded and exchanged with
 * a layer's pixels. A plane value of 0 means fully masked and 0xFFFF unmasked, while 8-bit grey
 * runs the other way, with white as masked. The tests set up the plane, a caller's buffer or layer
 * 2, call an exported function and read the result back from one of the three. A new document
 * starts with its plane at 0xFFFF, which several tests rely on. The layer conversions at the end
 * also need a current layer, so their fixture selects one after the document is set up.
 */
#include <cstring>
#include <vector>

#include "mask/mask_plane.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class MaskPlane : public Document {
 protected:
  size_t count() const { return size_t(W) * H; }
  void fillPlane(uint16_t v) {
    for (size_t i = 0; i < count(); ++i) engine().mask.plane[i] = v;
  }
  bool planeIsAll(uint16_t v) {
    for (size_t i = 0; i < count(); ++i)
      if (engine().mask.plane[i] != v) return false;
    return true;
  }
};

// Grey 0 is a case of its own: (255 - grey) * 256 would give 0xFF00, but black has to reach
// 0xFFFF. The 16-bit form uses 65280 - grey and treats values below 256 as black. Strength has no
// such case, so strength 0 stays at 0xFF00.
TEST(MaskGreyConventions, EachConventionAtItsEnds) {
  EXPECT_EQ(maskFromGrey8(0), 0xFFFF);  // black is unmasked
  EXPECT_EQ(maskFromGrey8(1), 254 * 256);
  EXPECT_EQ(maskFromGrey8(255), 0);  // white is fully masked
  EXPECT_EQ(grey8FromMask(0xFFFF), 0);
  // Only the high byte counts: 255 - 0x80 = 127, and the low byte 0xFF is dropped.
  EXPECT_EQ(grey8FromMask(0x80FF), 127);
  EXPECT_EQ(grey8FromMask(0x00FF), 255);
  EXPECT_EQ(maskFromGrey16(255), 0xFFFF);
  EXPECT_EQ(maskFromGrey16(256), 65024);
  EXPECT_EQ(maskFromGrey16(65280), 0);
  EXPECT_EQ(maskFromGrey16(65535), 0);
  EXPECT_EQ(maskFromStrength(255), 0);
  EXPECT_EQ(maskFromStrength(0), 0xFF00);  // not quite unmasked
  EXPECT_EQ(maskFromStrength(128), 127 * 256);
  EXPECT_EQ(maskFromStrength(256), 0xFF00);  // 16 bits of the same shift
  // (255 + 1) * 256 = 65536, whose low 16 bits are 0.
  EXPECT_EQ(maskFromStrength(-1), 0);
}

TEST_F(MaskPlane, InvertTwiceRestores) {
  ASSERT_TRUE(planeIsAll(0xFFFF));
  EXPECT_EQ(MUR_InvertMask(), 0);
  EXPECT_TRUE(planeIsAll(0));
  maskAt(5, 5) = 0x1234;
  MUR_InvertMask();
  // Inversion is 0xFFFF - value, so no bits are lost and a second call brings back 0x1234 exactly.
  EXPECT_EQ(maskAt(5, 5), 0xEDCB);
  EXPECT_EQ(maskAt(0, 0), 0xFFFF);
  MUR_InvertMask();
  EXPECT_EQ(maskAt(5, 5), 0x1234);
}

// A mean below 256 gives 0xFFFF, and other means give the low 16 bits of 65280 - mean. Mean 65535
// gives -255, stored as 0xFF01; unlike the mask made from a layer's image, levels above 65280 are
// not capped at 0.
TEST_F(MaskPlane, ClearFillsWithTheValueOfTheMeanLevel) {
  const struct { int32_t l0, l1, l2; uint16_t want; } cases[] = {
      {0, 0, 0, 0xFFFF},
      {65280, 65280, 65280, 0},
      {255, 255, 255, 0xFFFF},
      {256, 256, 256, 0xFE00},
      {0, 0, 767, 0xFFFF},         // mean 255 by integer division
      {0, 0, 768, 0xFE00},         // mean 256
      {65535, 65535, 65535, 0xFF01},  // above 0xFF00: wraps into the high values
      {-2, 0, 0, 0xFFFF},          // -2 / 3 truncates to 0
      {-3, 0, 0, 0xFF01},          // mean -1 is huge taken as unsigned
  };
  for (const auto &c : cases) {
    // A marker that no case expects, so a call that wrote nothing could not pass on the previous
    // case's result.
    fillPlane(0x1234);
    EXPECT_EQ(MUR_ClearMask(c.l0, c.l1, c.l2), 0);
    EXPECT_TRUE(planeIsAll(c.want)) << c.l0 << "," << c.l1 << "," << c.l2 << " gave " << maskAt(0, 0);
  }
}

TEST_F(MaskPlane, OptionsStoreComponentsTimes256) {
  EXPECT_EQ(MUR_SetMaskOptions(255, 128, 1, 0, 0x1000002, -1, 7), 0);
  const auto &m = engine().mask;
  EXPECT_EQ(m.colour1[0], 65280);
  EXPECT_EQ(m.colour1[1], 32768);
  EXPECT_EQ(m.colour1[2], 256);
  EXPECT_EQ(m.colour2[0], 0);
  // 0x1000002 * 256 = 0x100000200, of which 32 bits keep 0x200 = 512.
  EXPECT_EQ(m.colour2[1], 512);  // only the low 24 bits count
  EXPECT_EQ(m.colour2[2], int32_t(0xFFFFFF00u));
  EXPECT_EQ(m.fullStrength, 7);
}

TEST_F(MaskPlane, WholePlaneCopiesReportTheByteCount) {
  std::vector<uint16_t> out(count() + 1, 0xAAAA);
  maskAt(3, 2) = 0x0102;
  EXPECT_EQ(MUR_GetMaskData16(out.data()), int32_t(count() * 2));
  EXPECT_EQ(out[2 * W + 3], 0x0102);
  EXPECT_EQ(out[0], 0xFFFF);
  EXPECT_EQ(out[count()], 0xAAAA);  // exactly width * height values

  std::vector<uint16_t> in(count());
  // Distinct values, so a shifted or swapped pixel would show in the comparison.
  for (size_t i = 0; i < count(); ++i) in[i] = uint16_t(i * 7);
  EXPECT_EQ(MUR_SetMaskData16(in.data()), int32_t(count() * 2));
  EXPECT_EQ(std::memcmp(engine().mask.plane.data(), in.data(), count() * 2), 0);
}

// The answer is 0xFFFF - value, and 0 also stands for "no answer". The pixels used for the
// refusals therefore hold masked values, which would give a nonzero result if the check for a
// layer, its pixels or the enabled flag were skipped.
TEST_F(MaskPlane, GetMask64AnswersTheMaskingAmountOnlyWhereItMeansSomething) {
  maskAt(3, 2) = 0x1234;
  maskAt(0, 0) = 0;
  EXPECT_EQ(MUR_GetMask64(3, 2), 0) << "no current layer yet";
  makeCurrent(2);
  EXPECT_EQ(MUR_GetMask64(3, 2), 0xEDCB);
  EXPECT_EQ(MUR_GetMask64(0, 0), 0xFFFF);
  EXPECT_EQ(MUR_GetMask64(4, 2), 0);
  for (auto [x, y] : {std::pair{-1, 0}, {W, 0}, {0, H}, {0, -1}}) EXPECT_EQ(MUR_GetMask64(x, y), 0) << x << "," << y;
  engine().mask.enabled = false;
  EXPECT_EQ(MUR_GetMask64(0, 0), 0);
  engine().mask.enabled = true;
  MUR_DeleteLayer(2);  // still current, but without pixels
  EXPECT_EQ(MUR_GetMask64(0, 0), 0);
}

TEST_F(MaskPlane, SaveWritesGreyAtTheGivenStride) {
  // Five bytes of padding make the stride differ from the row's width, so rows packed without
  // regard to it would land in the wrong place.
  const int32_t stride = W * 3 + 5;
  std::vector<uint8_t> img(size_t(stride) * H, 0x77);
  EXPECT_EQ(MUR_SaveMask(img.data(), stride), 0);
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W * 3; ++x) ASSERT_EQ(img[size_t(y) * stride + x], 0) << "new plane saves black";
    for (int32_t x = W * 3; x < stride; ++x) ASSERT_EQ(img[size_t(y) * stride + x], 0x77) << "padding untouched";
  }
  maskAt(1, 1) = 0;
  maskAt(2, 1) = 0x80FF;
  maskAt(3, 1) = 0x0100;
  MUR_SaveMask(img.data(), stride);
  const uint8_t *row = img.data() + stride;
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(row[3 + c], 255);
    EXPECT_EQ(row[6 + c], 127);
    EXPECT_EQ(row[9 + c], 254);
  }
}

TEST_F(MaskPlane, LoadFollowsTheGreyOfTheMeanAndRoundTrips) {
  const int32_t stride = W * 3;
  std::vector<uint8_t> img(size_t(stride) * H, 0);
  // Sets the plane to 0 first, so the black image has to change every pixel to pass.
  MUR_InvertMask();
  EXPECT_EQ(MUR_LoadMask(img.data(), stride, W, H), 0);
  EXPECT_TRUE(planeIsAll(0xFFFF)) << "black loads as unmasked";

  std::fill(img.begin(), img.end(), 255);
  MUR_LoadMask(img.data(), stride, W, H);
  EXPECT_TRUE(planeIsAll(0)) << "white loads as fully masked";
  std::vector<uint8_t> saved(img.size(), 0);
  MUR_SaveMask(saved.data(), stride);
  EXPECT_EQ(saved, img) << "and saves back as white";

  // The mean is truncated before black is singled out, so {0, 0, 2} still counts as black, while
  // {1, 1, 2} has grey 1 and gives 254 * 256.
  const struct { uint8_t b[3]; uint16_t want; } greys[] = {
      {{10, 20, 31}, 235 * 256},  // 61 / 3 = 20
      {{1, 1, 2}, 254 * 256},     // 4 / 3 = 1
      {{0, 0, 2}, 0xFFFF},        // 2 / 3 = 0: black
      {{255, 255, 254}, 256},     // 764 / 3 = 254
  };
  for (size_t i = 0; i < std::size(greys); ++i)
    std::memcpy(&img[3 * i], greys[i].b, 3);
  MUR_LoadMask(img.data(), stride, W, H);
  for (size_t i = 0; i < std::size(greys); ++i) EXPECT_EQ(maskAt(int32_t(i), 0), greys[i].want) << i;
}

TEST_F(MaskPlane, LoadOfASmallerImageLeavesTheRestOfThePlane) {
  // The image is smaller than the plane and has its own stride, so image rows and plane rows
  // advance by different amounts.
  const int32_t w = 10, h = 5, stride = w * 3 + 2;
  std::vector<uint8_t> img(size_t(stride) * h, 255);
  fillPlane(0x1234);
  MUR_LoadMask(img.data(), stride, w, h);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) ASSERT_EQ(maskAt(x, y), (x < w && y < h) ? 0 : 0x1234) << x << "," << y;
}

// The conversions take no layer argument and work on the current layer, so layer 2 is made current
// before each test.
class MaskLayerConversions : public MaskPlane {
 protected:
  void SetUp() override {
    MaskPlane::SetUp();
    makeCurrent(2);
  }
};

// Each colour channel becomes the smaller of 0xFFFF - value and 0xFF00, with alpha set to 0xFFFF.
// Values 0 and 255 therefore both show as 0xFF00, and 256 is the first below the cap with 0xFEFF.
TEST_F(MaskLayerConversions, ImageFromMaskShowsTheMaskingAmountCappedAtWhite) {
  const struct { uint16_t v, grey; } cases[] = {{0, 0xFF00}, {255, 0xFF00}, {256, 0xFEFF}, {0x8000, 0x7FFF}, {0xFFFF, 0}};
  for (size_t i = 0; i < std::size(cases); ++i) maskAt(int32_t(i), 0) = cases[i].v;
  setPx(2, 0, 1, 1, 2, 3, 4);
  EXPECT_EQ(MUR_CreateImageFromMask(), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const uint16_t g = cases[i].grey;
    EXPECT_EQ(pxv(2, int32_t(i), 0), (std::vector<uint16_t>{g, g, g, 0xFFFF})) << cases[i].v;
  }
  EXPECT_EQ(pxv(2, 0, 1), (std::vector<uint16_t>{0, 0, 0, 0xFFFF})) << "every pixel is overwritten";
}

// Alpha and mask values are copied without inversion in both directions, so opaque corresponds to
// unmasked and transparent to fully masked.
TEST_F(MaskLayerConversions, AlphaAndMaskCopyStraight) {
  setPx(2, 1, 0, 10, 20, 30, 0x4321);
  maskAt(2, 0) = 0x0042;
  MUR_CreateMaskFromAlpha();
  EXPECT_EQ(maskAt(1, 0), 0x4321);
  EXPECT_EQ(maskAt(2, 0), 0) << "transparent pixel, fully masked";

  maskAt(3, 0) = 0xBEEF;
  EXPECT_EQ(MUR_CreateAlphaFromMask(), 0);
  EXPECT_EQ(pxv(2, 3, 0), (std::vector<uint16_t>{0, 0, 0, 0xBEEF}));
  EXPECT_EQ(pxv(2, 1, 0), (std::vector<uint16_t>{10, 20, 30, 0x4321})) << "colour untouched";
}

// Luma is (3r + 4g + b) >> 3 and the mean is (r + g + b) / 3. Both then give 0xFFFF below 256, 0
// from 65280 upwards and 65280 - level in between. For r = 800 the levels are 300 and 266.
TEST_F(MaskLayerConversions, MaskFromImageUsesTheMeanAndLumaUsesWeights) {
  const struct { uint16_t r, g, b, mean, luma; } cases[] = {
      {255, 255, 255, 0xFFFF, 0xFFFF},           // 255: below 256, unmasked
      {256, 256, 257, 65024, 65024},             // 256 both ways
      {0x8000, 0x8000, 0x8000, 32512, 32512},
      {0, 0x8000, 0, 65280 - 10922, 65280 - 16384},  // 32768 / 3; (4 * 32768) >> 3
      {800, 0, 0, 65280 - 266, 65280 - 300},     // 800 / 3; 2400 >> 3
      {65280, 65280, 65280, 0, 0},
      {65535, 65535, 65535, 0, 0},               // above 65280 is fully masked
  };
  // Alpha is 0 throughout, yet the expected values follow the colour, so alpha takes no part.
  for (size_t i = 0; i < std::size(cases); ++i) setPx(2, int32_t(i), 0, cases[i].r, cases[i].g, cases[i].b, 0);
  EXPECT_EQ(MUR_CreateMaskFromImage(), 0);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(maskAt(int32_t(i), 0), cases[i].mean) << i;
  EXPECT_EQ(MUR_CreateMaskFromImageLuma(), 0);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(maskAt(int32_t(i), 0), cases[i].luma) << i;
  EXPECT_EQ(maskAt(W - 1, H - 1), 0xFFFF) << "transparent black is unmasked";
}

}  // namespace
}  // namespace mur::test
