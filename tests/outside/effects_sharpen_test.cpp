/*
 * Checks box sharpening and unsharp masking on pictures where simple arithmetic gives the answer:
 * a flat image, a row of three pixels and a step edge. Both add to a pixel some of its difference
 * from a blurred neighbourhood, so the tests look at where that difference is zero, where it is
 * clipped and where the mask or threshold holds it back. The last test separates settings that are
 * refused from large ones that are limited.
 */
#include <gtest/gtest.h>

#include <limits>

#include "effects_test_support.h"
#include "outside/effects/sharpen_ops.h"

namespace mur::test {
namespace {

TEST(Sharpen, AFlatImageStaysFlat) {
  const int32_t w = 23, h = 17;
  const Bytes flat(size_t(w) * h * 4, 140);
  Bytes out(flat.size(), 0);
  // In a flat image each pixel equals its local mean, so even strength 4 adds nothing. The cast is
  // there because viewOf takes a mutable vector; flat itself is const and must not be written.
  ASSERT_TRUE(boxSharpenImage(viewOf(const_cast<Bytes &>(flat), w, h, 4), viewOf(out, w, h, 4), 3, 4.0f, 15));
  EXPECT_EQ(out, flat);
  // Without this the right bytes would still be there from the first call, and an unsharp mask
  // that wrote nothing would pass.
  std::fill(out.begin(), out.end(), 0);
  ASSERT_TRUE(unsharpMaskImage(viewOf(const_cast<Bytes &>(flat), w, h, 4), viewOf(out, w, h, 4), 500, 0.0f, 3.0f, 15));
  EXPECT_EQ(out, flat);
}

// One row 0, 100, 0: each 3 x 3 mean (edges repeated) is 33, and strength
// 0.5 adds the difference once: 0 - 33 clips to 0, 100 + 67 = 167.
TEST(Sharpen, BoxSharpenAddsTwiceStrengthTimesTheDifferenceFromTheMean) {
  Bytes src = {0, 100, 0}, out(3, 9);
  ASSERT_TRUE(boxSharpenImage(viewOf(src, 3, 1, 1), viewOf(out, 3, 1, 1), 1, 0.5f, 1));
  EXPECT_EQ(out, (Bytes{0, 167, 0}));
  ASSERT_TRUE(boxSharpenImage(viewOf(src, 3, 1, 1), viewOf(out, 3, 1, 1), 1, 0.25f, 1));
  EXPECT_EQ(out, (Bytes{0, 134, 0}));  // 100 + 67 / 2 rounded
  // With radius 0 the mean is the pixel itself, so the difference is 0 at any finite strength.
  ASSERT_TRUE(boxSharpenImage(viewOf(src, 3, 1, 1), viewOf(out, 3, 1, 1), 0, 0.5f, 1));
  EXPECT_EQ(out, src);
}

TEST(Sharpen, ChannelsOutsideTheMaskAreCopied) {
  const int32_t w = 40, h = 30;
  Bytes src = makePicture(w, h, 4), box(src.size()), unsharp(src.size());
  ASSERT_TRUE(boxSharpenImage(viewOf(src, w, h, 4), viewOf(box, w, h, 4), 2, 1.0f, 7));
  // This mask picks channels 0 and 2, where the box sharpen above takes 0 to 2.
  ASSERT_TRUE(unsharpMaskImage(viewOf(src, w, h, 4), viewOf(unsharp, w, h, 4), 200, 0.0f, 1.5f, 0b0101));
  int changed[2][4] = {};
  for (size_t i = 0; i < src.size(); ++i) changed[0][i % 4] += box[i] != src[i], changed[1][i % 4] += unsharp[i] != src[i];
  // The counts are not negative, so a product above 0 means that each channel changed. They are at
  // most 1200, and 1200 cubed is 1728000000, which still fits in an int; a larger picture could
  // overflow it.
  EXPECT_GT(changed[0][0] * changed[0][1] * changed[0][2], 0);
  EXPECT_EQ(changed[0][3], 0);
  EXPECT_GT(changed[1][0] * changed[1][2], 0);
  EXPECT_EQ(changed[1][1] + changed[1][3], 0);
}

// A step from 50 to 200: the unsharp mask deepens the dark side and lifts
// the bright side next to it, leaves pixels far from the step, and a
// threshold above every difference leaves everything.
TEST(UnsharpMask, ASteppedEdgeGainsContrastOnlyNearTheStep) {
  const int32_t w = 40, h = 4;
  Bytes src(size_t(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) src[size_t(y) * w + x] = x < 20 ? 50 : 200;
  Bytes out(src.size());
  ASSERT_TRUE(unsharpMaskImage(viewOf(src, w, h, 1), viewOf(out, w, h, 1), 100, 0.0f, 1.0f, 1));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t *r = &out[size_t(y) * w];
    // Columns 19 and 20 are the last dark and the first bright one. Columns 5 and 35 lie far
    // outside the reach of a radius of 1.
    EXPECT_LT(r[19], 50);
    EXPECT_GT(r[20], 200);
    EXPECT_EQ(r[5], 50);
    EXPECT_EQ(r[35], 200);
  }
  // The step is 150 levels, yet a threshold of 1 holds it back: the threshold is a share of the
  // full range, not a number of levels.
  ASSERT_TRUE(unsharpMaskImage(viewOf(src, w, h, 1), viewOf(out, w, h, 1), 100, 1.0f, 1.0f, 1));
  EXPECT_EQ(out, src);
  // The threshold is 0 again, so it is the amount of 0 that leaves the picture alone.
  ASSERT_TRUE(unsharpMaskImage(viewOf(src, w, h, 1), viewOf(out, w, h, 1), 0, 0.0f, 1.0f, 1));
  EXPECT_EQ(out, src);
}

TEST(Sharpen, SettingsThatAreNotNumbersAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Bytes src = makePicture(8, 8, 3), dst(src.size(), 5);
  const Bytes before = dst;
  EXPECT_FALSE(boxSharpenImage(viewOf(src, 8, 8, 3), viewOf(dst, 8, 8, 3), 1, nan, 7));
  EXPECT_FALSE(unsharpMaskImage(viewOf(src, 8, 8, 3), viewOf(dst, 8, 8, 3), 100, nan, 1.0f, 7));
  // An infinite radius is refused, while the finite 1e30 below is limited and accepted.
  EXPECT_FALSE(unsharpMaskImage(viewOf(src, 8, 8, 3), viewOf(dst, 8, 8, 3), 100, 0.1f, inf, 7));
  EXPECT_EQ(dst, before);
  // Huge radii are limited, not run for ever.
  EXPECT_TRUE(unsharpMaskImage(viewOf(src, 8, 8, 3), viewOf(dst, 8, 8, 3), 1 << 30, 0.1f, 1e30f, 7));
  // Here 1 << 30 is the radius and 1e30 the strength; in the call above they are the amount and
  // the radius.
  EXPECT_TRUE(boxSharpenImage(viewOf(src, 8, 8, 3), viewOf(dst, 8, 8, 3), 1 << 30, 1e30f, 7));
}

}  // namespace
}  // namespace mur::test
