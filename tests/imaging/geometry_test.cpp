// Work buffers and whole-document geometry through the exports.
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class Geometry : public FreshEngine {
 protected:
  static constexpr int32_t kW = 20, kH = 10;
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, kW, kH, 8, 0);
    ASSERT_EQ(MUR_CreateLayer(1, kW, kH), 1);  // white
    ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
    MUR_SetLayerOptions(1, 1, 0, 100, "Normal");
    MUR_SetLayerOptions(2, 1, 1, 100, "Normal");  // alpha-locked
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) set(2, x, y, uint8_t(x), uint8_t(y), 7, uint8_t(100 + x));
    MUR_SetLayer(2);
  }
  static void set(int32_t slot, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    LayerSlot &s = engine().layers.slots[slot];
    uint16_t *p = s.px() + (size_t(y) * s.width + x) * 4;
    p[0] = uint16_t(r << 8), p[1] = uint16_t(g << 8), p[2] = uint16_t(b << 8), p[3] = uint16_t(a << 8);
  }
  static std::vector<int> at(int32_t slot, int32_t x, int32_t y) {
    const LayerSlot &s = engine().layers.slots[slot];
    const uint16_t *p = s.px() + (size_t(y) * s.width + x) * 4;
    return {p[0] >> 8, p[1] >> 8, p[2] >> 8, p[3] >> 8};
  }
  static std::pair<int32_t, int32_t> size(int32_t slot) {
    return {engine().layers.slots[slot].width, engine().layers.slots[slot].height};
  }
};

TEST_F(Geometry, WorkBuffersAreFreshCopiesOfTheCurrentLayer) {
  MUR_IPLAllocSrcBuffer32();
  const uint8_t *first = engine().work.source32.data();
  ASSERT_TRUE(first);
  EXPECT_EQ(first[(3 * kW + 5) * 4 + 0], 5);
  set(2, 5, 3, 99, 0, 0, 255);
  MUR_IPLUpdateSrcBuffer32();
  EXPECT_EQ(engine().work.source32[(3 * kW + 5) * 4], 99);
  MUR_IPLAllocSrcBuffer24();
  EXPECT_EQ(engine().work.source24[(3 * kW + 5) * 3], 99);
  MUR_IPLAllocDstBuffer32();
  EXPECT_EQ(engine().work.dest32[17], 0);  // zeroed, never old memory
  std::vector<uint8_t> img(size_t(kW) * kH * 4, 42);
  MUR_IPLSetDstBuffer32(img.data());
  EXPECT_EQ(engine().work.dest32[17], 42);
  engine().mask.plane.fill(0);
  MUR_ApplyMaskToAlpha_IPLSrcRGBA();
  EXPECT_EQ(engine().work.source32[3], 0);
  for (auto f : {MUR_IPLFreeSrcBuffer32, MUR_IPLFreeDstBuffer32, MUR_IPLFreeSrcBuffer24, MUR_IPLFreeDstBuffer24}) f();
  EXPECT_FALSE(engine().work.source32);
  MUR_IPLSetSrcBuffer32(img.data());  // absent: nothing
  MUR_IPLAllocDstBuffer24();
  MUR_NewSize(nullptr, kW, kH, 8, 0);
  EXPECT_FALSE(engine().work.dest24);  // a re-size frees them
}

TEST_F(Geometry, FlipsRotationsAndCrops) {
  MUR_IPLFlipHorizontal();
  EXPECT_EQ(at(2, 0, 0), (std::vector<int>{19, 0, 7, 119}));
  EXPECT_EQ(engine().layers.slots[2].alphaLocked, 1);  // the lock is kept, the alpha written
  MUR_IPLFlipHorizontal();
  MUR_IPLFlipVertical();
  EXPECT_EQ(at(2, 3, 0), (std::vector<int>{3, 9, 7, 103}));
  MUR_IPLFlipVertical();
  MUR_IPLRotateLeft();
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{kH, kW}));
  EXPECT_EQ(size(1), (std::pair<int32_t, int32_t>{kH, kW}));
  EXPECT_EQ(at(2, 0, kW - 1), (std::vector<int>{0, 0, 7, 100}));  // the top-left corner goes to the bottom left
  // A second operation before the re-size meets layers of another size: passed over.
  MUR_IPLRotateLeft();
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{kH, kW}));
  MUR_NewSize(nullptr, kH, kW, 8, 0);
  MUR_IPLRotateRight();
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{kW, kH}));
  EXPECT_EQ(at(2, 0, 0), (std::vector<int>{0, 0, 7, 100}));
  MUR_NewSize(nullptr, kW, kH, 8, 0);
  MUR_IPLCrop(15, 8, 5, 2);  // put in order: (5, 2)-(15, 8)
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{10, 6}));
  EXPECT_EQ(at(2, 0, 0), (std::vector<int>{5, 2, 7, 105}));
  MUR_NewSize(nullptr, 10, 6, 8, 0);
  MUR_IPLCrop(20, 20, 30, 30);  // outside: nothing
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{10, 6}));
}

TEST_F(Geometry, CanvasAnchors) {
  struct Case {
    const char *anchor;
    int32_t w, h, dx, dy;
  };
  for (const Case c : {Case{"MC", 30, 20, 5, 5}, Case{"BR", 30, 20, 10, 10}, Case{"xx", 30, 20, 0, 0},
                       Case{"MC", 15, 10, -2, 0}}) {
    SetUp();
    MUR_IPLResizePage(c.w, c.h, c.anchor);
    ASSERT_EQ(size(2), (std::pair<int32_t, int32_t>{c.w, c.h})) << c.anchor;
    const int32_t sx = 3, sy = 4, x = sx + c.dx, y = sy + c.dy;
    EXPECT_EQ(at(2, x, y), (std::vector<int>{sx, sy, 7, 100 + sx})) << c.anchor;
    if (c.w > kW) {
      EXPECT_EQ(at(1, c.w - 1 - (c.anchor[1] == 'R' ? kW : 0), 0)[3], 255) << c.anchor;  // white border below
      const int32_t bx = c.dx > 0 ? 0 : c.w - 1;
      EXPECT_EQ(at(2, bx, c.h - 1 - (c.dy > 0 ? c.h - 1 : 0))[3], 0) << c.anchor;  // transparent border above
    }
  }
  MUR_IPLResizePage(0, 10, "TL");  // sizes outside 1-10000: nothing
  MUR_IPLResizePage(20000, 10, "TL");
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{15, 10}));
}

TEST_F(Geometry, ResizeByEveryFilterName) {
  const char *names[] = {"Area Average", "Nearest Neighbor", "Bilinear", "Bicubic", "Box", "Triangle",
                         "Hamming", "Gaussian", "Bell", "B-Spline", "Cubic 1", "Cubic 2", "Lanczos3",
                         "Mitchell", "Sinc", "Hermite", "Hanning", "Catrom"};
  for (const char *name : names) {
    for (auto [w, h] : {std::pair{40, 20}, std::pair{7, 3}}) {
      SetUp();
      // A flat layer stays flat through every (normalised) filter.
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) set(2, x, y, 90, 150, 30, 200);
      MUR_IPLResize(w, h, name);
      ASSERT_EQ(size(2), (std::pair<int32_t, int32_t>{w, h})) << name;
      ASSERT_EQ(size(1), (std::pair<int32_t, int32_t>{w, h})) << name;
      EXPECT_EQ(at(2, w / 2, h / 2), (std::vector<int>{90, 150, 30, 200})) << name << " " << w;
      EXPECT_EQ(at(2, 0, 0), (std::vector<int>{90, 150, 30, 200})) << name << " " << w;
      EXPECT_EQ(at(1, w - 1, h - 1)[0], 255) << name;
    }
  }
  // Nearest neighbour doubling repeats each pixel; names are exact.
  SetUp();
  MUR_IPLResize(kW * 2, kH * 2, "Nearest Neighbor");
  EXPECT_EQ(at(2, 7, 5), (std::vector<int>{3, 2, 7, 103}));
  SetUp();
  for (const char *other : {"bicubic", "Lanczos", "", "Bicubic "}) MUR_IPLResize(30, 30, other);
  MUR_IPLResize(30, 30, nullptr);
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{kW, kH}));
  // A gradient stays within its range and in order under a sharp kernel.
  MUR_IPLResize(kW * 3, kH, "Lanczos3");
  EXPECT_LE(at(2, 0, 0)[0], at(2, kW * 3 - 1, 0)[0]);
}

TEST_F(Geometry, SeamCarvingChangesTheWidthOfEveryLayer) {
  MUR_IPLSeamCarvingRGBA(15, kH, 0);
  ASSERT_EQ(size(1), (std::pair<int32_t, int32_t>{15, kH}));
  ASSERT_EQ(size(2), (std::pair<int32_t, int32_t>{15, kH}));
  EXPECT_EQ(at(1, 14, kH - 1), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(at(2, 0, 4)[1], 4);  // rows stay rows
  std::vector<std::vector<int>> carved;
  for (int32_t y = 0; y < kH; ++y) carved.push_back(at(2, 7, y));
  // Another height keeps the carved rows that fit; added rows are those of a fresh layer.
  for (int32_t h : {6, 13}) {
    SetUp();
    MUR_IPLSeamCarvingRGBA(15, h, 0);
    ASSERT_EQ(size(2), (std::pair<int32_t, int32_t>{15, h}));
    for (int32_t y = 0; y < std::min(h, kH); ++y) EXPECT_EQ(at(2, 7, y), carved[size_t(y)]) << h;
    if (h > kH) {
      EXPECT_EQ(at(1, 3, h - 1)[3], 255);
      EXPECT_EQ(at(2, 3, h - 1)[3], 0);
    }
  }
  SetUp();
  MUR_IPLSeamCarvingRGBA(0, kH, 0);  // sizes outside 1-10000: nothing
  MUR_IPLSeamCarvingRGBA(10001, kH, 0);
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{kW, kH}));
  MUR_IPLSeamCarvingRGBA(kW + 7, kH, 0);
  EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{kW + 7, kH}));
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(Geometry, TheEnabledMaskProtectsSeams) {
  // Layer 2 is a ramp in red (every seam the same cost); the mask covers
  // the left half, so those columns survive the carve.
  engine().mask.enabled = true;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) engine().mask.plane[size_t(y) * kW + size_t(x)] = x < 10 ? 0 : 0xFFFF;
  MUR_IPLSeamCarvingRGBA(kW - 5, kH, 0);
  for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(at(2, x, 2)[0], x);
}

TEST_F(Geometry, PanMovesTheSourceIntoTheLayer) {
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  MUR_IPLPan(10, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(engine().work.dest32[3], 0);                      // a transparent strip at the left
  EXPECT_EQ(engine().work.dest32[(10) * 4 + 0], 0);           // source column 0 at column 10
  EXPECT_EQ(engine().work.dest32[(3 * kW + 12) * 4 + 0], 2);  // source column 2 at column 12
  MUR_IPLPan(-1, 0, 2, 0, 0, 0, 0, 0);                        // wrapped round
  EXPECT_EQ(engine().work.dest32[(kW - 1) * 4 + 0], 0);
  MUR_IPLPan(5, 0, 1, 9, 8, 7, 255, 0);                       // filled with the colour
  EXPECT_EQ(engine().work.dest32[0], 9);
  MUR_IPLFreeDstBuffer32();
  MUR_IPLPan(5, 0, 1, 9, 8, 7, 255, 0);  // a buffer is missing: nothing
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(Geometry, AFailedAllocationKeepsTheLayer) {
  alloc_seam::failAllocation(3);  // copy, result, then the first layer's new pixels
  MUR_IPLRotateRight();
  EXPECT_STREQ(MUR_GetLastError(), "IPLRotateRight Excpt");
  EXPECT_EQ(size(1), (std::pair<int32_t, int32_t>{kW, kH}));
  EXPECT_EQ(at(1, 0, 0)[3], 255);
}

}  // namespace
}  // namespace mur::test
