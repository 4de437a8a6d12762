#include "mask/fill_scales.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/alloc.h"
#include "mask/marker_colour.h"

namespace mur {
namespace {

TEST(FillScales, ToleranceToColourDistance) {
  struct Case {
    int32_t tolerance, distance;
  };
  // trunc(T x 0.00002 x 195075), held to 0-195075: the largest tolerances
  // would overflow 32 bits in integer arithmetic.
  const Case cases[] = {{0, 0},           {1, 3},          {2, 7},          {25000, 97537},
                        {49999, 195071},  {50000, 195075}, {50001, 195075}, {INT32_MAX, 195075},
                        {-1, 0},          {INT32_MIN, 0}};
  for (const Case &c : cases) EXPECT_EQ(colourDistanceForTolerance(c.tolerance), c.distance) << c.tolerance;
}

TEST(FillScales, PercentageAndStrength) {
  EXPECT_EQ(percentForTolerance(5000), 10);
  EXPECT_EQ(percentForTolerance(999), 1);
  EXPECT_EQ(percentForTolerance(-999), -1);
  struct Case {
    int32_t percent, strength;
  };
  // trunc(P x 2.559); outside 0-100 the percentage is held to it.
  const Case cases[] = {{0, 0}, {1, 2}, {50, 127}, {99, 253}, {100, 255}, {101, 255}, {INT32_MAX, 255},
                        {-1, 0}, {INT32_MIN, 0}};
  for (const Case &c : cases) EXPECT_EQ(strengthForPercent(c.percent), c.strength) << c.percent;
  EXPECT_NEAR(fractionForTolerance(5000) * 180.0, 18.0, 1e-12);
}

TEST(FillScales, ComponentsAndTheReportedColour) {
  EXPECT_EQ(componentByte(300), 255u);
  EXPECT_EQ(componentByte(-5), 0u);
  EXPECT_EQ(componentByte(77), 77u);
  // MUR_GetColorAt's (A, R, G, B) becomes red in the low byte, alpha dropped.
  EXPECT_EQ(packedFromColorAt(int32_t(0xFF102030u)), 0x302010u);
}

// A packed RGBA32 image from a list of colours r + 256 g + 65536 b.
std::vector<uint8_t> imageOf(const std::vector<uint32_t> &colours, uint8_t alpha = 255) {
  std::vector<uint8_t> px;
  for (uint32_t c : colours) px.insert(px.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), alpha});
  return px;
}

TEST(MarkerColour, FirstAbsentColourInOrder) {
  struct Case {
    std::vector<uint32_t> colours;
    uint32_t marker;
  };
  std::vector<uint32_t> allReds, redsAndGreenOne;
  for (uint32_t r = 0; r < 256; ++r) allReds.push_back(r), redsAndGreenOne.push_back(r), redsAndGreenOne.push_back(r | 0x100);
  redsAndGreenOne.erase(redsAndGreenOne.begin() + 2 * 7 + 1);  // (7, 1, 0) is missing
  const Case cases[] = {{{0xFFFFFF, 0x123456}, 0},
                        {{0, 1, 2, 4}, 3},
                        {allReds, 0x100},
                        {redsAndGreenOne, 0x107},
                        {{0x010000, 0}, 1}};
  for (const Case &c : cases) {
    const std::vector<uint8_t> px = imageOf(c.colours);
    EXPECT_EQ(findMarkerColour(px.data(), c.colours.size()), c.marker);
  }
  // Alpha takes no part.
  const std::vector<uint8_t> transparent = imageOf({0, 1}, 0);
  EXPECT_EQ(findMarkerColour(transparent.data(), 2), 2u);
}

TEST(MarkerColour, NoneWhenEveryColourOccurs) {
  std::vector<uint32_t> every(size_t(1) << 24);
  for (uint32_t c = 0; c < every.size(); ++c) every[c] = c ^ 0x5A5A5A;  // any order
  std::vector<uint8_t> px = imageOf(every);
  EXPECT_EQ(findMarkerColour(px.data(), every.size()), std::nullopt);
  px[4 * 1000 + 1] ^= 1;  // another colour now occurs twice, so this one is missing
  EXPECT_EQ(findMarkerColour(px.data(), every.size()), every[1000]);
}

TEST(MarkerColour, TheSetFromTheEngineHeap) {
  const std::vector<uint8_t> px = imageOf({0});
  alloc_seam::failAllocation(1);
  EXPECT_THROW(findMarkerColour(px.data(), 1), std::bad_alloc);
  alloc_seam::failAllocation(0);
}

}  // namespace
}  // namespace mur
