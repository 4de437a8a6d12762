// The effects menu's distortions: every name runs within the selection and
// changes the picture; flips, offsets and the neutral settings are exact;
// degenerate quadrilaterals, empty layers and wild amounts are safe.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

struct Call {
  const char *name;
  std::array<int32_t, 6> amounts = {500, 500, 500, 500, 500, 500};
  int32_t option = 0;
  std::array<int32_t, 6> switches = {};
};

class Distort : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    paint([](int32_t x, int32_t y) {
      return std::array<uint8_t, 4>{uint8_t((x * 5 + y * 3) % 256), uint8_t((x * y) % 256),
                                    uint8_t(((x / 8 + y / 8) % 2) * 200 + 20), 255};
    });
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
  }
  // 8-bit values stored as 16-bit ones that come back from the work buffers
  // unchanged.
  template <class Colour>
  void paint(Colour &&colour) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const auto c = colour(x, y);
        setPx(2, x, y, uint16_t(c[0] << 8), uint16_t(c[1] << 8), uint16_t(c[2] << 8), uint16_t(c[3] << 8));
      }
  }
  int32_t run(const Call &c) {
    const auto &a = c.amounts;
    const auto &s = c.switches;
    return MUR_IPLImageProcess(0, c.name, 7, a[0], a[1], a[2], a[3], a[4], a[5], c.option, 0, s[0], s[1], s[2], s[3],
                               s[4], s[5], 200, 60, 30, "");
  }
  std::vector<uint16_t> layer() {
    const LayerSlot &s = engine().layers.slots[2];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(W) * H * 4);
  }
  uint16_t at(const std::vector<uint16_t> &l, int32_t x, int32_t y, int c) { return l[(size_t(y) * W + x) * 4 + c]; }
  void maskLeftHalf() {
    MUR_EnableMask(1);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W / 2; ++x) maskAt(x, y) = 0;
  }
  bool halfSame(const std::vector<uint16_t> &a, const std::vector<uint16_t> &b, bool left) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = left ? 0 : W / 2; x < (left ? W / 2 : W); ++x)
        for (int c = 0; c < 4; ++c)
          if (at(a, x, y, c) != at(b, x, y, c)) return false;
    return true;
  }
};

// A setting of each name that moves pixels in the right half.
const Call kMoving[] = {
    {"Elliptical", {800, 800}},
    {"Lens", {600}},
    {"Marble"},
    {"Offset", {600, 400}},
    {"Perspective", {200, 500, 800, 500}},
    {"Warp", {300, 600, 700, 400}},
    {"Warp Edge", {300, 700, 400}, 2},
    {"Warp 3 Point", {300, 300, 700, 700, 200, 800}, 0, {0, 1, 0, 1, 0, 0}},
    {"Stretch", {300, 400}},
    {"Stretch Edge", {300, 400, 200, 100}},
    {"Vertical Pivot", {300, 100, 700, 900}},
    {"Horizontal Pivot", {300, 100, 700, 900}},
    {"Skew", {400, 450, 600, 550}},
    {"Pinch", {800, 900}},
    {"Ripple", {800, 100, 50}},
    {"Spin", {800, 700}},
    {"Spin Wave", {800, 700, 20}},
    {"Wave", {500, 80}},
    {"Wow", {700}},
    {"Zig Zag", {500, 80}},
    {"Twirl", {700, 800, 300}},
    {"Sine Distortion", {300, 300, 300, 300, 0, 0}},
    {"Kaleidoscope", {500, 500, 180}},
    {"Scratch", {600, 100, 0}},
    {"Waves", {60, 60, 300}},
    {"Divider", {20, 20}},
    {"Carpet", {20, 20}},
    {"Glass", {500, 300}},
    {"Voxel", {40}},
    {"Zoom", {50, 600, 400}},
    {"Rotate", {600, 100}},
    {"Horizontal Flip"},
    {"Vertical Flip"},
    {"Tilt", {700, 300}},
    {"Seamless", {100}},
    {"Frosted Glass", {100}},
};

TEST_F(Distort, EveryDistortionMovesPixelsWithinTheSelectionOnly) {
  EXPECT_EQ(std::size(kMoving), 36u);
  for (const Call &c : kMoving) {
    EXPECT_TRUE(MUR_EffectIsBuilt(c.name)) << c.name;
    SetUp();
    maskLeftHalf();
    const auto before = layer();
    ASSERT_EQ(run(c), 1) << c.name;
    const auto after = layer();
    EXPECT_TRUE(halfSame(before, after, true)) << c.name;
    EXPECT_FALSE(halfSame(before, after, false)) << c.name;
    EXPECT_EQ(MUR_GetLastError()[0], '\0') << c.name;
  }
}

TEST_F(Distort, AmountsFarOutsideTheirRangeAreSafe) {
  for (const Call &c : kMoving)
    for (int32_t wild : {INT32_MAX, INT32_MIN, 2000000, -2000000}) {
      SetUp();
      maskLeftHalf();
      const auto before = layer();
      Call far = c;
      far.amounts.fill(wild);
      ASSERT_EQ(run(far), 1) << c.name;
      EXPECT_TRUE(halfSame(before, layer(), true)) << c.name << " " << wild;
      EXPECT_EQ(MUR_GetLastError()[0], '\0') << c.name;
    }
}

// Settings that move nothing: the layer comes back as it was.
const Call kNeutral[] = {
    {"Perspective"},
    {"Warp"},
    {"Warp Edge"},
    {"Warp Edge", {100, 900, 300}, 4},  // no such edge
    {"Warp 3 Point", {500, 500, 500, 500, 500, 500}, 0, {0, 1, 1, 1, 1, 0}},
    {"Warp 3 Point", {100, 900, 300, 700, 200, 800}},  // no corner chosen
    {"Stretch"},
    {"Stretch Edge"},
    {"Vertical Pivot", {500, 0, 500, 1000}},
    {"Horizontal Pivot", {500, 0, 500, 1000}},
    {"Skew"},
    {"Perspective", {500, 500, 500, 500}, 0, {1}},  // the data extents: the whole layer
    {"Offset"},
    {"Offset", {500, 500}, 2},
    {"Spin", {800, 500}},
    {"Spin Wave", {800, 500, 30}},
    {"Pinch", {800, 500}},
    {"Ripple", {800, 100, 0}},
    {"Wave", {0, 80}},
    {"Zig Zag", {0, 80}},
    {"Lens", {0}},
    {"Elliptical", {0, 700}},
    {"Wow", {0}},
    {"Ripple", {800, 0, 50}},  // a wavelength of 0
    {"Wave", {500, 0}},
    {"Zig Zag", {500, 0}},
    {"Frosted Glass", {0}},
    {"Twirl", {500, 800, 300}},
    {"Sine Distortion", {0, 0, 900, 900, 0, 0}},
    {"Kaleidoscope", {500, 500, 0}},
    {"Scratch", {0, 100, 100}},
    {"Waves", {0, 60, 300}},
    {"Divider", {0, 30}},
    {"Divider", {10, 10}},  // one cell
    {"Carpet", {0, 20}},
    {"Glass", {0, 300}},
    {"Zoom", {0, 500, 500}},
    {"Rotate", {500, 100}},  // no turn at 100 per cent
    {"Rotate", {600, 0}},   // no size at all
    {"Tilt"},
    {"Seamless", {0}},
};

TEST_F(Distort, NeutralSettingsLeaveTheLayerExactly) {
  for (const Call &c : kNeutral) {
    SetUp();
    const auto before = layer();
    ASSERT_EQ(run(c), 1) << c.name;
    EXPECT_EQ(layer(), before) << c.name << " option " << c.option;
  }
}

TEST_F(Distort, FlipsMirrorTheCurrentLayerOnly) {
  ASSERT_EQ(MUR_CreateLayer(3, W, H), 1);  // another layer, not current
  setPx(3, 0, 0, 1, 2, 3, 4);
  const auto before = layer();
  run({"Horizontal Flip"});
  auto after = layer();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(at(after, x, y, c), at(before, W - 1 - x, y, c));
  EXPECT_EQ(pxv(3, 0, 0), (std::vector<uint16_t>{1, 2, 3, 4}));
  SetUp();
  run({"Vertical Flip"});
  after = layer();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(at(after, x, y, c), at(before, x, H - 1 - y, c));
}

TEST_F(Distort, OffsetsMoveByWholePixels) {
  // amount1 550: trunc(64 x 0.55 x 2 - 64) = 6 to the right; amount2 400:
  // trunc(48 x 0.4 x 2 - 48) = -9, nine up.
  const auto before = layer();
  run({"Offset", {550, 400}});
  auto after = layer();
  const uint16_t fill[4] = {200 << 8, 60 << 8, 30 << 8, 255 << 8};
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 4; ++c) {
        const bool inside = x >= 6 && y + 9 < H;
        ASSERT_EQ(at(after, x, y, c), inside ? at(before, x - 6, y + 9, c) : fill[c]) << x << "," << y;
      }
  SetUp();
  run({"Offset", {550, 400}, 2});  // wrapped around
  after = layer();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(at(after, x, y, c), at(before, (x + W - 6) % W, (y + 9) % H, c));
}

TEST_F(Distort, WarpThreePointMovesAtMostThreeCornersInOrder) {
  const Call all = {"Warp 3 Point", {300, 300, 700, 700, 200, 800}, 0, {0, 1, 1, 1, 1, 0}};
  Call three = all;
  three.switches[4] = 0;  // the right-bottom corner: a fourth, never moved
  run(all);
  const auto withFour = layer();
  SetUp();
  run(three);
  EXPECT_EQ(layer(), withFour);
  SetUp();
  Call lastThree = all;
  lastThree.switches[1] = 0;  // now the right-bottom corner is the third
  run(lastThree);
  EXPECT_NE(layer(), withFour);
}

TEST_F(Distort, DegenerateQuadrilaterals) {
  // One opaque pixel: the data extents are a point, so no warp exists and
  // the layer stays as it was.
  paint([](int32_t x, int32_t y) { return std::array<uint8_t, 4>{9, 9, 9, uint8_t(x == 20 && y == 10 ? 255 : 0)}; });
  auto before = layer();
  run({"Warp", {300, 600, 700, 400}, 0, {1}});
  EXPECT_EQ(layer(), before);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
  // Extents 10..30 wide: "Stretch" at 0 squeezes the target to a line,
  // which covers nothing: the cleared destination, transparent.
  paint([](int32_t x, int32_t y) {
    return std::array<uint8_t, 4>{9, 9, 9, uint8_t(x >= 10 && x <= 30 && y >= 5 && y <= 25 ? 255 : 0)};
  });
  run({"Stretch", {0, 500}, 0, {1}});
  const auto squeezed = layer();
  for (size_t i = 3; i < squeezed.size(); i += 4) ASSERT_EQ(squeezed[i], 0) << i / 4;
}

TEST_F(Distort, AWarpOfAnEmptyLayerKeepsItsMirroredExtents) {
  paint([](int32_t, int32_t) { return std::array<uint8_t, 4>{40, 50, 60, 0}; });
  const auto before = layer();
  ASSERT_EQ(run({"Perspective", {500, 500, 500, 500}, 0, {1}}), 1);
  EXPECT_EQ(layer(), before);  // left = w, right = 0: the shifts are 0, the target is the source
  ASSERT_EQ(run({"Skew", {300, 400, 600, 700}, 0, {1}}), 1);
  const auto skewed = layer();
  for (size_t i = 3; i < skewed.size(); i += 4) ASSERT_EQ(skewed[i], 0);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(Distort, TwirlRaisesItsRadiusAndFalloffToOne) {
  run({"Twirl", {800, 0, 0}});  // p2 and p3 below 1 become 1
  const auto raised = layer();
  SetUp();
  run({"Twirl", {800, 10, 10}});  // p2 = p3 = 1
  EXPECT_EQ(layer(), raised);
  SetUp();
  run({"Twirl", {800, 300, 10}});
  EXPECT_NE(layer(), raised);
}

TEST_F(Distort, TheAlphaIsDistortedWithTheColour) {
  // An opaque band on a transparent ground under the carpet's mirrored
  // second cell: columns 32..63 run backwards, alpha and colour alike.
  paint([](int32_t x, int32_t y) {
    return std::array<uint8_t, 4>{uint8_t(x * 3), uint8_t(y * 5), 7, uint8_t(x >= 36 && x < 44 ? 255 : 0)};
  });
  const auto before = layer();
  run({"Carpet", {64, 1000}});  // cells of trunc(6.4 x 5) = 32 by 500 pixels
  const auto after = layer();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const int32_t from = x < 32 ? x : 32 + 63 - x;
      ASSERT_EQ(at(after, x, y, 3), at(before, from, y, 3)) << x;
      if (at(before, from, y, 3)) {
        ASSERT_EQ(at(after, x, y, 0), at(before, from, y, 0)) << x;
      }
    }
}

TEST_F(Distort, WhenTheFirstPassFailsTheAlphaStaysUndistorted) {
  paint([](int32_t x, int32_t y) {
    return std::array<uint8_t, 4>{uint8_t(x * 3), uint8_t(y * 5), 7, uint8_t(x >= 36 && x < 44 ? 255 : 128)};
  });
  const auto before = layer();
  const Call carpet = {"Carpet", {64, 1000}};
  run(carpet);
  const auto distorted = layer();
  bool seen = false;
  for (long n = 1; n <= 12 && !seen; ++n) {
    SetUp();
    paint([](int32_t x, int32_t y) {
      return std::array<uint8_t, 4>{uint8_t(x * 3), uint8_t(y * 5), 7, uint8_t(x >= 36 && x < 44 ? 255 : 128)};
    });
    alloc_seam::failAllocation(n);
    run(carpet);
    alloc_seam::failAllocation(0);
    const auto after = layer();
    if (MUR_GetLastError()[0] || after == before || after == distorted) continue;
    // The colour moved, the alpha did not.
    seen = true;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        ASSERT_EQ(at(after, x, y, 3), at(before, x, y, 3));
        ASSERT_EQ(at(after, x, y, 1), at(distorted, x, y, 1));
      }
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace mur::test
