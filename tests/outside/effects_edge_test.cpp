/*
 * Checks edge detection, embossing and bevelling on small synthetic pictures whose right answer
 * follows from geometry. Edge detection gets planes with one vertical step, embossing gets flat
 * planes and a ramp, and bevelling gets a flat square. Settings that are not finite, or views that
 * do not fit, are then passed to see them refused. Each test builds its own buffers, so the order
 * of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "effects_test_support.h"
#include "outside/effects/edge_ops.h"

namespace mur::test {
namespace {

// Rows are identical: columns below at hold left and the rest hold right, so the one edge is
// vertical, between columns at - 1 and at.
Bytes stepPlane(int32_t w, int32_t h, int32_t at, uint8_t left, uint8_t right) {
  Bytes p(size_t(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p[size_t(y) * w + x] = x < at ? left : right;
  return p;
}

TEST(Canny, AStepEdgeIsMarkedInOneColumnBesideTheStepAndNowhereElse) {
  const int32_t w = 32, h = 16;
  // Sigma 0 has to be accepted too, and a wider blur must not widen the marked line.
  for (float sigma : {0.0f, 0.6f, 2.4f}) {
    // The fill of 7 is neither 0 nor 255, so a pixel left unwritten fails the check on its value.
    Bytes src = stepPlane(w, h, 16, 20, 220), edges(src.size(), 7);
    ASSERT_TRUE(cannyEdges(viewOf(src, w, h, 1), viewOf(edges, w, h, 1), sigma, 0.4f, 0.1f)) << sigma;
    int32_t column = -1;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t e = edges[size_t(y) * w + x];
        ASSERT_TRUE(e == 0 || e == 255);
        if (!e) continue;
        EXPECT_TRUE(x == 15 || x == 16) << sigma << ": " << x << "," << y;
        // The step lies between columns 15 and 16 and either may carry the mark. The first marked
        // pixel fixes the choice and later ones must agree with it.
        if (column < 0) column = x;
        EXPECT_EQ(x, column) << sigma;
      }
    // The loop above would accept a line with gaps. This one wants the mark in each row, the first
    // and last included.
    for (int32_t y = 0; y < h; ++y) EXPECT_EQ(edges[size_t(y) * w + column], 255) << sigma << " row " << y;
  }
  // A step below the high threshold starts no edge.
  Bytes faint = stepPlane(w, h, 16, 100, 110), edges(faint.size());
  ASSERT_TRUE(cannyEdges(viewOf(faint, w, h, 1), viewOf(edges, w, h, 1), 1.0f, 0.4f, 0.1f));
  EXPECT_EQ(edges, Bytes(edges.size(), 0));
}

TEST(Canny, SettingsThatAreNotNumbersOrColourPlanesAreRefused) {
  Bytes src = stepPlane(8, 8, 4, 0, 255), dst(64, 3);
  // NaN fails every ordered comparison, so it is tried in each of the three settings separately.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(cannyEdges(viewOf(src, 8, 8, 1), viewOf(dst, 8, 8, 1), nan, 0.4f, 0.1f));
  EXPECT_FALSE(cannyEdges(viewOf(src, 8, 8, 1), viewOf(dst, 8, 8, 1), 1.0f, nan, 0.1f));
  EXPECT_FALSE(cannyEdges(viewOf(src, 8, 8, 1), viewOf(dst, 8, 8, 1), 1.0f, 0.4f, nan));
  Bytes colour(8 * 8 * 3);
  // Source and destination are the same picture and the settings are good, which leaves the three
  // channels as the reason to refuse.
  EXPECT_FALSE(cannyEdges(viewOf(colour, 8, 8, 3), viewOf(colour, 8, 8, 3), 1.0f, 0.4f, 0.1f));
  EXPECT_EQ(dst, Bytes(64, 3));
}

// Light straight above keeps a flat picture; light at 30 degrees halves it.
TEST(Emboss, FlatAreasTakeTheSineOfTheElevation) {
  const int32_t w = 6, h = 5;
  Bytes grey(size_t(w) * h, 90), src(size_t(w) * h * 4, 200), dst(src.size(), 0);
  // Alpha gets a value unlike the colour, so scaling it along with the colour would show.
  for (size_t i = 3; i < src.size(); i += 4) src[i] = 77;
  // The elevation is in radians: here a right angle, whose sine is 1, so 200 stays 200. The depth
  // of 40 has no effect because a flat plane has no slope.
  ASSERT_TRUE(embossRGB(viewOf(grey, w, h, 1), 1.0f, 1.5707964f, 40, viewOf(src, w, h, 4), viewOf(dst, w, h, 4)));
  EXPECT_EQ(dst, src);
  // A sixth of pi has the sine 0.5, so 200 becomes 100 while alpha stays 77.
  ASSERT_TRUE(embossRGB(viewOf(grey, w, h, 1), 1.0f, 0.5235988f, 40, viewOf(src, w, h, 4), viewOf(dst, w, h, 4)));
  for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(dst[i], i % 4 == 3 ? 77 : 100) << i;
}

// A slope rising to the right faces left: light from the left shows it
// brighter than light from the right, and depth 0 makes it flat again.
TEST(Emboss, SlopesFacingTheLightAreBrighter) {
  const int32_t w = 20, h = 6;
  Bytes grey(size_t(w) * h), src(size_t(w) * h * 3, 180), fromLeft(src.size()), fromRight(src.size()), flat(src.size());
  // The ramp climbs 12 levels a column and ends at 19 x 12 = 228, so it does not wrap in a byte.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) grey[size_t(y) * w + x] = uint8_t(x * 12);
  // This call and the next differ only in the direction of the light: pi is from the left, 0 from
  // the right.
  ASSERT_TRUE(embossRGB(viewOf(grey, w, h, 1), 3.1415927f, 0.8f, 30, viewOf(src, w, h, 3), viewOf(fromLeft, w, h, 3)));
  ASSERT_TRUE(embossRGB(viewOf(grey, w, h, 1), 0.0f, 0.8f, 30, viewOf(src, w, h, 3), viewOf(fromRight, w, h, 3)));
  ASSERT_TRUE(embossRGB(viewOf(grey, w, h, 1), 0.0f, 0.8f, 0, viewOf(src, w, h, 3), viewOf(flat, w, h, 3)));
  // First byte of the pixel at column 10, row 3, well away from the borders.
  const size_t mid = (size_t(3) * w + 10) * 3;
  EXPECT_GT(fromLeft[mid], flat[mid]);
  EXPECT_LT(fromRight[mid], flat[mid]);
  Bytes otherSize(size_t(w - 1) * h);
  EXPECT_FALSE(embossRGB(viewOf(otherSize, w - 1, h, 1), 0.0f, 0.8f, 30, viewOf(src, w, h, 3), viewOf(flat, w, h, 3)));
}

// Light from the top (90 degrees): the top chamfer goes to the highlight,
// the bottom one to the shadow, the sides (at right angles to the light)
// and the inside stay. Sunken swaps them.
TEST(Bevel, ChamfersFacingTheLightTakeTheHighlightAndTheOthersTheShadow) {
  const int32_t w = 6, h = 6;
  auto run = [&](int32_t sunken, double highlightOpacity) {
    // Starting at 100 leaves room both for the highlight at 255 and for the shadow at 0.
    Bytes image(size_t(w) * h * 3, 100);
    EXPECT_TRUE(shadeBevelEdge(viewOf(image, w, h, 3), 1, sunken, 255, highlightOpacity, 0, 255, 90));
    return image;
  };
  auto at = [&](const Bytes &b, int32_t x, int32_t y) { return b[(size_t(y) * w + x) * 3 + 1]; };
  const Bytes raised = run(0, 255), sunken = run(1, 255), half = run(0, 128);
  // The corners are included: they belong to the top and bottom chamfers, not to the sides.
  for (int32_t x = 0; x < w; ++x) {
    EXPECT_EQ(at(raised, x, 0), 255);
    EXPECT_EQ(at(raised, x, h - 1), 0);
    EXPECT_EQ(at(sunken, x, 0), 0);
    EXPECT_EQ(at(sunken, x, h - 1), 255);
    EXPECT_EQ(at(half, x, 0), 178);  // (100 x 127 + 255 x 128 + 127) / 255
  }
  // The corner rows are left out, since the loop above covers them. Column 2 lies inside the
  // one-pixel chamfer.
  for (int32_t y = 1; y < h - 1; ++y) {
    EXPECT_EQ(at(raised, 0, y), 100);
    EXPECT_EQ(at(raised, w - 1, y), 100);
    EXPECT_EQ(at(raised, 2, y), 100);
  }
  Bytes image(size_t(w) * h * 3, 100);
  const Bytes before = image;
  // Width 0 is a success that changes nothing, not an error.
  ASSERT_TRUE(shadeBevelEdge(viewOf(image, w, h, 3), 0, 0, 255, 255, 0, 255, 90));
  EXPECT_EQ(image, before);
  // Width 2 would give visible work, so the unchanged image shows that the refusal came before any
  // shading.
  EXPECT_FALSE(shadeBevelEdge(viewOf(image, w, h, 3), 2, 0, 255, std::numeric_limits<double>::quiet_NaN(), 0, 255, 90));
  EXPECT_FALSE(shadeBevelEdge(viewOf(image, w, h, 3), 2, 0, 255, 255, 0, 255, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace mur::test
