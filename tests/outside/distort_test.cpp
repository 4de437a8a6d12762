// The distortions' imaging operations: the transform list's displacements,
// the quadrilateral warp, the flips and the script library's distortions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "core/parallel.h"
#include "outside/bump_map.h"
#include "outside/effects/distort_flip.h"
#include "outside/effects/distort_warp.h"
#include "outside/image_script.h"
#include "outside/script_effects.h"
#include "effects_test_support.h"

namespace mur::test {
namespace {

// Width and height differ so that swapping them shows up, and both are small enough that the
// values in numbered() stay below 256.
constexpr int32_t kW = 12, kH = 8;
// The lowest byte goes to the first channel, so this fill appears in memory as 1, 2, 3, with alpha
// 255.
constexpr int32_t kFill = 0x030201;

// Gives each pixel its own bytes, so a comparison tells exactly which source pixel arrived. At 12
// x 8 the largest values are 221, 212, 77 and 211, so nothing wraps and no two pixels are alike.
Bytes numbered(int32_t w = kW, int32_t h = kH) {
  Bytes b(size_t(w) * h * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &b[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 20 + 1), p[1] = uint8_t(y * 30 + 2), p[2] = uint8_t(x * y), p[3] = uint8_t(200 + x);
    }
  return b;
}
// The pointer is into the vector and lasts only as long as its storage. Pass w for images that are
// not kW wide, or the row offset is wrong.
const uint8_t *pixel(const Bytes &b, int32_t x, int32_t y, int32_t w = kW) { return &b[(size_t(y) * w + x) * 4]; }

// Rows are tightly packed at four bytes per pixel on both sides. The mode here is the sampling
// mode of the whole list, separate from the edge mode that addOffset takes.
bool process(const TransformList &t, const Bytes &src, Bytes &dst, int32_t mode) {
  return t.process({src.data(), src.size()}, kW, kH, kW * 4, {dst.data(), dst.size()}, kW * 4, 4, mode, kFill);
}

TEST(Transforms, OffsetMovesWholePixelsOrWrapsThem) {
  const Bytes src = numbered();
  for (int32_t mode : {0, 1, 2}) {
    TransformList t;
    ASSERT_TRUE(t.addOffset(kW, kH, 3, -2, mode));
    Bytes dst(src.size(), 0);
    // The destination starts at zero, so a pixel that process() failed to write would not match
    // either the source or the fill.
    ASSERT_TRUE(process(t, src, dst, 2));  // bilinear, still exact at whole pixels
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        // A shift of (3, -2) moves the picture right and up, so the pixel at (x, y) comes from (x
        // - 3, y + 2). Only the left and bottom can fall outside, which is why two comparisons are
        // enough for inside.
        const int32_t sx = x - 3, sy = y + 2;
        const bool inside = sx >= 0 && sy < kH;
        const uint8_t fill[4] = {1, 2, 3, 255};
        // Edge mode 2 wraps, while 0 and 1 both show the fill. Adding kW first keeps the remainder
        // from going negative: at x = 0, sx is -3 and the column is 9. At y = 7, sy is 9 and the
        // row is 1.
        const uint8_t *want = mode == 2 ? pixel(src, (sx + kW) % kW, sy % kH) : inside ? pixel(src, sx, sy) : fill;
        ASSERT_EQ(0, std::memcmp(pixel(dst, x, y), want, 4)) << mode << " " << x << "," << y;
      }
  }
}

// Settings under which each transform moves nothing.
const std::function<bool(TransformList &)> kStill[] = {
    [](TransformList &t) { return t.addElliptical(kW, kH, 0, 5, 0, 0, 0); },
    [](TransformList &t) { return t.addLens(kW, kH, 0, 0, 0); },
    [](TransformList &t) { return t.addOffset(kW, kH, 0, 0, 1); },
    [](TransformList &t) { return t.addPinch(kW, kH, 6, 50, 0, 0); },
    [](TransformList &t) { return t.addPinch(kW, kH, 0, 90, 0, 0); },
    [](TransformList &t) { return t.addRipple(kW, kH, 6, 0, 5, 0, 0, 0); },
    [](TransformList &t) { return t.addRipple(kW, kH, 6, 4, 0, 0, 0, 1); },
    [](TransformList &t) { return t.addSpin(kW, kH, 6, 0, 0, 0); },
    [](TransformList &t) { return t.addSpin(kW, kH, 0, 90, 0, 0); },
    [](TransformList &t) { return t.addSpinWave(kW, kH, 6, 0, 3, 0, 0); },
    [](TransformList &t) { return t.addWave(kW, kH, 4, 0, 2); },
    [](TransformList &t) { return t.addWave(kW, kH, 0, 5, 2); },
    [](TransformList &t) { return t.addWow(kW, kH, 0, 0); },
    [](TransformList &t) { return t.addZigZag(kW, kH, 3, 0, 2); },
    [](TransformList &t) { return t.addRandom(kW, kH, 0); },
};

// The comparison is byte for byte, so a zero radius, period or amount must not divide by zero,
// shift by a fraction or disturb alpha. Bilinear sampling is used because even a tiny leftover
// displacement could then change a value.
TEST(Transforms, ZeroRadiiPeriodsAndAmountsLeaveThePicture) {
  const Bytes src = numbered();
  int i = 0;
  for (const auto &add : kStill) {
    TransformList t;
    ASSERT_TRUE(add(t)) << i;
    Bytes dst(src.size(), 0);
    ASSERT_TRUE(process(t, src, dst, 2)) << i;
    EXPECT_EQ(dst, src) << i++;
  }
}

// Processing one list twice must give the same picture. For addRandom and addMarble this means
// that process() may not draw fresh random displacements on every run.
TEST(Transforms, EveryTransformMovesSomethingAndRepeats) {
  const std::function<bool(TransformList &)> moving[] = {
      [](TransformList &t) { return t.addElliptical(kW, kH, 6, 4, 0, 0, 0); },
      [](TransformList &t) { return t.addElliptical(kW, kH, 6, 4, 0, 0, 1); },
      [](TransformList &t) { return t.addLens(kW, kH, 6, 0, 0); },
      [](TransformList &t) { return t.addMarble(kW, kH, 2.5, 4, 4); },
      [](TransformList &t) { return t.addPinch(kW, kH, 6, 90, 0, 0); },
      [](TransformList &t) { return t.addRipple(kW, kH, 8, 3, 2, 0, 0, 0); },
      [](TransformList &t) { return t.addSpin(kW, kH, 8, 90, 0, 0); },
      [](TransformList &t) { return t.addSpinWave(kW, kH, 8, 90, 2, 0, 0); },
      [](TransformList &t) { return t.addWave(kW, kH, 2, 5, 0); },
      [](TransformList &t) { return t.addWow(kW, kH, 8, 1); },
      [](TransformList &t) { return t.addZigZag(kW, kH, 2, 5, 1); },
      [](TransformList &t) { return t.addRandom(kW, kH, 3); },
  };
  const Bytes src = numbered();
  int i = 0;
  for (const auto &add : moving) {
    TransformList t;
    ASSERT_TRUE(add(t)) << i;
    Bytes once(src.size(), 0), twice(src.size(), 0);
    ASSERT_TRUE(process(t, src, once, 2));
    ASSERT_TRUE(process(t, src, twice, 2));
    EXPECT_NE(once, src) << i;
    EXPECT_EQ(once, twice) << i++;
  }
}

TEST(Transforms, TheSameBytesForAnyThreadCount) {
  // The current thread count is read before it is changed and put back after both runs, so that
  // later tests run with the setting they would otherwise have had.
  const int32_t w = 300, h = 200, threads = parallel::threadCount();
  const Bytes src = makePicture(w, h, 4);
  TransformList t;
  // Two transforms share the list, one of them random, so the result also depends on how
  // displacements combine. None of that may vary with the way the work is divided.
  ASSERT_TRUE(t.addSpinWave(w, h, 150, 120, 3, 10, -20));
  ASSERT_TRUE(t.addRandom(w, h, 4));
  Bytes one(src.size()), all(src.size());
  parallel::setThreadCount(1);
  ASSERT_TRUE(t.process({src.data(), src.size()}, w, h, w * 4, {one.data(), one.size()}, w * 4, 4, 2, 0));
  parallel::setThreadCount(0);
  ASSERT_TRUE(t.process({src.data(), src.size()}, w, h, w * 4, {all.data(), all.size()}, w * 4, 4, 2, 0));
  parallel::setThreadCount(threads);
  EXPECT_EQ(one, all);
}

// An empty size is refused without using up a slot: after the failed spin, kMaxTransforms waves
// still fit, and only the next addition fails.
TEST(Transforms, AFullListOrAnEmptySizeIsRefused) {
  TransformList t;
  EXPECT_FALSE(t.addSpin(0, kH, 3, 10, 0, 0));
  for (int i = 0; i < TransformList::kMaxTransforms; ++i) ASSERT_TRUE(t.addWave(kW, kH, 1, 4, 0));
  EXPECT_FALSE(t.addLens(kW, kH, 3, 0, 0));
}

// The rectangle of a kW x kH image, corners in the warp's order.
const fx::Corner kRect[4] = {{0, kH - 1}, {0, 0}, {kW - 1, 0}, {kW - 1, kH - 1}};
// numbered() has alpha of at least 200, so an alpha of 0 cannot be mistaken for a copied pixel.
const uint8_t kUncovered[4] = {9, 8, 7, 0};

// Corners are inclusive pixel positions, hence kW - 1 and kH - 1. The first quadrilateral lies in
// the source and the second in the destination, and they are matched by index. Reversing the list
// pairs bottom left with bottom right and top left with top right, so column 0 receives column 11.
TEST(PolygonWarp, TheSameQuadrilateralCopiesAndAMirroredOneFlips) {
  Bytes src = numbered(), dst(src.size(), 0);
  ASSERT_TRUE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), kRect, kRect, kUncovered));
  EXPECT_EQ(dst, src);
  const fx::Corner mirrored[4] = {kRect[3], kRect[2], kRect[1], kRect[0]};
  // dst still holds the first result, so this also shows that the warp overwrites every pixel.
  ASSERT_TRUE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), kRect, mirrored, kUncovered));
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) ASSERT_EQ(0, std::memcmp(pixel(dst, x, y), pixel(src, kW - 1 - x, y), 4));
}

TEST(PolygonWarp, ShrinkingUncoversTheGivenColour) {
  Bytes src = numbered(), dst(src.size(), 0);
  // The target covers columns 0 to 5 and rows 0 to 3. Pixel (11, 7) therefore lies outside it,
  // while the shared corner (0, 0) maps to itself.
  const fx::Corner half[4] = {{0, 3}, {0, 0}, {5, 0}, {5, 3}};
  ASSERT_TRUE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), kRect, half, kUncovered));
  EXPECT_EQ(0, std::memcmp(pixel(dst, kW - 1, kH - 1), kUncovered, 4));
  EXPECT_EQ(0, std::memcmp(pixel(dst, 0, 0), pixel(src, 0, 0), 4));
}

// The two roles differ. A degenerate source has no usable mapping, so the call fails before it
// writes anything. A degenerate target is valid, and the whole destination gets the uncovered
// colour.
TEST(PolygonWarp, DegenerateQuadrilaterals) {
  Bytes src = numbered(), dst(src.size(), 5);
  const Bytes untouched = dst;
  const fx::Corner point[4] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}};
  const fx::Corner line[4] = {{0, 4}, {0, 0}, {0, 0}, {0, 4}};
  // This one does enclose an area, a triangle 9 wide and 6 high, yet it counts as degenerate
  // because three corners lie on one line. An area test alone would miss it.
  const fx::Corner threeInRow[4] = {{0, 0}, {5, 0}, {9, 0}, {4, 6}};
  EXPECT_TRUE(fx::degenerateQuad(point));
  EXPECT_TRUE(fx::degenerateQuad(line));
  EXPECT_TRUE(fx::degenerateQuad(threeInRow));
  EXPECT_FALSE(fx::degenerateQuad(kRect));
  for (const fx::Corner *source : {point, line, threeInRow}) {
    EXPECT_FALSE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), source, kRect, kUncovered));
    EXPECT_EQ(dst, untouched);
  }
  // A target with no area covers nothing.
  ASSERT_TRUE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), kRect, line, kUncovered));
  for (int32_t i = 0; i < kW * kH; ++i) ASSERT_EQ(0, std::memcmp(&dst[size_t(i) * 4], kUncovered, 4));
  // Corners at the ends of the 32-bit range stay finite.
  const fx::Corner huge[4] = {{INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}};
  // The sides are 4294967295 long, which does not fit in 32 bits, so corner differences need a
  // wider type. Only success is checked here, with the huge quadrilateral first as target and then
  // as source.
  EXPECT_TRUE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), kRect, huge, kUncovered));
  EXPECT_TRUE(fx::polygonWarp(viewOf(src, kW, kH, 4), viewOf(dst, kW, kH, 4), huge, kRect, kUncovered));
}

TEST(Flips, MirrorInPlaceForOddAndEvenSizes) {
  // In an odd width the middle column is its own mirror: with 5 columns, 2 maps to 4 - 2 = 2. Even
  // sizes have no such column, and a single pixel must stay as it is.
  for (auto [w, h] : {std::pair{5, 3}, std::pair{4, 2}, std::pair{1, 1}}) {
    const Bytes src = numbered(w, h);
    Bytes across = src, down = src;
    ASSERT_TRUE(fx::flipHorizontal(viewOf(across, w, h, 4)));
    ASSERT_TRUE(fx::flipVertical(viewOf(down, w, h, 4)));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        ASSERT_EQ(0, std::memcmp(pixel(across, x, y, w), pixel(src, w - 1 - x, y, w), 4));
        ASSERT_EQ(0, std::memcmp(pixel(down, x, y, w), pixel(src, x, h - 1 - y, w), 4));
      }
  }
  // A view with no pixels is reported as a failure, not as an empty success.
  EXPECT_FALSE(fx::flipVertical(ImageView{}));
}

// One script effect with its values, through the library.
bool scriptEffect(Bytes &image, int32_t w, int32_t h, int32_t number, std::initializer_list<std::pair<int32_t, int32_t>> values) {
  // Once initialize() has succeeded, finish() runs whatever happens next, so a failed step does
  // not leave the library open for the following case. After the first failure the remaining steps
  // are skipped by the short circuit. Index 0 addresses the single effect just added, and the
  // image is changed in place.
  if (!isl::initialize()) return false;
  bool ok = isl::addEffect(number, 1);
  for (auto [slot, value] : values) ok = ok && isl::setEffectValue(0, slot, value);
  ok = ok && isl::executeScriptOnImage(image.data(), w, h);
  isl::finish();
  return ok;
}

// An initializer_list does not own its pairs. They live as long as the braced entry they were
// written in, so a copy of a ScriptCase must not outlive the array it came from.
struct ScriptCase {
  int32_t number;
  std::initializer_list<std::pair<int32_t, int32_t>> still, moving;
};

// Each pair is a slot and its value. A still list names only the slots that are enough to stop the
// effect and leaves the others unset. Effect 16 appears twice because a zero in slot 3 or in slot
// 4 is sufficient by itself. For effect 22, slot 3 is the cell size, and cells of one pixel have
// nothing to move.
const ScriptCase kScripts[] = {
    {6, {{3, 0}}, {{3, 200}, {4, 80}}},
    {13, {{3, 0}, {4, 0}, {5, 9}, {6, 9}}, {{3, 6}, {4, 5}, {5, 2}, {6, 2}}},
    {16, {{3, 0}}, {{3, 40}, {4, 20}, {6, 30}}},
    {16, {{4, 0}}, {{3, 40}, {4, 20}, {5, 1}}},
    {17, {{3, 0}}, {{3, 2}, {4, 2}}},
    {18, {{3, 0}}, {{3, 3}, {4, 2}}},
    {22, {{3, 1}}, {{3, 3}}},
    {39, {{4, 0}}, {{3, 5}, {4, 250}, {5, 2}}},
    {49, {{5, 0}}, {{3, 6}, {4, 4}, {5, 5}}},
    {50, {{3, 1}}, {{3, 101}, {4, 200}}},
    {51, {{4, 0}}, {{3, 90}}},
    {52, {{3, 0}}, {{3, 3}}},
    {54, {{3, 0}}, {{3, 600}, {4, -300}}},
    {56, {{4, 0}}, {{3, 4}, {4, 5}, {5, 6}, {6, 45}, {7, 1}, {9, 1}}},
};

TEST(ScriptDistortions, NeutralSettingsStillAndOthersMove) {
  const Bytes src = numbered();
  for (const ScriptCase &c : kScripts) {
    Bytes still = src, moving = src;
    // Success is asserted before the comparison, because an effect that was refused would also
    // leave the picture unchanged.
    ASSERT_TRUE(scriptEffect(still, kW, kH, c.number, c.still)) << c.number;
    EXPECT_EQ(still, src) << c.number;
    ASSERT_TRUE(scriptEffect(moving, kW, kH, c.number, c.moving)) << c.number;
    EXPECT_NE(moving, src) << c.number;
  }
}

TEST(ScriptDistortions, CarpetVoxelAndSeamlessExactly) {
  const Bytes src = numbered();
  Bytes carpet = src, voxel = src, seamless = src;
  ASSERT_TRUE(scriptEffect(carpet, kW, kH, 18, {{3, 4}, {4, 3}}));
  ASSERT_TRUE(scriptEffect(voxel, kW, kH, 22, {{3, 4}}));
  ASSERT_TRUE(scriptEffect(seamless, kW, kH, 52, {{3, 1}}));
  // Mirrors every second cell. With cells of 4, position 5 is in cell 1 and gives 4 + 4 - 1 - 1 =
  // 6, while position 9 is in cell 2 and stays 9. Slots 3 and 4 of effect 18 are the cell width
  // and height.
  const auto fold = [](int32_t p, int32_t cell) { return (p / cell) % 2 ? (p / cell) * cell + cell - 1 - p % cell : p; };
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      ASSERT_EQ(0, std::memcmp(pixel(carpet, x, y), pixel(src, fold(x, 4), fold(y, 3)), 4)) << x << "," << y;
      // Each cell of 4 takes the colour found 2 pixels in from its left and top: column 5 reads 5
      // / 4 * 4 + 2 = 6. The limit on the row matters only where the picture cuts a cell short;
      // with 8 rows the largest is 6.
      ASSERT_EQ(0, std::memcmp(pixel(voxel, x, y), pixel(src, x / 4 * 4 + 2, std::min(y / 4 * 4 + 2, kH - 1)), 4));
    }
  // A band of one pixel: the edge rows and columns take the pixel half the
  // image away, the inside stays.
  Bytes across = src;
  // A height of 1 makes the effect see only the first row of the buffer. Column 0 takes column 6
  // and column 11 takes column 5, which is a shift by half of 12 with wrapping.
  ASSERT_TRUE(scriptEffect(across, kW, 1, 52, {{3, 1}}));
  EXPECT_EQ(0, std::memcmp(pixel(across, 0, 0), pixel(src, kW / 2, 0), 4));
  EXPECT_EQ(0, std::memcmp(pixel(across, kW - 1, 0), pixel(src, kW / 2 - 1, 0), 4));
  for (int32_t x = 1; x < kW - 1; ++x) EXPECT_EQ(0, std::memcmp(pixel(across, x, 0), pixel(src, x, 0), 4)) << x;
  EXPECT_EQ(0, std::memcmp(pixel(seamless, 5, 4), pixel(src, 5, 4), 4));
}

TEST(ScriptDistortions, TheSameBytesForAnyThreadCount) {
  const int32_t w = 320, h = 240, threads = parallel::threadCount();
  // Only the moving lists are run, so the still ones are left empty.
  const ScriptCase cases[] = {{6, {}, {{3, 120}, {4, 60}}},
                              {49, {}, {{3, 100}, {4, 80}, {5, 5}}},
                              {56, {}, {{3, 3}, {4, 40}, {5, 60}, {7, 1}}},
                              {52, {}, {{3, 20}}}};
  for (const ScriptCase &c : cases) {
    // The effect works in place, so both copies must be made before either run.
    Bytes one = makePicture(w, h, 4), all = one;
    parallel::setThreadCount(1);
    ASSERT_TRUE(scriptEffect(one, w, h, c.number, c.moving));
    parallel::setThreadCount(0);
    ASSERT_TRUE(scriptEffect(all, w, h, c.number, c.moving));
    parallel::setThreadCount(threads);
    EXPECT_EQ(one, all) << c.number;
  }
}

}  // namespace
}  // namespace mur::test
