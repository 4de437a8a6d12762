/*
 * Checks tone, colour, histogram and glow effects against bytes worked out by hand. Most tests are
 * tables: a case wraps one call with its settings as an Op, and a shared loop builds the image,
 * runs the Op on its view and compares the bytes. Alpha is given values of its own so that a stray
 * write to it shows. The last two tests turn from values to promises: bad arguments fail without
 * touching the image, and the bytes do not depend on the thread setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "effects_test_support.h"
#include "outside/effects/colour_ops.h"
#include "outside/effects/glow_ops.h"
#include "outside/effects/histogram_ops.h"
#include "outside/effects/tone_ops.h"

namespace mur::test {
namespace {

using namespace mur::effects;
using Op = std::function<bool(const ImageView &)>;

// Grey pixels of the given levels with alpha 77, one row.
TestImage greyRow(std::initializer_list<uint8_t> levels) {
  // One column for each level, so the place in the list is the x position.
  TestImage image(int32_t(levels.size()), 1, 4);
  int32_t x = 0;
  for (uint8_t v : levels) {
    uint8_t *p = image.at(x++, 0);
    p[0] = p[1] = p[2] = v;
    // The level tables below do not use 77, so an alpha byte overwritten with a colour level is
    // noticed.
    p[3] = 77;
  }
  return image;
}

struct ToneCase {
  const char *name;
  Op op;
  // One level a pixel, so both lists must have the same length. An initializer_list only refers to
  // its values: the brace-initialised array of cases keeps them alive, but a ToneCase copied out
  // of that scope would be left dangling.
  std::initializer_list<uint8_t> in, out;
};

// Level maps on grey pixels: the colour channels follow the table, alpha stays.
TEST(EffectsTone, LevelMapsOnKnownLevels) {
  // Brightness 0.1 adds 25.5 levels: 100 becomes 125.5, rounded to 126. Contrast 0.5 doubles the
  // distance from the pivot: 128 - 2 x 28 = 72. Gamma 2 takes the square root on a scale of 0 to
  // 1, so 64 gives 128, and as an exponent it squares, so 128 gives 64. Posterizing takes the
  // nearest of evenly spaced levels: for four they are 0, 85, 170 and 255, so 200 goes to 170.
  // Solarizing inverts levels above the limit, and a limit of 0 acts as 127. The threshold range
  // includes both its ends.
  const ToneCase cases[] = {
      {"invert", [](auto &i) { return invertImage(i, 0); }, {0, 100, 255}, {255, 155, 0}},
      {"brightness", [](auto &i) { return adjustBrightnessContrast(i, 0.1, 0.0, 1); }, {0, 100, 250}, {26, 126, 255}},
      {"contrast", [](auto &i) { return adjustBrightnessContrast(i, 0.0, 0.5, 1); }, {100, 128, 200}, {72, 128, 255}},
      {"flat contrast", [](auto &i) { return adjustBrightnessContrast(i, 0.0, -1.0, 1); }, {0, 90, 255}, {128, 128, 128}},
      // The mean of 40, 60 and 80 is 60: the pivot.
      {"contrast about the mean", [](auto &i) { return adjustBrightnessContrast(i, 0.0, 0.5, 0); }, {40, 60, 80}, {20, 60, 100}},
      {"gamma", [](auto &i) { return adjustGamma(i, 2.0, 0); }, {0, 64, 255}, {0, 128, 255}},
      {"gamma as exponent", [](auto &i) { return adjustGamma(i, 2.0, 1); }, {0, 128, 255}, {0, 64, 255}},
      {"posterize 2", [](auto &i) { return posterize(i, 2); }, {0, 127, 128, 255}, {0, 0, 255, 255}},
      {"posterize default 4", [](auto &i) { return posterize(i, 0); }, {0, 100, 200}, {0, 85, 170}},
      {"solarize default", [](auto &i) { return solarize(i, 0); }, {100, 127, 128, 200}, {100, 127, 127, 55}},
      {"solarize 200", [](auto &i) { return solarize(i, 200); }, {200, 201}, {200, 54}},
      {"threshold", [](auto &i) { return thresholdFilter(i, 100, 200, 7); }, {99, 100, 200, 201}, {0, 255, 255, 0}},
      // Grey levels are their own luma, so by-brightness works as by-channel here.
      {"equalize", [](auto &i) { return equalizeHistogram(i, 0, 255, 7); }, {10, 10, 20, 30}, {0, 0, 128, 255}},
      {"equalize range", [](auto &i) { return equalizeHistogram(i, 100, 200, 7); }, {10, 10, 20, 30}, {100, 100, 150, 200}},
      {"equalize one level", [](auto &i) { return equalizeHistogram(i, 0, 255, 7); }, {90, 90}, {90, 90}},
      {"equalize brightness", [](auto &i) { return equalizeBrightnessHistogram(i, 0, 255, 15); }, {10, 10, 20, 30}, {0, 0, 128, 255}},
      {"stretch", [](auto &i) { return stretchHistogram(i, 0, 0, 0, 7); }, {50, 100, 150}, {0, 128, 255}},
      {"stretch clipped", [](auto &i) { return stretchHistogram(i, 25, 25, 0, 7); }, {0, 50, 100, 150, 250}, {0, 0, 128, 255, 255}},
      {"stretch noise floor", [](auto &i) { return stretchHistogram(i, 0, 0, 1, 7); }, {0, 50, 50, 150, 150, 255}, {0, 0, 0, 255, 255, 255}},
      {"stretch brightness", [](auto &i) { return stretchBrightnessHistogram(i, 0, 0, 0, 0); }, {50, 100, 150}, {0, 128, 255}},
      {"duotone", [](auto &i) { return duotone(i, 0x808080u, 0); }, {0, 64, 128, 255}, {0, 64, 128, 255}},
  };
  // The histogram rows in numbers: equalizing 10, 10, 20, 30 has running counts 2, 3 and 4, so 20
  // lands at (3 - 2) / (4 - 2) of the range, which is 128. A single level has no such range and
  // stays. Clipping 25 percent of five pixels may drop one pixel at each end but not two, so 50 to
  // 150 is stretched. A noise floor of 1 ignores levels held by one pixel, which removes 0 and 255
  // and again leaves 50 to 150.
  for (const auto &c : cases) {
    TestImage image = greyRow(c.in);
    ASSERT_TRUE(c.op(image.view())) << c.name;
    EXPECT_EQ(image.channel(0), std::vector<uint8_t>(c.out)) << c.name;
    EXPECT_EQ(image.channel(2), std::vector<uint8_t>(c.out)) << c.name;
    // This holds for the brightness equalizer as well, although its mask of 15 has the alpha bit
    // set.
    EXPECT_EQ(image.channel(3), std::vector<uint8_t>(c.in.size(), 77)) << c.name << ": alpha";
  }
}

TEST(EffectsTone, MaskFifteenReachesAlphaAndTablesOnlyTheirChannel) {
  TestImage image = greyRow({150});
  // The colour 150 lies inside 100 to 200 and becomes 255. Alpha takes part through bit 3, and its
  // 77 lies outside, so it becomes 0.
  ASSERT_TRUE(thresholdFilter(image.view(), 100, 200, 15));
  EXPECT_EQ(image.bytes, (std::vector<uint8_t>{255, 255, 255, 0}));
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) table[v] = uint8_t(v / 2);
  // A null entry leaves its channel as it is. Green goes from 200 to 100 and alpha from 77 to 38,
  // the half being cut off in the table.
  const uint8_t *tables[4] = {nullptr, table, nullptr, table};
  TestImage lut = greyRow({200});
  ASSERT_TRUE(applyLuts(lut.view(), tables, 0));
  EXPECT_EQ(lut.bytes, (std::vector<uint8_t>{200, 100, 200, 38}));
}

TEST(EffectsTone, ColourOperationsOnKnownColours) {
  struct Case {
    const char *name;
    Op op;
    std::vector<uint8_t> in, out;
  };
  // Turning by -480 degrees is the same as by -120, so red becomes blue. The duotone ink is red
  // 200, green 100, blue 0: mid grey takes it whole and level 64 takes half. Keeping luma takes
  // the gain off again: red rises by 64, which is 0.299 x 64 = 19 of luma, so 192, 128, 128
  // becomes 173, 109, 109. Lightness -10 is a tenth of the range, 25.5 levels, so 100 gives 74.5,
  // rounded to 75, and 20 stops at 0.
  const Case cases[] = {
      {"tint a third of a turn", [](auto &i) { return adjustTint(i, 120, 0); }, {255, 0, 0, 9}, {0, 255, 0, 9}},
      {"tint backwards", [](auto &i) { return adjustTint(i, -120 - 360, 0); }, {255, 0, 0, 9}, {0, 0, 255, 9}},
      {"tint leaves grey", [](auto &i) { return adjustTint(i, 77, 0); }, {90, 90, 90, 9}, {90, 90, 90, 9}},
      {"duotone ink at mid grey", [](auto &i) { return duotone(i, 200 + 100 * 256, 0); }, {128, 128, 128, 9}, {200, 100, 0, 9}},
      {"duotone quarter", [](auto &i) { return duotone(i, 200 + 100 * 256, 0); }, {64, 64, 64, 9}, {100, 50, 0, 9}},
      {"balance neutral", [](auto &i) { return adjustColourBalance(i, {}, {}, {}, 0, 0); }, {10, 128, 250, 9}, {10, 128, 250, 9}},
      {"balance midtones red", [](auto &i) { return adjustColourBalance(i, {}, {50, 0, 0}, {}, 0, 0); }, {128, 128, 128, 9}, {192, 128, 128, 9}},
      {"balance keeps luma", [](auto &i) { return adjustColourBalance(i, {}, {50, 0, 0}, {}, 0, 1); }, {128, 128, 128, 9}, {173, 109, 109, 9}},
      {"balance shadows miss white", [](auto &i) { return adjustColourBalance(i, {-50, 50, -50}, {}, {}, 0, 0); }, {255, 255, 255, 9}, {255, 255, 255, 9}},
      {"balance lightness", [](auto &i) { return adjustColourBalance(i, {}, {}, {}, -10, 0); }, {100, 20, 255, 9}, {75, 0, 230, 9}},
  };
  for (const auto &c : cases) {
    TestImage image(1, 1, 4);
    // Replaces the whole buffer, so a case must supply exactly four bytes to match the 1 x 1 view.
    image.bytes = c.in;
    ASSERT_TRUE(c.op(image.view())) << c.name;
    EXPECT_EQ(image.bytes, c.out) << c.name;
  }
}

TEST(EffectsTone, LightnessStretchReachesBothEndsAndKeepsHueAndAlpha) {
  // Lightness is half the sum of the largest and smallest channel: 90, 105 and 120 here.
  // Stretched, these become 0, a half and 1, so the outer pixels lose their colour and the middle
  // one has to show that the hue is kept.
  TestImage image(3, 1, 4, {120, 60, 60, 5, 140, 70, 70, 6, 160, 80, 80, 7});
  ASSERT_TRUE(stretchLightnessHistogram(image.view(), 0, 0, 0));
  EXPECT_EQ(image.channel(3), (std::vector<uint8_t>{5, 6, 7}));
  EXPECT_EQ(image.channel(0)[0], 0);  // lightness 0: black
  EXPECT_EQ(image.channel(0)[2], 255);  // lightness 1: white
  // Red stays above an equal green and blue, as in the source pixel, so the hue is still red.
  const uint8_t *mid = image.at(1, 0);
  EXPECT_GT(mid[0], mid[1]);
  EXPECT_EQ(mid[1], mid[2]);
}

TEST(EffectsTone, StatisticsAndLocalEnhancement) {
  // Two pixels: red is 0 and 255, green 10 and 30, blue 20 in both. Alpha is 200, so the 0
  // expected for its mean can only come from the channel not being selected.
  TestImage image(2, 1, 4, {0, 10, 20, 200, 255, 30, 20, 200});
  ChannelStats mean, deviation;
  ASSERT_TRUE(findImageMean(image.view(), mean, 7));
  ASSERT_TRUE(findImageStandardDeviation(image.view(), deviation, 7));
  EXPECT_DOUBLE_EQ(mean.value[0], 127.5);
  EXPECT_DOUBLE_EQ(mean.value[1], 20.0);
  EXPECT_DOUBLE_EQ(mean.value[3], 0.0);  // not selected
  // The sum of squares is divided by the number of pixels, not by one less: both values lie 127.5
  // from the mean, which gives 127.5.
  EXPECT_DOUBLE_EQ(deviation.value[0], 127.5);
  EXPECT_DOUBLE_EQ(deviation.value[2], 0.0);

  TestImage src = TestImage::noise(9, 7, 4, 2), out(9, 7, 4);
  // The enhancement compares each window with the statistics of the whole image, so they must be
  // measured on src first. Mask 15 fills in all four channels, which the last call below also
  // selects.
  ASSERT_TRUE(findImageMean(src.view(), mean, 15));
  ASSERT_TRUE(findImageStandardDeviation(src.view(), deviation, 15));
  // Every window qualifies: each selected value doubles (clamped); alpha stays.
  ASSERT_TRUE(localHistogramEnhancement(src.view(), out.view(), 3, mean, deviation, 2.0f, 100.0f, 0.0f, 100.0f, 7));
  for (size_t i = 0; i < src.bytes.size(); ++i)
    EXPECT_EQ(out.bytes[i], i % 4 == 3 ? src.bytes[i] : std::min(255, 2 * src.bytes[i])) << i;
  // No window is darker than none of the mean: nothing changes.
  ASSERT_TRUE(localHistogramEnhancement(src.view(), out.view(), 3, mean, deviation, 2.0f, 0.0f, 0.0f, 100.0f, 15));
  EXPECT_EQ(out.bytes, src.bytes);
}

TEST(EffectsTone, GlowsFadeWithDistanceFromTheShape) {
  // One opaque pixel on a transparent 9 x 9 image.
  TestImage dot(9, 9, 4, 0);
  // Points into the bytes of dot, which are not resized afterwards, so it stays good through the
  // glow.
  uint8_t *centre = dot.at(4, 4);
  centre[0] = centre[1] = centre[2] = 10, centre[3] = 255;
  const std::vector<uint8_t> before = dot.bytes;
  // The glow colour 255 is pure red. At size 3 its alpha falls by a third of 255 for each pixel of
  // distance: 170 beside the dot, 85 at two pixels and 0 at three.
  ASSERT_TRUE(outerGlow(dot.view(), 3, 1.0, 255, 0, 0));
  // The opaque pixel itself must not be tinted; it starts at byte (4 x 9 + 4) x 4 = 160.
  EXPECT_TRUE(std::equal(centre, centre + 4, before.begin() + (4 * 9 + 4) * 4));
  EXPECT_EQ(std::vector<uint8_t>(dot.at(5, 4), dot.at(5, 4) + 4), (std::vector<uint8_t>{255, 0, 0, 170}));
  EXPECT_EQ(std::vector<uint8_t>(dot.at(6, 4), dot.at(6, 4) + 4), (std::vector<uint8_t>{255, 0, 0, 85}));
  EXPECT_EQ(dot.at(7, 4)[3], 0);
  EXPECT_EQ(dot.at(0, 0)[3], 0);

  // An opaque grey image with a transparent first column.
  TestImage card = TestImage::flat(9, 5, {100, 100, 100, 255});
  // Only alpha is cleared. The colour stays at 100, so a glow painted onto the transparent column
  // would show in the last check on this image.
  for (int32_t y = 0; y < 5; ++y) card.at(0, y)[3] = 0;
  ASSERT_TRUE(innerGlow(card.view(), 4, 0.5, 0xFFFFFFu, 1, 0));
  // Next to the edge the glow has its full half strength: 100 + 155 / 2 = 177.5, rounded to 178.
  // At column 3 a third of that remains: 100 + 25.8, rounded to 126.
  EXPECT_EQ(std::vector<uint8_t>(card.at(1, 2), card.at(1, 2) + 4), (std::vector<uint8_t>{178, 178, 178, 255}));
  EXPECT_EQ(card.at(3, 2)[0], 126);  // a third of the half-strength glow
  EXPECT_EQ(card.at(4, 2)[0], 100);  // at its size the glow has faded
  EXPECT_EQ(card.at(0, 2)[0], 100);
  // The image border is no edge: a wholly opaque image keeps its colour.
  TestImage full = TestImage::flat(6, 6, {100, 100, 100, 255});
  ASSERT_TRUE(innerGlow(full.view(), 4, 1.0, 0xFFFFFFu, 0, 0));
  EXPECT_EQ(full.bytes, TestImage::flat(6, 6, {100, 100, 100, 255}).bytes);
}

TEST(EffectsTone, CombineImageChannelsFillsOnlyTheGivenPlanes) {
  // The image is two pixels wide, so the third byte of each row is padding. The 3 in red and the 7
  // in blue must not turn up in the result; the second row starts at 4 and 6.
  const std::vector<uint8_t> red = {1, 2, 3, 4, 0, 0}, blue = {9, 8, 7, 6, 0, 0};  // rows of three
  TestImage rgb(2, 2, 3, 50);
  // The missing green plane keeps the 50 the image was filled with.
  const uint8_t *planes[4] = {red.data(), nullptr, blue.data(), nullptr};
  ASSERT_TRUE(combineImageChannels(planes, 3, rgb.view()));
  EXPECT_EQ(rgb.bytes, (std::vector<uint8_t>{1, 50, 9, 2, 50, 8, 4, 50, 6, 0, 50, 0}));
  // A stride of 1 cannot hold a row of two pixels.
  EXPECT_FALSE(combineImageChannels(planes, 1, rgb.view()));
  EXPECT_FALSE(combineImageChannels(nullptr, 3, rgb.view()));
}

TEST(EffectsTone, WatercolourTintWashesTowardsWhiteAndKeepsAlpha) {
  TestImage flat = TestImage::flat(7, 7, {100, 50, 0, 33}), out(7, 7, 4);
  // Full strength goes half the way to white: 100 becomes 177.5 and is rounded to 178, 50 becomes
  // 153 and 0 becomes 128. Alpha 33 is kept.
  ASSERT_TRUE(watercolourTint(flat.view(), out.view(), 1.0f, 0));
  EXPECT_EQ(out.bytes, TestImage::flat(7, 7, {178, 153, 128, 33}).bytes);
  ASSERT_TRUE(watercolourTint(flat.view(), out.view(), 0.0f, 3));
  EXPECT_EQ(out.bytes, flat.bytes);  // a flat image has no edges to darken
}

TEST(EffectsTone, BadArgumentsFailAndLeaveTheImageAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double dnan = std::numeric_limits<double>::quiet_NaN();
  const uint8_t *noTables[4] = {};
  ChannelStats stats, bad;
  // One NaN among the channel values is enough to have the statistics refused.
  bad.value[1] = dnan;
  // Five columns against the six of the test image, so source and destination differ in size.
  TestImage other(5, 4, 4);
  // The lambdas capture by reference, so the values they use are declared before this table and
  // must outlive it. Where a call takes both a source and a destination, it mostly gets the same
  // view twice, and the one comparison in the loop covers both.
  const std::pair<const char *, Op> calls[] = {
      {"luts reserved", [&](auto &i) { return applyLuts(i, noTables, 1); }},
      {"luts null", [&](auto &i) { return applyLuts(i, nullptr, 0); }},
      {"brightness nan", [&](auto &i) { return adjustBrightnessContrast(i, dnan, 0, 1); }},
      {"pivot option", [&](auto &i) { return adjustBrightnessContrast(i, 0, 0, 2); }},
      {"gamma nan", [&](auto &i) { return adjustGamma(i, dnan, 0); }},
      {"invert option", [&](auto &i) { return invertImage(i, 1); }},
      {"stretch nan", [&](auto &i) { return stretchHistogram(i, nan, 0, 0, 15); }},
      {"stretch floor", [&](auto &i) { return stretchHistogram(i, 0, 0, -1, 15); }},
      {"brightness stretch option", [&](auto &i) { return stretchBrightnessHistogram(i, 0, 0, 0, 1); }},
      {"hsl nan", [&](auto &i) { return stretchLightnessHistogram(i, 0, nan, 0); }},
      {"tint option", [&](auto &i) { return adjustTint(i, 30, 1); }},
      {"duotone colour", [&](auto &i) { return duotone(i, 0x1000000u, 0); }},
      {"balance option", [&](auto &i) { return adjustColourBalance(i, {}, {}, {}, 0, 2); }},
      {"watercolour style", [&](auto &i) { return watercolourTint(i, i, 0.5f, 4); }},
      {"watercolour nan", [&](auto &i) { return watercolourTint(i, i, nan, 0); }},
      {"glow opacity", [&](auto &i) { return outerGlow(i, 3, dnan, 0, 0, 0); }},
      {"glow option", [&](auto &i) { return innerGlow(i, 3, 1.0, 0, 0, 1); }},
      {"enhancement stats", [&](auto &i) { return localHistogramEnhancement(i, i, 3, bad, stats, 1, 1, 0, 1, 15); }},
      {"enhancement gain", [&](auto &i) { return localHistogramEnhancement(i, i, 3, stats, stats, nan, 1, 0, 1, 15); }},
      {"enhancement size", [&](auto &i) { return localHistogramEnhancement(i, other.view(), 3, stats, stats, 1, 1, 0, 1, 15); }},
  };
  for (const auto &[name, call] : calls) {
    // A fresh image for each call, so that one effect which did write cannot spoil the cases after
    // it.
    TestImage image = TestImage::noise(6, 4, 4, 17);
    const std::vector<uint8_t> before = image.bytes;
    EXPECT_FALSE(call(image.view())) << name;
    EXPECT_EQ(image.bytes, before) << name;
  }
  // Two channels cannot carry red, green and blue. The other arguments are ordinary ones, so the
  // channel count is the reason to refuse.
  TestImage two(3, 3, 2);
  EXPECT_FALSE(equalizeBrightnessHistogram(two.view(), 0, 255, 15));
  EXPECT_FALSE(adjustTint(two.view(), 10, 0));
  EXPECT_FALSE(outerGlow(two.view(), 3, 1.0, 0, 0, 0));
}

TEST(EffectsTone, OnePixelImagesAndBandsGiveTheSameBytesOnAnyThreadCount) {
  const std::pair<const char *, Op> ops[] = {
      {"equalize", [](auto &i) { return equalizeHistogram(i, 0, 255, 15); }},
      {"equalize brightness", [](auto &i) { return equalizeBrightnessHistogram(i, 20, 230, 7); }},
      {"stretch", [](auto &i) { return stretchHistogram(i, 2, 3, 0, 15); }},
      {"stretch brightness", [](auto &i) { return stretchBrightnessHistogram(i, 2, 3, 0, 0); }},
      {"stretch hsl", [](auto &i) { return stretchLightnessHistogram(i, 2, 3, 0); }},
      {"contrast", [](auto &i) { return adjustBrightnessContrast(i, 0.1, 0.3, 0); }},
      {"tint", [](auto &i) { return adjustTint(i, 45, 0); }},
      {"duotone", [](auto &i) { return duotone(i, 0x3366CCu, 0); }},
      {"balance", [](auto &i) { return adjustColourBalance(i, {10, -20, 5}, {0, 30, 0}, {-40, 0, 20}, 5, 1); }},
      {"watercolour", [](auto &i) { return watercolourTint(i, i, 0.6f, 3); }},
      {"glow", [](auto &i) { return outerGlow(i, 6, 0.8, 0x00FF00u, 1, 0) && innerGlow(i, 5, 0.7, 0xFF00FFu, 0, 0); }},
      {"enhance",
       [](auto &i) {
         // The && chain runs from left to right, so both statistics are taken from the untouched
         // image before the enhancement overwrites it, and a failure stops the chain.
         ChannelStats m, d;
         return findImageMean(i, m, 15) && findImageStandardDeviation(i, d, 15) &&
                localHistogramEnhancement(i, i, 3, m, d, 1.5f, 1.0f, 0.02f, 0.8f, 7);
       }},
  };
  for (const auto &[name, op] : ops) {
    // Both copies start from the same 70000 pixels, so a difference at the end can only come from
    // the thread setting.
    TestImage one = TestImage::noise(280, 250, 4, 11), many = one;
    const std::vector<uint8_t> src = one.bytes;
    {
      // The guard ends with its block, so the earlier setting is back before the next one is made.
      ThreadCount single(1);
      ASSERT_TRUE(op(one.view())) << name;
    }
    {
      ThreadCount all(0);
      ASSERT_TRUE(op(many.view())) << name;
    }
    EXPECT_EQ(one.bytes, many.bytes) << name;
    // Equal bytes alone would also pass if the effect did nothing.
    EXPECT_NE(one.bytes, src) << name;
    // For a single pixel only success is asked for, since some of these effects have nothing to
    // change there.
    TestImage pixel = TestImage::noise(1, 1, 4, 6);
    EXPECT_TRUE(op(pixel.view())) << name << ": 1 x 1";
  }
}

}  // namespace
}  // namespace mur::test
