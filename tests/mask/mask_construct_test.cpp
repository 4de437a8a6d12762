#include <array>
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr uint16_t kUntouched = 0x1234;

// A document whose plane starts at a marker value, with a packed RGBA32
// image of the document's size to select from.
class MaskConstruct : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    resetPlane();
    image.assign(count() * 4, 0);
  }
  size_t count() const { return size_t(W) * H; }
  void resetPlane() {
    for (size_t i = 0; i < count(); ++i) engine().mask.plane[i] = kUntouched;
  }
  void setRGBA(size_t i, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    image[4 * i] = r, image[4 * i + 1] = g, image[4 * i + 2] = b, image[4 * i + 3] = a;
  }
  uint16_t maskIndex(size_t i) { return engine().mask.plane[i]; }
  // Indices whose value changed from the marker.
  std::vector<size_t> written() {
    std::vector<size_t> out;
    for (size_t i = 0; i < count(); ++i)
      if (maskIndex(i) != kUntouched) out.push_back(i);
    return out;
  }
  std::vector<uint8_t> image;
};

using Indices = std::vector<size_t>;

TEST_F(MaskConstruct, DiffWritesTheLow16BitsWhereAnyByteDiffers) {
  std::vector<uint8_t> other = image;
  other[5 * 4 + 3] = 1;  // alpha only
  other[7 * 4 + 0] = 9;  // red only
  EXPECT_EQ(MUR_CreateMaskFromDiff_RGBA32(image.data(), other.data(), 0x12345), 0);
  EXPECT_EQ(written(), (Indices{5, 7}));
  EXPECT_EQ(maskIndex(5), 0x2345);
}

TEST_F(MaskConstruct, ExactColourOnRGBA32AndRGB24WithTheStrengthConvention) {
  setRGBA(3, 10, 20, 30, 0);   // alpha does not take part
  setRGBA(4, 10, 20, 31);
  setRGBA(9, 10, 20, 30, 255);
  EXPECT_EQ(MUR_CreateMaskFromRGBAImageColor(image.data(), 10, 20, 30, 128), 0);
  EXPECT_EQ(written(), (Indices{3, 9}));
  EXPECT_EQ(maskIndex(3), 127 * 256);

  // A second call adds to the masked area, here with strength 0: 0xFF00.
  std::vector<uint8_t> rgb(count() * 3, 0);
  rgb[3 * 20 + 0] = 1, rgb[3 * 20 + 1] = 2, rgb[3 * 20 + 2] = 3;
  rgb[3 * 21 + 0] = 1, rgb[3 * 21 + 1] = 2;
  EXPECT_EQ(MUR_CreateMaskFromRGB24ImageColor(rgb.data(), 1, 2, 3, 0), 0);
  EXPECT_EQ(written(), (Indices{3, 9, 20}));
  EXPECT_EQ(maskIndex(20), 0xFF00);
  MUR_CreateMaskFromRGB24ImageColor(rgb.data(), 0, 0, 0, 255);
  EXPECT_EQ(maskIndex(0), 0);
  EXPECT_EQ(maskIndex(20), 0xFF00);
}

TEST_F(MaskConstruct, FloodMaskPicksOnlyBytesEqualToOne) {
  std::vector<uint8_t> flood(count(), 0);
  flood[2] = 1, flood[3] = 2, flood[4] = 255, flood[count() - 1] = 1;
  EXPECT_EQ(MUR_CreateMaskFromFloodMask(flood.data(), 255), 0);
  EXPECT_EQ(written(), (Indices{2, count() - 1}));
  EXPECT_EQ(maskIndex(2), 0);
}

TEST_F(MaskConstruct, ColourAndAlphaRangesScaleTheToleranceBy256Percent) {
  // Reference (100, 100, 100) and alpha 100. Tolerance 10 allows
  // trunc(25.6) = 25, 11 allows 28, 0 only exact matches.
  for (size_t i = 0; i < count(); ++i) setRGBA(i, 255, 0, 255, 0);  // 100 or more off
  setRGBA(1, 100, 100, 100, 100);  // exact
  setRGBA(2, 125, 75, 100, 125);   // 25 off
  setRGBA(3, 126, 100, 100, 126);  // 26 off in one channel
  setRGBA(4, 100, 100, 74, 74);    // 26 below
  const struct { int32_t tolerance; Indices want; } cases[] = {{0, {1}}, {10, {1, 2}}, {11, {1, 2, 3, 4}}};
  for (const auto &c : cases) {
    resetPlane();
    MUR_CreateMaskFromRGBAImageColorRange(image.data(), 100, 100, 100, c.tolerance, 200);
    EXPECT_EQ(written(), c.want) << "colour, tolerance " << c.tolerance;
    resetPlane();
    MUR_CreateMaskFromRGBAImageAlphaRange(image.data(), 100, c.tolerance, 200);
    EXPECT_EQ(written(), c.want) << "alpha, tolerance " << c.tolerance;
  }
  EXPECT_EQ(maskIndex(1), 55 * 256);
}

TEST_F(MaskConstruct, HundredPercentPicksEveryPixelInColourAlphaAndLuminance) {
  for (size_t i = 0; i < count(); ++i) setRGBA(i, uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(i * 5));
  setRGBA(0, 255, 0, 255, 0);
  setRGBA(1, 255, 255, 255, 255);
  MUR_CreateMaskFromRGBAImageColorRange(image.data(), 0, 255, 0, 100, 255);
  EXPECT_EQ(written().size(), count());
  resetPlane();
  MUR_CreateMaskFromRGBAImageAlphaRange(image.data(), 255, 100, 255);
  EXPECT_EQ(written().size(), count());
  resetPlane();
  MUR_CreateMaskFromRGBAImageLuminanceRange(image.data(), 0, 0, 0, 100, 255);
  EXPECT_EQ(written().size(), count());
}

TEST_F(MaskConstruct, LuminanceComparesIntegerMeans) {
  for (size_t i = 0; i < count(); ++i) setRGBA(i, 200, 200, 200);
  setRGBA(1, 2, 2, 2);
  setRGBA(2, 3, 3, 2);  // 8 / 3 = 2
  setRGBA(3, 3, 3, 3);
  setRGBA(4, 0, 0, 8);
  setRGBA(5, 4, 4, 4);
  MUR_CreateMaskFromRGBAImageLuminanceRange(image.data(), 0, 0, 8, 0, 255);  // reference mean 8 / 3 = 2
  EXPECT_EQ(written(), (Indices{1, 2, 4}));
  MUR_CreateMaskFromRGBAImageLuminanceRange(image.data(), 0, 0, 8, 1, 255);  // T = 2
  EXPECT_EQ(written(), (Indices{1, 2, 3, 4, 5}));
}

TEST_F(MaskConstruct, HueRangeWrapsAroundRedAndTruncatesDifferences) {
  // Reference red, hue 0; tolerance 6 gives D = trunc(10.8) = 10.
  setRGBA(1, 255, 0, 43);  // hue 349.88: (349.88 - 360) - 0 truncates to -10, inside
  setRGBA(2, 255, 0, 47);  // hue 348.94: -11, outside
  setRGBA(3, 255, 46, 0);  // hue 10.82: truncates to 10, inside (rounding would say 11)
  setRGBA(4, 255, 47, 0);  // hue 11.06: outside
  setRGBA(5, 128, 0, 0);   // hue 0 at any value and saturation
  setRGBA(6, 255, 200, 200);
  for (size_t i = 7; i < count(); ++i) setRGBA(i, 0, 255, 0);  // hue 120
  setRGBA(0, 0, 255, 0);
  MUR_CreateMaskFromRGBAImageHueRange(image.data(), 255, 0, 0, 6, 255);
  EXPECT_EQ(written(), (Indices{1, 3, 5, 6}));
}

TEST_F(MaskConstruct, HueRangeWrapsTheReferenceToo) {
  // Reference hue 349.88, pixel hue 4.94: only H - (H0 - 360) = 15.06 is near.
  for (size_t i = 0; i < count(); ++i) setRGBA(i, 0, 255, 0);
  setRGBA(1, 255, 21, 0);
  MUR_CreateMaskFromRGBAImageHueRange(image.data(), 255, 0, 43, 8, 255);  // D = 14
  EXPECT_TRUE(written().empty());
  MUR_CreateMaskFromRGBAImageHueRange(image.data(), 255, 0, 43, 9, 255);  // D = 16
  EXPECT_EQ(written(), (Indices{1}));
}

TEST_F(MaskConstruct, GreyReferencePicksEveryGreyByItsHueOfMinusOne) {
  for (size_t i = 0; i < count(); ++i) setRGBA(i, 255, 0, 0);  // hue 0: one away from -1
  setRGBA(1, 0, 0, 0);
  setRGBA(2, 77, 77, 77);
  setRGBA(3, 255, 255, 255);
  MUR_CreateMaskFromRGBAImageHueRange(image.data(), 128, 128, 128, 0, 255);
  EXPECT_EQ(written(), (Indices{1, 2, 3}));
}

TEST_F(MaskConstruct, HslRangeNeedsHueSaturationAndLightnessAllInside) {
  // Reference red: H 0, S 1, L 0.5.
  for (size_t i = 0; i < count(); ++i) setRGBA(i, 0, 0, 255);
  setRGBA(1, 255, 0, 0);
  setRGBA(2, 255, 42, 0);   // hue 9.88: inside 0.05 * 180 = 9 after truncation
  setRGBA(3, 255, 46, 0);   // hue 10.82: outside
  setRGBA(4, 255, 0, 42);   // hue 350.12: the wrapped difference -9.88, inside
  setRGBA(5, 230, 25, 25);  // hue 0, S 0.8039, L 0.5
  setRGBA(6, 200, 0, 0);    // hue 0, S 1, L 0.3922
  const struct { double hue, sat, light; Indices want; } cases[] = {
      {0.05, 0.0, 0.0, {1, 2, 4}},
      {0.05, 0.2, 0.0, {1, 2, 4, 5}},
      {0.05, 0.19, 0.0, {1, 2, 4}},
      {0.05, 0.0, 0.11, {1, 2, 4, 6}},
      {0.05, 0.0, 0.10, {1, 2, 4}},
      {0.0, 1.0, 1.0, {1, 5, 6}},
  };
  for (const auto &c : cases) {
    resetPlane();
    MUR_CreateMaskFromRGBAImageHSLRange(image.data(), 255, 0, 0, c.hue, c.sat, c.light, 255);
    EXPECT_EQ(written(), c.want) << c.hue << " " << c.sat << " " << c.light;
  }
}

}  // namespace
}  // namespace mur::test
