// Gradient fills: stops, positions past the ends, and degenerate axes.
#include <gtest/gtest.h>

#include <vector>

#include "outside/gradient.h"

namespace mur {
namespace {

struct Image {
  int32_t w, h;
  std::vector<uint8_t> px;
  // The 0xAB fill marks pixels that were not painted. The last check of the file looks for it
  // after the refused calls.
  Image(int32_t w_, int32_t h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_) * 4, 0xAB) {}
  ImageView view() { return packedView(px.data(), w, h, 4); }
  std::vector<int> at(int32_t x, int32_t y) const {
    const uint8_t *p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// The far stop is (200, 100, 50) with alpha 0, so the four channels run at different rates and
// alpha falls while the colours rise.
const GradientStop kBlackToWhite[] = {{{0, 0, 0, 255}, 0}, {{200, 100, 50, 0}, 100}};

TEST(Gradient, LinearRunsAlongTheAxisAndHoldsTheEnds) {
  Image img(11, 3);
  ASSERT_TRUE(gradientLinear(img.view(), 0, 0, 10, 0, kBlackToWhite, 2));
  EXPECT_EQ(img.at(0, 2), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(img.at(5, 1), (std::vector<int>{100, 50, 25, 128}));  // 127.5 rounds up
  EXPECT_EQ(img.at(10, 0), (std::vector<int>{200, 100, 50, 0}));
  // Reversed axis, and positions beyond either end.
  ASSERT_TRUE(gradientLinear(img.view(), 7, 0, 3, 0, kBlackToWhite, 2));
  EXPECT_EQ(img.at(10, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(img.at(0, 0), (std::vector<int>{200, 100, 50, 0}));
  EXPECT_EQ(img.at(5, 0), (std::vector<int>{100, 50, 25, 128}));
}

TEST(Gradient, FourStopsReachTheLastAt99) {
  const GradientStop stops[] = {{{10, 0, 0, 0}, 0}, {{20, 0, 0, 0}, 33}, {{30, 0, 0, 0}, 66}, {{40, 0, 0, 0}, 99}};
  Image img(101, 1);
  // An axis 100 pixels long makes the column number equal to the stop position in percent.
  ASSERT_TRUE(gradientLinear(img.view(), 0, 0, 100, 0, stops, 4));
  EXPECT_EQ(img.at(33, 0)[0], 20);
  EXPECT_EQ(img.at(99, 0)[0], 40);
  EXPECT_EQ(img.at(100, 0)[0], 40);
  // The value is 20 + 10 * 17 / 33 = 25.15, which rounds to 25.
  EXPECT_EQ(img.at(50, 0)[0], 25);  // halfway from 33 to 66 (24.85... rounded)
}

TEST(Gradient, RadialByDistanceAndDegenerateShapes) {
  Image img(9, 9);
  // With radius 4, column 6 is 2 from the centre and so halfway. The corner is about 5.7 away and
  // holds the last stop.
  ASSERT_TRUE(gradientRadial(img.view(), 4, 4, 4, kBlackToWhite, 2));
  EXPECT_EQ(img.at(4, 4)[0], 0);
  EXPECT_EQ(img.at(8, 4)[0], 200);
  EXPECT_EQ(img.at(6, 4)[0], 100);
  EXPECT_EQ(img.at(0, 0)[0], 200);  // past the radius
  for (bool radial : {false, true}) {  // a zero-length axis or radius: the first stop
    Image flat(4, 4);
    ASSERT_TRUE(radial ? gradientRadial(flat.view(), 1, 1, 0, kBlackToWhite, 2)
                       : gradientLinear(flat.view(), 2, 2, 2, 2, kBlackToWhite, 2));
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(flat.at(i % 4, i / 4), (std::vector<int>{0, 0, 0, 255}));
  }
  Image untouched(2, 2);
  EXPECT_FALSE(gradientLinear(untouched.view(), 0, 0, 1, 1, kBlackToWhite, 0));
  // The array has only two stops, so a count of 5 has to be refused before the stops are read.
  EXPECT_FALSE(gradientLinear(untouched.view(), 0, 0, 1, 1, kBlackToWhite, 5));
  EXPECT_FALSE(gradientLinear(packedView(untouched.px.data(), 2, 2, 3), 0, 0, 1, 1, kBlackToWhite, 2));
  EXPECT_EQ(untouched.at(1, 1)[0], 0xAB);
}

}  // namespace
}  // namespace mur
