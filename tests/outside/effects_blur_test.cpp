/*
 * Puts the blur, averaging and rank filters through one common signature, so that the same checks
 * can run over a table of them: flat pictures stay flat, thread counts do not matter and masked
 * channels are kept. In-place operations join the table through an adapter that copies the source
 * first. Separate tests then fix exact values on single rows and columns, where each result can be
 * worked out by hand. The last two cover rejected arguments, which must leave the destination
 * alone, and oversized settings, which must be accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "effects_test_support.h"
#include "outside/effects/blur_ops.h"
#include "outside/effects/rank_ops.h"

namespace mur::test {
namespace {

using namespace mur::effects;
using Filter = std::function<bool(const ImageView &src, const ImageView &dst)>;
// Operations that work in place take the destination, which starts as a copy.
Filter inPlace(std::function<bool(const ImageView &)> op) {
  // op is captured by value, so the returned filter can outlive this call. The copy takes whole
  // rows including any padding, which requires the destination to have the same row size and
  // height as the source.
  return [op](const ImageView &src, const ImageView &dst) {
    std::copy(src.data, src.data + src.rowBytes * src.height, dst.data);
    return op(dst);
  };
}

struct Named {
  const char *name;
  Filter run;
};

// Every smoothing operation with settings that do visible work.
const std::vector<Named> &smoothers() {
  // Built once, on the first call, and shared by reference. A new entry needs settings that
  // visibly change a noise image, because the thread test also demands a result different from its
  // source. Mask 15 selects all four channels and 7 leaves out alpha.
  static const std::vector<Named> all = {
      {"blur", [](auto &s, auto &d) { return blurImage(s, d, 300, 15); }},
      {"blurMore", [](auto &s, auto &d) { return blurMore(s, d, 4, 0.7f, 15); }},
      {"motionLinear", [](auto &s, auto &d) { return motionBlur(s, d, 30.0f, 9.0f, 7, 0); }},
      {"motionRadial", [](auto &s, auto &d) { return motionBlur(s, d, 0.0f, 12.0f, 9, 1); }},
      {"motionZoom", [](auto &s, auto &d) { return motionBlur(s, d, 0.0f, 15.0f, 0, 2); }},
      {"bilateral", [](auto &s, auto &d) { return bilateralBlur(s, d, 3, 0, 20.0, 135); }},
      {"bilateralApart", [](auto &s, auto &d) { return bilateralBlur(s, d, 2, 1.5, 30.0, 15); }},
      {"mean", [](auto &s, auto &d) { return meanFilter(s, d, 2, 15); }},
      {"midpoint", [](auto &s, auto &d) { return midpointFilter(s, d, 2, 15); }},
      {"geometric", [](auto &s, auto &d) { return geometricMeanFilter(s, d, 2, 15); }},
      {"harmonic", [](auto &s, auto &d) { return harmonicMeanFilter(s, d, 2, 15); }},
      {"maximum", [](auto &s, auto &d) { return maximumFilter(s, d, 2, 15); }},
      {"minimum", [](auto &s, auto &d) { return minimumFilter(s, d, 2, 15); }},
      {"median", [](auto &s, auto &d) { return medianFilter(s, d, 3, 15); }},
      {"dust", [](auto &s, auto &d) { return dustAndScratches(s, d, 2, 10, 0.8f, 7); }},
      {"despeckle", inPlace([](auto &i) { return despeckle(i, 7); })},
      {"mosaic", inPlace([](auto &i) { return mosaic(i, 4); })},
      {"deinterlace", inPlace([](auto &i) { return deinterlace(i, 5); })},
  };
  return all;
}

TEST(EffectsBlur, FlatImagesStayFlatAndOnePixelImagesUnchanged) {
  for (const auto &op : smoothers())
    for (const auto &[w, h] : {std::pair{23, 17}, std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}}) {
      // The output is filled with 7, a value that none of the flat channels has, so a byte left
      // unwritten is noticed. Sizes of one row or column make every window reach past the border.
      TestImage flat = TestImage::flat(w, h, {12, 130, 251, 200}), out(w, h, 4, 7);
      ASSERT_TRUE(op.run(flat.view(), out.view())) << op.name << " " << w << "x" << h;
      EXPECT_EQ(out.bytes, flat.bytes) << op.name << " " << w << "x" << h;
      // A single pixel has only itself to average with, whatever its value.
      TestImage one = TestImage::noise(1, 1, 4, 5), same(1, 1, 4);
      ASSERT_TRUE(op.run(one.view(), same.view())) << op.name;
      EXPECT_EQ(same.bytes, one.bytes) << op.name;
    }
}

TEST(EffectsBlur, BandedOperationsGiveTheSameBytesOnOneThreadAndMany) {
  // 247 rows do not divide evenly into 2, 4 or 8 bands, so bands of unequal height are covered
  // too. A window filter must read across the band borders to get the same bytes.
  TestImage src = TestImage::noise(301, 247, 4, 99);
  for (const auto &op : smoothers()) {
    TestImage one(301, 247, 4), many(301, 247, 4);
    {
      // Each ThreadCount lives in its own block, so the first is destroyed before the second is
      // created.
      ThreadCount single(1);
      ASSERT_TRUE(op.run(src.view(), one.view())) << op.name;
    }
    {
      ThreadCount all(0);
      ASSERT_TRUE(op.run(src.view(), many.view())) << op.name;
    }
    EXPECT_EQ(one.bytes, many.bytes) << op.name;
    // Without this, an operation that merely copied would pass the comparison above.
    EXPECT_NE(one.bytes, src.bytes) << op.name;
  }
}

// Mask 7 keeps alpha and the colour still changes; mask 1 changes the first channel only.
TEST(EffectsBlur, ChannelMasksAreRespected) {
  const std::vector<Named> masked = {
      {"blurMore", [](auto &s, auto &d) { return blurMore(s, d, 3, 1.0f, 7); }},
      {"bilateral", [](auto &s, auto &d) { return bilateralBlur(s, d, 2, 0, 40.0, 135); }},
      {"mean", [](auto &s, auto &d) { return meanFilter(s, d, 1, 7); }},
      {"midpoint", [](auto &s, auto &d) { return midpointFilter(s, d, 1, 7); }},
      {"geometric", [](auto &s, auto &d) { return geometricMeanFilter(s, d, 1, 7); }},
      {"harmonic", [](auto &s, auto &d) { return harmonicMeanFilter(s, d, 1, 7); }},
      {"maximum", [](auto &s, auto &d) { return maximumFilter(s, d, 1, 7); }},
      {"minimum", [](auto &s, auto &d) { return minimumFilter(s, d, 1, 7); }},
      {"median", [](auto &s, auto &d) { return medianFilter(s, d, 1, 7); }},
      {"dust", [](auto &s, auto &d) { return dustAndScratches(s, d, 1, 0, 1.0f, 7); }},
      {"despeckle", inPlace([](auto &i) { return despeckle(i, 7); })},
  };
  TestImage src = TestImage::noise(31, 19, 4, 3);
  for (const auto &op : masked) {
    TestImage out(31, 19, 4);
    ASSERT_TRUE(op.run(src.view(), out.view())) << op.name;
    EXPECT_EQ(out.channel(3), src.channel(3)) << op.name;
    // Each colour channel is checked separately, since a filter that skipped one of them would
    // still change the picture as a whole.
    for (int c = 0; c < 3; ++c) EXPECT_NE(out.channel(c), src.channel(c)) << op.name << " " << c;
  }
  // With two channels, the second one is not selected by mask 1 and must come through unchanged.
  TestImage grey = TestImage::noise(15, 15, 2, 8), out(15, 15, 2);
  ASSERT_TRUE(medianFilter(grey.view(), out.view(), 1, 1));
  EXPECT_NE(out.channel(0), grey.channel(0));
  EXPECT_EQ(out.channel(1), grey.channel(1));
}

// One row 0 10 200 30 40, radius 1: the rows above and below repeat it.
TEST(EffectsBlur, WindowFiltersOnAKnownRow) {
  struct Case {
    const char *name;
    bool (*filter)(const ImageView &, const ImageView &, int32_t, uint32_t);
    std::vector<uint8_t> expected;
  };
  // Columns past the ends repeat the edge pixel: the first mean is (0 + 0 + 10) / 3 = 3 and the
  // last (30 + 40 + 40) / 3 = 37, rounded. The geometric and harmonic values fit a mean taken on
  // value + 1 with 1 subtracted afterwards, so that a zero does not wipe out its window: for 0,
  // 10, 200 the cube root of 1 * 11 * 201 is 13.03, giving 12, and 3 / (1/1 + 1/11 + 1/201) is
  // 2.74, giving 2.
  const Case cases[] = {
      {"mean", meanFilter, {3, 70, 80, 90, 37}},
      {"midpoint", midpointFilter, {5, 100, 105, 115, 35}},
      {"geometric", geometricMeanFilter, {1, 12, 40, 62, 36}},
      {"harmonic", harmonicMeanFilter, {0, 2, 22, 48, 36}},
      {"maximum", maximumFilter, {10, 200, 200, 200, 40}},
      {"minimum", minimumFilter, {0, 0, 10, 30, 30}},
      {"median", medianFilter, {0, 10, 30, 40, 40}},
  };
  for (const auto &c : cases) {
    TestImage row(5, 1, 1, {0, 10, 200, 30, 40}), out(5, 1, 1);
    ASSERT_TRUE(c.filter(row.view(), out.view(), 1, 1)) << c.name;
    EXPECT_EQ(out.bytes, c.expected) << c.name;
    ASSERT_TRUE(c.filter(row.view(), out.view(), 0, 1)) << c.name;
    EXPECT_EQ(out.bytes, row.bytes) << c.name << ": radius 0 copies";
    // Source and destination are the same view, so the filter may not read pixels it has already
    // replaced. This overwrites row and therefore has to come after the other two checks.
    ASSERT_TRUE(c.filter(row.view(), row.view(), 1, 1)) << c.name;
    EXPECT_EQ(row.bytes, c.expected) << c.name << ": in place";
  }
}

TEST(EffectsBlur, MotionBlurSamplesAlongItsPath) {
  // Angle 0, three samples over two pixels: the row's neighbours either side.
  TestImage row(4, 1, 1, {0, 30, 60, 90}), out(4, 1, 1);
  // The samples fall at -1, 0 and +1 pixels, and positions past the end repeat the edge: (0 + 0 +
  // 30) / 3 = 10 on the left and (60 + 90 + 90) / 3 = 80 on the right.
  ASSERT_TRUE(motionBlur(row.view(), out.view(), 0.0f, 2.0f, 3, 0));
  EXPECT_EQ(out.bytes, (std::vector<uint8_t>{10, 30, 60, 80}));
  // Straight up and down a single row finds only the row itself.
  ASSERT_TRUE(motionBlur(row.view(), out.view(), 90.0f, 6.0f, 0, 0));
  EXPECT_EQ(out.bytes, row.bytes);
  // One sample copies; radial and zoom keep the centre pixel.
  TestImage src = TestImage::noise(15, 11, 4, 21), copy(15, 11, 4);
  ASSERT_TRUE(motionBlur(src.view(), copy.view(), 45.0f, 10.0f, 1, 0));
  EXPECT_EQ(copy.bytes, src.bytes);
  // (7, 5) is the exact middle of 15 x 11. Turning or scaling about it moves every other pixel,
  // but all samples for the middle one land on itself.
  for (int mode : {1, 2}) {
    TestImage moved(15, 11, 4);
    ASSERT_TRUE(motionBlur(src.view(), moved.view(), 0.0f, 30.0f, 12, mode));
    EXPECT_NE(moved.bytes, src.bytes) << mode;
    EXPECT_TRUE(std::equal(src.at(7, 5), src.at(7, 5) + 4, moved.at(7, 5))) << mode;
  }
}

TEST(EffectsBlur, MosaicAndDeinterlaceOnKnownPixels) {
  TestImage row(5, 1, 1, {0, 10, 20, 31, 77});
  // Pairs are averaged with rounding: (20 + 31) / 2 = 25.5 becomes 26. The last square holds only
  // one pixel, which keeps its 77.
  ASSERT_TRUE(mosaic(row.view(), 2));
  EXPECT_EQ(row.bytes, (std::vector<uint8_t>{5, 5, 26, 26, 77}));
  struct Case {
    int32_t mode;
    std::vector<uint8_t> expected;
  };
  // Odd modes keep rows 0 and 2, even modes keep rows 1 and 3. Modes 0 and 1 copy the row above
  // into a dropped row; 4 and 5 take the mean of both neighbours, so in mode 4 row 2 is (20 + 40)
  // / 2 = 30. At the border the only neighbour is used: row 0 becomes 20 in modes 0 and 4, and row
  // 3 becomes 30 in mode 5.
  for (const Case &c : {Case{1, {10, 10, 30, 30}}, Case{5, {10, 20, 30, 30}}, Case{0, {20, 20, 20, 40}},
                        Case{4, {20, 20, 30, 40}}}) {
    TestImage column(1, 4, 1, {10, 20, 30, 40});
    ASSERT_TRUE(deinterlace(column.view(), c.mode)) << c.mode;
    EXPECT_EQ(column.bytes, c.expected) << c.mode;
  }
}

TEST(EffectsBlur, DustAndScratchesPullsOnlyWhatStandsOutBeyondTheThreshold) {
  struct Case {
    int32_t threshold;
    float strength;
    uint8_t middle;
  };
  // The middle differs from its median of 50 by 200. It must exceed the threshold to be changed,
  // so 199 pulls it and 200 does not. Strength is the share of the way to the median: at 0.5, 250
  // - 100 = 150.
  for (const Case &c : {Case{100, 1.0f, 50}, Case{100, 0.5f, 150}, Case{255, 1.0f, 250}, Case{199, 1.0f, 50},
                        Case{200, 1.0f, 250}}) {
    TestImage row(5, 1, 1, {50, 50, 250, 50, 50}), out(5, 1, 1);
    ASSERT_TRUE(dustAndScratches(row.view(), out.view(), 1, c.threshold, c.strength, 1));
    EXPECT_EQ(out.bytes, (std::vector<uint8_t>{50, 50, c.middle, 50, 50})) << c.threshold << " " << c.strength;
  }
}

TEST(EffectsBlur, BadArgumentsFailAndLeaveTheDestinationAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  TestImage src = TestImage::noise(8, 6, 4, 1), small(7, 6, 4, 9), three(8, 6, 3, 9);
  ImageView shortRows = src.view();
  // One byte less than the 32 that 8 pixels of 4 channels need, so consecutive rows would overlap.
  shortRows.rowBytes = 8 * 4 - 1;
  ImageView null = src.view();
  null.data = nullptr;
  // Each call has a single fault. Those that ignore their parameter fail because of another view,
  // and the rest are given the fresh destination. For the in-place deinterlace, that destination
  // is also the picture.
  const std::vector<std::pair<const char *, std::function<bool(const ImageView &)>>> calls = {
      {"size", [&](auto &) { return meanFilter(src.view(), small.view(), 1, 15); }},
      {"channels", [&](auto &) { return maximumFilter(src.view(), three.view(), 1, 15); }},
      {"short rows", [&](auto &d) { return medianFilter(shortRows, d, 1, 15); }},
      {"null", [&](auto &d) { return blurImage(null, d, 100, 15); }},
      {"nan strength", [&](auto &d) { return blurMore(src.view(), d, 2, nan, 15); }},
      {"nan angle", [&](auto &d) { return motionBlur(src.view(), d, nan, 3.0f, 3, 0); }},
      {"inf distance", [&](auto &d) { return motionBlur(src.view(), d, 0.0f, inf, 3, 1); }},
      {"mode", [&](auto &d) { return motionBlur(src.view(), d, 0.0f, 3.0f, 3, 3); }},
      {"nan sigma", [&](auto &d) { return bilateralBlur(src.view(), d, 2, 0, double(nan), 135); }},
      {"dust nan", [&](auto &d) { return dustAndScratches(src.view(), d, 2, 10, nan, 7); }},
      {"deinterlace bits", [&](auto &d) { return deinterlace(d, 2); }},
      {"mosaic null", [&](auto &) { return mosaic(null, 2); }},
  };
  for (const auto &[name, call] : calls) {
    TestImage dst(8, 6, 4, 9);
    const std::vector<uint8_t> before = dst.bytes;
    EXPECT_FALSE(call(dst.view())) << name;
    EXPECT_EQ(dst.bytes, before) << name;
    // The size case aims at small instead of dst, so it needs its own check that nothing was
    // written.
    EXPECT_EQ(small.bytes, std::vector<uint8_t>(small.bytes.size(), 9)) << name;
  }
}

// Huge settings are limited to the image, so they finish at once.
TEST(EffectsBlur, HugeSettingsAreLimitedToTheImage) {
  TestImage src = TestImage::noise(12, 10, 4, 4), out(12, 10, 4);
  // A window of 2 * INT32_MAX + 1 does not fit in 32 bits, so a radius has to be limited before
  // the window size is computed.
  EXPECT_TRUE(meanFilter(src.view(), out.view(), INT32_MAX, 15));
  EXPECT_TRUE(geometricMeanFilter(src.view(), out.view(), INT32_MAX, 15));
  EXPECT_TRUE(medianFilter(src.view(), out.view(), INT32_MAX, 15));
  EXPECT_TRUE(blurMore(src.view(), out.view(), INT32_MAX, 1.0f, 15));
  EXPECT_TRUE(bilateralBlur(src.view(), out.view(), INT32_MAX, 1e300, 1e300, 135));
  // Here it is the path length and the sample count that must be limited, and the angle is finite
  // but far beyond one turn.
  EXPECT_TRUE(motionBlur(src.view(), out.view(), 1e30f, 1e30f, INT32_MAX, 0));
  EXPECT_TRUE(mosaic(out.view(), INT32_MAX));
  // A mosaic square larger than the image averages all of it.
  const auto first = std::vector<uint8_t>(out.at(0, 0), out.at(0, 0) + 4);
  // One square covers the whole picture, so every pixel must carry the same average as the first.
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 12; ++x) EXPECT_TRUE(std::equal(first.begin(), first.end(), out.at(x, y)));
}

}  // namespace
}  // namespace mur::test
