#include <string>
#include <vector>

#include "imaging/work_buffers.h"
#include "support/colour_layer_fixture.h"

namespace mur::test {
namespace {

// The background is far from every start colour, alpha included.
class Wand : public ColourLayer {
 protected:
  RGBA background() const override { return {0, 0, 255, 0}; }
};

struct EdgeCase {
  const char *mode;
  RGBA start, probe;
  int32_t tolerance;
  bool picked;
};

// Each mode one step inside and one step outside its tolerance. The start
// is (0, 0); the probe touches it for the connected modes and lies apart
// for the others.
const EdgeCase kEdges[] = {
    // Colour distance trunc(T x 0.00002 x 195075): T 1 gives 3, T 2 gives 7.
    {"Connected", {100, 100, 100, 200}, {101, 101, 101, 9}, 1, true},
    {"Connected", {100, 100, 100, 200}, {102, 100, 100, 9}, 1, false},
    {"Connected", {100, 100, 100, 200}, {102, 100, 100, 9}, 2, true},
    {"Connected", {100, 100, 100, 200}, {101, 100, 100, 9}, 0, false},
    {"Non-connected", {100, 100, 100, 200}, {101, 101, 101, 9}, 1, true},
    {"Non-connected", {100, 100, 100, 200}, {102, 100, 100, 9}, 1, false},
    {"Non-connected", {100, 100, 100, 200}, {100, 100, 100, 0}, 0, true},
    // Range modes: percent T / 500, byte limit trunc(percent x 2.56).
    {"Color Range", {100, 100, 100, 200}, {102, 98, 100, 200}, 500, true},
    {"Color Range", {100, 100, 100, 200}, {103, 100, 100, 200}, 500, false},
    {"Color Range", {100, 100, 100, 200}, {101, 100, 100, 200}, 499, false},
    {"Luminance Range", {100, 100, 100, 200}, {106, 100, 100, 200}, 500, true},   // mean 102
    {"Luminance Range", {100, 100, 100, 200}, {109, 100, 100, 200}, 500, false},  // mean 103
    // Hue: D = trunc(percent x 1.8) degrees; (255, g, 0) has hue 60 g / 255.
    {"Hue Range", {255, 0, 0, 200}, {255, 8, 0, 200}, 500, true},   // 1.88
    {"Hue Range", {255, 0, 0, 200}, {255, 9, 0, 200}, 500, false},  // 2.12
    // HSL: T 5000 gives 18 degrees and 0.1; hue differences truncate.
    {"HSL Range", {255, 0, 0, 200}, {255, 80, 0, 200}, 5000, true},   // 18.8
    {"HSL Range", {255, 0, 0, 200}, {255, 81, 0, 200}, 5000, false},  // 19.1
    // Alpha connected compares a grey image of alpha: 3 d^2 against the
    // distance, 3 at T 1 and 15 at T 4.
    {"Alpha Connected", {9, 9, 9, 200}, {99, 0, 0, 201}, 1, true},
    {"Alpha Connected", {9, 9, 9, 200}, {99, 0, 0, 202}, 1, false},
    {"Alpha Connected", {9, 9, 9, 200}, {99, 0, 0, 198}, 4, true},
    {"Alpha Connected", {9, 9, 9, 200}, {99, 0, 0, 203}, 4, false},
    {"Alpha Non-connected", {9, 9, 9, 200}, {99, 0, 0, 202}, 500, true},
    {"Alpha Non-connected", {9, 9, 9, 200}, {99, 0, 0, 197}, 500, false},
};

TEST_F(Wand, EachModeAtItsToleranceEdges) {
  for (const EdgeCase &c : kEdges) {
    SetUp();
    const bool connected = std::string(c.mode).find("Connected") != std::string::npos;
    const int32_t px = connected ? 1 : 30, py = connected ? 0 : 30;
    set(0, 0, c.start);
    set(px, py, c.probe);
    MUR_IPLMaskWand(0, 0, c.tolerance, 100, c.mode);
    const Indices want = c.picked ? Indices{at(0, 0), at(px, py)} : Indices{at(0, 0)};
    EXPECT_EQ(selected(), want) << c.mode << " T " << c.tolerance;
    EXPECT_EQ(maskAt(0, 0), 0) << c.mode;
    TearDown();
  }
}

TEST_F(Wand, ConnectedStopsAtALineAndNonConnectedDoesNot) {
  // A white layer with a black column at x = 20.
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) set(x, y, x == 20 ? RGBA{0, 0, 0, 255} : RGBA{255, 255, 255, 255});
  MUR_IPLMaskWand(5, 5, 0, 100, "Connected");
  EXPECT_EQ(selected().size(), size_t(20) * H);
  EXPECT_EQ(maskAt(19, 47), 0);
  EXPECT_EQ(maskAt(21, 0), 0xFFFF);
  MUR_IPLMaskWand(5, 5, 0, 100, "Non-connected");
  EXPECT_EQ(selected().size(), size_t(63) * H);
  EXPECT_EQ(maskAt(20, 0), 0xFFFF);
}

TEST_F(Wand, StrengthAndAddingToTheMask) {
  set(0, 0, {50, 50, 50, 255});
  set(9, 9, {60, 60, 60, 255});
  struct Case {
    int32_t percent;
    uint16_t value;
  };
  // trunc(P x 2.559) as a masking strength; above 100 it stays at 255.
  const Case cases[] = {{100, 0}, {50, 0x8000}, {0, 0xFF00}, {150, 0}, {INT32_MAX, 0}, {-20, 0xFF00}};
  for (const Case &c : cases) {
    MUR_IPLMaskWand(0, 0, 0, c.percent, "Connected");
    EXPECT_EQ(maskAt(0, 0), c.value) << c.percent;
  }
  // A second start point adds its selection; the first stays.
  MUR_IPLMaskWand(9, 9, 0, 50, "Non-connected");
  EXPECT_EQ(maskAt(0, 0), 0xFF00);
  EXPECT_EQ(maskAt(9, 9), 0x8000);
  EXPECT_EQ(selected(), (Indices{at(0, 0), at(9, 9)}));
}

TEST_F(Wand, TheStartColourKeepsItsByteOrder) {
  // Red and blue exchanged would pick the other pixels.
  for (const char *mode : {"Color Range", "Non-connected", "Hue Range", "HSL Range"}) {
    SetUp();
    set(3, 3, {200, 0, 10, 255});
    set(40, 40, {10, 0, 200, 255});
    set(41, 40, {10, 0, 201, 255});
    MUR_IPLMaskWand(3, 3, 0, 100, mode);
    EXPECT_EQ(selected(), (Indices{at(3, 3)})) << mode;
    TearDown();
  }
}

TEST_F(Wand, AlphaConnectedOnlyAboveTheBackground) {
  ASSERT_EQ(MUR_CreateLayer(1, W, H), 1);
  MUR_SetLayer(1);
  MUR_IPLMaskWand(0, 0, 50000, 100, "Alpha Connected");
  EXPECT_TRUE(selected().empty());
  MUR_IPLMaskWand(0, 0, 0, 100, "Alpha Non-connected");  // this one works on any layer
  EXPECT_EQ(selected().size(), size_t(W) * H);
}

TEST_F(Wand, WhatDoesNothing) {
  set(0, 0, {1, 2, 3, 4});
  struct Case {
    int32_t x, y;
    const char *mode;
  };
  const Case cases[] = {{-1, 0, "Connected"},        {0, -1, "Connected"},          {W, 0, "Connected"},
                        {0, H, "Non-connected"},     {INT32_MIN, 0, "Color Range"}, {0, INT32_MAX, "HSL Range"},
                        {0, 0, "connected"},         {0, 0, "Connected "},          {0, 0, ""},
                        {0, 0, nullptr},             {0, 0, "Alpha Non-Connected"}};
  for (const Case &c : cases) {
    MUR_IPLMaskWand(c.x, c.y, 50000, 100, c.mode);
    EXPECT_TRUE(selected().empty()) << c.x << "," << c.y << " " << (c.mode ? c.mode : "null");
  }
  EXPECT_STREQ(MUR_GetLastError(), "");
  // Hostile tolerances pick what their clamped distance allows.
  MUR_IPLMaskWand(0, 0, INT32_MIN, 100, "Connected");
  EXPECT_EQ(selected(), (Indices{0}));
  MUR_IPLMaskWand(0, 0, INT32_MAX, 100, "Connected");
  EXPECT_EQ(selected().size(), size_t(W) * H);
}

TEST_F(Wand, NoCurrentLayerOrNoDocumentDoesNothing) {
  engine().layers.current = nullptr;
  MUR_IPLMaskWand(0, 0, 50000, 100, "Non-connected");
  EXPECT_TRUE(selected().empty());
  MUR_DeleteImage();
  MUR_IPLMaskWand(0, 0, 50000, 100, "Non-connected");
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(Wand, TheSourceBufferIsFreshAndFreedAfterwards) {
  MUR_IPLAllocSrcBuffer32();
  set(0, 0, {1, 2, 3, 255});  // after the allocation: the wand must see it
  MUR_IPLMaskWand(0, 0, 0, 100, "Non-connected");
  EXPECT_EQ(selected(), (Indices{0}));
  EXPECT_EQ(workBuffer(WorkBuffer::Source32), nullptr);
}

TEST_F(Wand, AFailedAllocationSetsTheTextAndLeavesTheMask) {
  for (long n : {1L, 2L, 3L, 4L}) {  // work buffer, colour set, search flags, seed stack
    alloc_seam::failAllocation(n);
    MUR_IPLMaskWand(0, 0, 50000, 100, "Connected");
    alloc_seam::failAllocation(0);
    EXPECT_STREQ(MUR_GetLastError(), "IPLMaskWand Excpt") << n;
    EXPECT_TRUE(selected().empty()) << n;
    MUR_SetLastError("");
  }
}

}  // namespace
}  // namespace mur::test
