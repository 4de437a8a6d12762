/*
 * Checks flood fill by painting or erasing from a start pixel and comparing layer pixels, often
 * the whole layer, with what the mode and tolerance should give. Colours are written as bytes and
 * compared as 16-bit channels with the byte on top. The first tests share a fixture whose layer 2
 * starts out opaque blue, and they cover tolerances, the selection, the background layer, refused
 * input and failed allocations. The last two build their own documents: one compares thread
 * counts, with wands and mask shapes run before the fills, the other runs the modes on the
 * smallest sizes.
 */
#include <string>
#include <vector>

#include "core/parallel.h"
#include "imaging/work_buffers.h"
#include "support/colour_layer_fixture.h"

namespace mur::test {
namespace {

using Fill = ColourLayer;
using Pixel = std::vector<uint16_t>;

// Alpha is 0 here because fill() passes on only red, green and blue; the mode decides what alpha a
// painted pixel gets.
constexpr RGBA kPaint = {7, 8, 9, 0};

// A byte goes into the high half of its channel with a zero low half, so 100 becomes 25600.
Pixel wide(RGBA c) { return {uint16_t(c.r << 8), uint16_t(c.g << 8), uint16_t(c.b << 8), uint16_t(c.a << 8)}; }

void fill(const char *mode, int32_t x, int32_t y, int32_t tolerance, RGBA c = kPaint) {
  MUR_IPLFloodFill(c.r, c.g, c.b, x, y, tolerance, mode);
}

// The start pixel is expected to become result in every case, the probe only when picked;
// otherwise the probe must keep its own colour and alpha.
struct EdgeCase {
  const char *mode;
  RGBA start, probe;
  int32_t tolerance;
  bool picked;
  RGBA result;  // of start and picked probe
};

// Each mode one step inside and one step outside its tolerance on layer 2.
// Painting keeps alpha without connection and makes it opaque with it;
// erased pixels load as transparent black.
const EdgeCase kEdges[] = {
    {"Paint Non-connected", {100, 100, 100, 90}, {101, 101, 101, 90}, 1, true, {7, 8, 9, 90}},
    {"Paint Non-connected", {100, 100, 100, 90}, {102, 100, 100, 90}, 1, false, {7, 8, 9, 90}},
    {"Erase Non-connected", {100, 100, 100, 90}, {101, 101, 101, 90}, 1, true, {0, 0, 0, 0}},
    {"Erase Non-connected", {100, 100, 100, 90}, {102, 100, 100, 90}, 1, false, {0, 0, 0, 0}},
    {"Paint Connected", {100, 100, 100, 90}, {101, 101, 101, 90}, 1, true, {7, 8, 9, 255}},
    {"Paint Connected", {100, 100, 100, 90}, {102, 100, 100, 90}, 1, false, {7, 8, 9, 255}},
    {"Paint Connected", {100, 100, 100, 90}, {102, 100, 100, 90}, 2, true, {7, 8, 9, 255}},
    {"Erase Connected", {100, 100, 100, 90}, {101, 101, 101, 90}, 1, true, {0, 0, 0, 0}},
    {"Erase Connected", {100, 100, 100, 90}, {102, 100, 100, 90}, 1, false, {0, 0, 0, 0}},
    {"Paint Alpha Connected", {9, 9, 9, 200}, {99, 0, 0, 201}, 1, true, {7, 8, 9, 255}},
    {"Paint Alpha Connected", {9, 9, 9, 200}, {99, 0, 0, 202}, 1, false, {7, 8, 9, 255}},
    {"Paint Alpha Non-Connected", {9, 9, 9, 200}, {99, 0, 0, 202}, 500, true, {7, 8, 9, 255}},
    {"Paint Alpha Non-Connected", {9, 9, 9, 200}, {99, 0, 0, 197}, 500, false, {7, 8, 9, 255}},
};

// The colour cases sit on either side of one limit: against (100, 100, 100), the probe (101, 101,
// 101) has squared differences summing to 3 and is picked at tolerance 1, while (102, 100, 100)
// has 4 and needs tolerance 2. The alpha modes ignore colour, so (99, 0, 0) is picked on its alpha
// alone.
TEST_F(Fill, EachModeAtItsToleranceEdges) {
  for (const EdgeCase &c : kEdges) {
    SetUp();
    // The search is case-sensitive: "Non-connected" does not match, but "Non-Connected" does, so
    // that alpha mode also gets its probe next to the start. Its result does not depend on
    // position. The truly connected modes need the neighbour, or the blue pixels between would cut
    // the probe off.
    const bool connected = std::string(c.mode).find("Connected") != std::string::npos;
    const int32_t px = connected ? 1 : 30, py = connected ? 0 : 30;
    set(0, 0, c.start);
    set(px, py, c.probe);
    // The expected image is a copy of the whole layer, so a change to any pixel besides start and
    // probe fails the case too.
    std::vector<uint16_t> want = layerCopy();
    auto put = [&](int32_t x, int32_t y, Pixel p) { std::copy(p.begin(), p.end(), want.begin() + at(x, y) * 4); };
    put(0, 0, wide(c.result));
    if (c.picked) put(px, py, wide(c.result));
    fill(c.mode, 0, 0, c.tolerance);
    EXPECT_EQ(layerCopy(), want) << c.mode << " T " << c.tolerance;
    TearDown();
  }
}

// The left side is already (7, 8, 9) when the second fill starts from white at (40, 5). Tolerance
// 0 then matches only the right side, although this mode ignores the black line as a barrier.
TEST_F(Fill, ConnectedPaintsOneSideOfALine) {
  fillLayer({255, 255, 255, 255});
  for (int32_t y = 0; y < H; ++y) set(20, y, {0, 0, 0, 255});
  fill("Paint Connected", 5, 5, 0);
  EXPECT_EQ(current(19, 47), wide({7, 8, 9, 255}));
  EXPECT_EQ(current(20, 0), wide({0, 0, 0, 255}));
  EXPECT_EQ(current(21, 0), wide({255, 255, 255, 255}));
  fill("Paint Non-connected", 40, 5, 0, {1, 1, 1, 0});
  EXPECT_EQ(current(21, 0), wide({1, 1, 1, 255}));
  EXPECT_EQ(current(63, 47), wide({1, 1, 1, 255}));
  EXPECT_EQ(current(19, 47), wide({7, 8, 9, 255}));
  EXPECT_EQ(current(20, 0), wide({0, 0, 0, 255}));
}

// On layer 1 the erase modes paint, and alpha follows the matching paint mode: the connected one
// makes pixels opaque, the other keeps the 128 at (30, 30).
TEST_F(Fill, TheBackgroundIsPaintedWhereOtherLayersAreErased) {
  ASSERT_EQ(MUR_CreateLayer(1, W, H), 1);  // opaque white
  MUR_SetLayer(1);
  set(30, 30, {0, 0, 0, 128});
  fill("Erase Connected", 0, 0, 0);
  EXPECT_EQ(current(63, 0), wide({7, 8, 9, 255}));
  EXPECT_EQ(current(30, 30), wide({0, 0, 0, 128}));
  fill("Erase Non-connected", 30, 30, 0, {4, 5, 6, 0});
  EXPECT_EQ(current(30, 30), wide({4, 5, 6, 128}));
  // The alpha connected mode stays off the background.
  const std::vector<uint16_t> before = layerCopy();
  fill("Paint Alpha Connected", 0, 0, 50000);
  EXPECT_EQ(layerCopy(), before);
}

TEST_F(Fill, StopsAtTheSelection) {
  fillLayer({255, 255, 255, 255});
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 32; x < W; ++x) maskAt(x, y) = 0;
  // A half-masked pixel is still filled, but blended: its red must end strictly between the
  // paint's 7 and the old 255.
  maskAt(10, 10) = 0x8000;
  fill("Paint Connected", 0, 0, 0);
  EXPECT_EQ(current(31, 47), wide({7, 8, 9, 255}));
  EXPECT_EQ(current(32, 0), wide({255, 255, 255, 255}));
  // Half masked: half way.
  const Pixel half = current(10, 10);
  EXPECT_GT(half[0], 7 << 8);
  EXPECT_LT(half[0], 255 << 8);
}

TEST_F(Fill, ErasedPixelsKeepTheFirstAbsentColourAsMarker) {
  // On an alpha-locked layer the erase keeps alpha and shows the marker:
  // (0, 0, 0) and (1, 0, 0) occur, so the marker is (2, 0, 0).
  MUR_SetLayerOptions(2, 1, 1, 100, "Normal");
  set(40, 40, {0, 0, 0, 255});
  set(41, 41, {1, 0, 0, 255});
  set(0, 0, {100, 100, 100, 90});
  fill("Erase Connected", 0, 0, 0);
  EXPECT_EQ(current(0, 0), wide({2, 0, 0, 90}));
  EXPECT_EQ(current(1, 0), wide({0, 0, 255, 255}));
}

// The components are clamped, not wrapped: 300 and 263 become 255, -4 becomes 0. The cases run on
// one layer without a reset, which works because each fill covers (0, 0) and (5, 5) alike, so both
// still match in the next one.
TEST_F(Fill, ColourComponentsAreHeldToBytes) {
  struct Case {
    int32_t r, g, b;
    RGBA want;
  };
  // Unheld, 300 and -4 would spill into green and blue.
  const Case cases[] = {{300, -4, 263, {255, 0, 255, 255}}, {INT32_MIN, INT32_MAX, 0, {0, 255, 0, 255}},
                        {256, 0, 0, {255, 0, 0, 255}}};
  for (const Case &c : cases) {
    MUR_IPLFloodFill(c.r, c.g, c.b, 0, 0, 50000, "Paint Non-connected");
    EXPECT_EQ(current(5, 5), wide(c.want)) << c.r << "," << c.g << "," << c.b;
  }
}

// The two pixels are each other's colour with red and blue swapped. If the start colour were read
// in the wrong order, the fill would paint (40, 40) and miss (3, 3).
TEST_F(Fill, TheStartColourKeepsItsByteOrder) {
  set(3, 3, {200, 0, 10, 255});
  set(40, 40, {10, 0, 200, 255});
  fill("Paint Non-connected", 3, 3, 0);
  EXPECT_EQ(current(3, 3), wide({7, 8, 9, 255}));
  EXPECT_EQ(current(40, 40), wide({10, 0, 200, 255}));
}

// Mode names must match exactly, including case: "Paint Alpha Non-connected" is refused here,
// while the spelling with a capital C is a working mode. Unknown names, null and start points
// outside the layer set no error text.
TEST_F(Fill, WhatDoesNothing) {
  const std::vector<uint16_t> before = layerCopy();
  struct Case {
    int32_t x, y;
    const char *mode;
  };
  const Case cases[] = {{-1, 0, "Paint Connected"},      {0, -1, "Paint Connected"},
                        {W, 0, "Paint Non-connected"},    {0, H, "Erase Connected"},
                        {INT32_MIN, INT32_MAX, "Paint Connected"},
                        {0, 0, "Paint Alpha Non-connected"}, {0, 0, "paint connected"},
                        {0, 0, ""},                        {0, 0, nullptr}};
  for (const Case &c : cases) {
    fill(c.mode, c.x, c.y, 50000);
    EXPECT_EQ(layerCopy(), before) << c.x << "," << c.y << " " << (c.mode ? c.mode : "null");
  }
  // With no current layer, and then with no image, there is nothing left to compare; the calls
  // only have to return and leave the error text empty.
  engine().layers.current = nullptr;
  fill("Paint Connected", 0, 0, 50000);
  MUR_DeleteImage();
  fill("Paint Connected", 0, 0, 50000);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

// The fill releases even a source buffer allocated by the caller, so a caller who needs it
// afterwards has to allocate it again.
TEST_F(Fill, TheSourceBufferIsFreedAfterwards) {
  MUR_IPLAllocSrcBuffer32();
  fill("Paint Connected", 0, 0, 0);
  EXPECT_EQ(workBuffer(WorkBuffer::Source32), nullptr);
  EXPECT_EQ(current(0, 0), wide({7, 8, 9, 255}));
}

TEST_F(Fill, AFailedAllocationSetsTheTextAndLeavesTheLayer) {
  const std::vector<uint16_t> before = layerCopy();
  // n picks which allocation of the fill fails. The layer has to survive each of them, so nothing
  // may be written to it before the last one has succeeded. Adding or reordering allocations
  // shifts what each n hits.
  for (long n : {1L, 2L, 3L, 4L}) {  // work buffer, colour set, search flags, seed stack
    alloc_seam::failAllocation(n);
    fill("Paint Connected", 0, 0, 0);
    // Disarmed before the checks, because layerCopy() builds a vector of its own.
    alloc_seam::failAllocation(0);
    EXPECT_STREQ(MUR_GetLastError(), "IPLFloodFill Excpt") << n;
    EXPECT_EQ(layerCopy(), before) << n;
    MUR_SetLastError("");
  }
  alloc_seam::failAllocation(2);  // the grey image of alpha
  MUR_IPLFloodFill(1, 2, 3, 0, 0, 0, "Paint Alpha Connected");
  alloc_seam::failAllocation(0);
  EXPECT_STREQ(MUR_GetLastError(), "IPLFloodFill Excpt");
  EXPECT_EQ(layerCopy(), before);
}

// A document too large for one thread's share, filled, searched and masked
// on one thread and on several.
TEST(FillThreads, SameBytesForAnyThreadCount) {
  constexpr int32_t kW = 512, kH = 384;
  std::vector<uint8_t> picture(size_t(kW) * kH * 4);
  // A fixed scramble of the index gives a noisy picture that is the same in each run; with a
  // 64-bit size_t it starts 0, 4, 9, 14.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t((i * 2654435761u) >> 29);
  std::vector<std::vector<uint16_t>> results;
  for (int32_t threads : {1, 3, 0}) {
    // The reset keeps the previous round's mask and layer out of this one, and the thread count is
    // set after it.
    resetEngine();
    MUR_SetThreadCount(threads);
    MUR_CreateImage(nullptr, kW, kH, 32, 0);
    MUR_CreateLayer(2, kW, kH);
    MUR_SetLayer(2);
    MUR_LoadRGBA32Layer(picture.data(), kW * 4, 2, 0, 0, kW, kH, 0);
    // Each step works on what the one before left in the mask or layer, so a difference between
    // thread counts in an early step can carry through to the bytes compared at the end.
    MUR_IPLMaskEllipse(-40, 30, 300, 500, 60);
    MUR_IPLMaskRectangle(400, -5, 600, 100, 30);
    MUR_IPLMaskWand(3, 3, 4000, 80, "Color Range");
    MUR_IPLMaskWand(100, 100, 20000, 70, "Non-connected");
    MUR_IPLFloodFill(9, 99, 199, 200, 200, 30000, "Paint Connected");
    MUR_IPLFloodFill(1, 2, 3, 10, 300, 10000, "Erase Non-connected");
    const uint16_t *layer = engine().layers.slots[2].px();
    std::vector<uint16_t> out(layer, layer + size_t(kW) * kH * 4);
    // The mask follows the layer in one vector: four values a pixel and then one, 983040 in all
    // for 512 x 384.
    out.insert(out.end(), engine().mask.plane.data(), engine().mask.plane.data() + size_t(kW) * kH);
    results.push_back(std::move(out));
  }
  MUR_SetThreadCount(0);
  resetEngine();
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}

}  // namespace
}  // namespace mur::test

namespace mur::test {
namespace {

// The smallest documents: every mode and shape runs and stays in bounds.
TEST(FillTinyDocuments, EveryModeOnOneAndNoPixels) {
  const char *fills[] = {"Paint Non-connected", "Erase Non-connected", "Paint Connected", "Erase Connected",
                         "Paint Alpha Connected", "Paint Alpha Non-Connected"};
  const char *wands[] = {"Non-connected", "Color Range", "Luminance Range", "Hue Range", "HSL Range",
                         "Connected", "Alpha Connected", "Alpha Non-connected"};
  struct Size {
    int32_t w, h;
  };
  for (Size s : {Size{1, 1}, Size{1, 3}, Size{3, 1}, Size{0, 0}}) {
    resetEngine();
    MUR_CreateImage(nullptr, s.w, s.h, 8, 0);
    // The size is read back from the engine because it need not be the one asked for, as with 0 x
    // 0. The layer is made to that size, and the checks on element 0 are skipped when there are no
    // pixels or the width differs.
    const bool pixels = engine().doc.width > 0 && engine().doc.height > 0;
    MUR_CreateLayer(2, engine().doc.width, engine().doc.height);
    MUR_SetLayer(2);
    // The fills come before the wands, since the mask steps leave 0 at the first pixel, a value
    // that keeps a fill out. The list also has to end with a paint mode: the erase modes before it
    // leave alpha 0, and the last check expects 0xFF00.
    for (const char *m : fills) MUR_IPLFloodFill(1, 2, 3, 0, 0, 50000, m);
    for (const char *m : wands) MUR_IPLMaskWand(0, 0, 50000, 100, m);
    MUR_IPLMaskEllipse(-3, -3, 3, 3, 100);
    MUR_IPLMaskRectangle(0, 0, 0, 0, 100);
    EXPECT_STREQ(MUR_GetLastError(), "") << s.w << "x" << s.h;
    if (pixels && engine().doc.width == s.w) {
      EXPECT_EQ(engine().mask.plane[0], 0) << s.w << "x" << s.h;
      EXPECT_EQ(engine().layers.slots[2].px()[3], 0xFF00) << s.w << "x" << s.h;  // painted last, opaque
    }
  }
  resetEngine();
}

}  // namespace
}  // namespace mur::test
