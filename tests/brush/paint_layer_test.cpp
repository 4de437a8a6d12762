/*
 * Checks the life of the paint stroke, the engine's one layer that is painted into and then
 * merged: creation, reuse, clearing, blurring of its alpha, and release. The tests write pixels
 * and the rectangle straight into engine().layers.paint, call an MUR_ function and read the same
 * slot back. A creation has to come first, because the pixel helpers need a buffer, while the
 * settings outlive that buffer. The alloc_seam hook makes a chosen allocation fail, to show which
 * state is left behind.
 */
#include "brush/paint_layer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/last_error.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using V = std::vector<uint16_t>;

class PaintLayer : public Document {
 protected:
  LayerSlot &paint() { return engine().layers.paint; }
  // The stride counts uint16_t values, not bytes (4 * W for a layer W wide), so it is added to the
  // pointer unscaled. Nothing checks the bounds: x and y must lie on the layer and the pixels must
  // exist.
  uint16_t *at(int32_t x, int32_t y) { return paint().px() + size_t(y) * paint().stride + size_t(x) * 4; }
  V atv(int32_t x, int32_t y) {
    const uint16_t *p = at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  // Copies 8 bytes, one pixel of four 16-bit channels, so v must hold at least four values.
  void set(int32_t x, int32_t y, V v) { std::memcpy(at(x, y), v.data(), 8); }
  bool allValues(uint16_t v) {
    for (size_t i = 0; i < paint().pixels.size(); ++i)
      if (paint().pixels[i] != v) return false;
    return true;
  }
  // An empty rectangle is stored inverted, with left and top at the layer's size and right and
  // bottom at 0, not as four zeros.
  void expectEmptyRect(int32_t w, int32_t h) {
    const Rect &r = paint().rect;
    EXPECT_EQ(r.left, w);
    EXPECT_EQ(r.top, h);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
  }
};

TEST_F(PaintLayer, CreationAllocatesAClearedDocumentSizedStrokeWithItsOpacityAndMode) {
  // Opacity is percent * 256 / 100 cut to a whole number: 33 gives 84.48, stored as 84. Only the
  // first pass allocates; the later ones change the settings of the same stroke.
  for (auto [percent, opacity] : {std::pair{100, 256}, {50, 128}, {33, 84}, {0, 0}}) {
    MUR_CreatePaintLayer(percent, "Normal");
    EXPECT_EQ(paint().opacity, opacity) << percent;
  }
  ASSERT_TRUE(paint().hasPixels());
  EXPECT_EQ(paint().width, W);
  EXPECT_EQ(paint().height, H);
  EXPECT_EQ(paint().stride, 4 * W);
  EXPECT_EQ(paint().pixels.size(), size_t(W) * H * 4);
  EXPECT_EQ(paint().visible, 1);
  EXPECT_EQ(paint().alphaLocked, 0);
  EXPECT_EQ(paint().mode, kModeNormal);
  EXPECT_STREQ(paint().modeName, "Normal");
  EXPECT_TRUE(allValues(0));
  expectEmptyRect(W, H);
}

TEST_F(PaintLayer, CreatingAgainKeepsTheStrokeAndChangesOnlyItsSettings) {
  MUR_CreatePaintLayer(100, "Normal");
  set(3, 4, {1, 2, 3, 4});
  paint().rect = Rect{3, 4, 4, 5};
  paint().visible = 0;
  paint().alphaLocked = 1;
  // An equal address after the second creation shows that the buffer was kept, not replaced by a
  // copy with the same contents.
  const uint16_t *before = paint().px();
  MUR_CreatePaintLayer(50, "Multiply");
  EXPECT_EQ(paint().px(), before);
  EXPECT_EQ(atv(3, 4), (V{1, 2, 3, 4}));
  EXPECT_EQ(paint().rect.left, 3);
  EXPECT_EQ(paint().rect.bottom, 5);
  EXPECT_EQ(paint().visible, 1);
  EXPECT_EQ(paint().alphaLocked, 0);
  EXPECT_EQ(paint().opacity, 128);
  EXPECT_EQ(paint().mode, kModeMultiply);
  EXPECT_STREQ(paint().modeName, "Multiply");
}

TEST_F(PaintLayer, LongAndNullNamesKeepTheStoredNameButStillSetTheMode) {
  MUR_CreatePaintLayer(100, "Multiply");
  const std::string longest(49, 'x');
  MUR_CreatePaintLayer(100, longest.c_str());  // 49 characters still fit
  EXPECT_EQ(std::string(paint().modeName), longest);
  EXPECT_EQ(paint().mode, kModeNormal);

  MUR_CreatePaintLayer(100, "Screen");
  // 50 characters is the first length that is refused. The mode is looked up from the argument and
  // not from the stored name, so the two may disagree afterwards: the name still reads Screen
  // while the mode is Normal.
  MUR_CreatePaintLayer(100, std::string(50, 'y').c_str());
  EXPECT_STREQ(paint().modeName, "Screen");
  EXPECT_EQ(paint().mode, kModeNormal);  // the long name is no mode

  MUR_CreatePaintLayer(100, "Screen");
  MUR_CreatePaintLayer(70, nullptr);
  EXPECT_STREQ(paint().modeName, "Screen");
  EXPECT_EQ(paint().mode, kModeNormal);
  // 70 * 256 / 100 = 179.2, cut to 179: the opacity is stored even when the name is null.
  EXPECT_EQ(paint().opacity, 179);

  MUR_CreatePaintLayer(100, "screen");  // names are case-sensitive
  EXPECT_STREQ(paint().modeName, "screen");
  EXPECT_EQ(paint().mode, kModeNormal);
}

TEST_F(PaintLayer, AFailedAllocationLeavesTheStrokeAbsentWithItsSettingsStored) {
  // Fails the next allocation only, so the creation at the end of this test succeeds without the
  // hook being reset.
  alloc_seam::failAllocation(1);
  MUR_CreatePaintLayer(50, "Screen");
  EXPECT_FALSE(paint().hasPixels());
  EXPECT_EQ(paint().width, W);
  EXPECT_EQ(paint().stride, 4 * W);
  EXPECT_EQ(paint().opacity, 128);
  EXPECT_EQ(paint().mode, kModeScreen);
  EXPECT_EQ(paint().visible, 1);
  EXPECT_STREQ(MUR_GetLastError(), "");  // a construction reports nothing
  // With nothing to paint into, a merge leaves the layer alone.
  makeCurrent(2);
  setPx(2, 0, 0, 9, 9, 9, 9);
  MUR_MergePaintLayer(2);
  EXPECT_EQ(pxv(2, 0, 0), (V{9, 9, 9, 9}));
  MUR_CreatePaintLayer(50, "Screen");  // the next stroke tries again
  EXPECT_TRUE(paint().hasPixels());
  EXPECT_TRUE(allValues(0));
}

// A second MUR_CreateImage of another size does not release the stroke; its
// pixels must not be kept at the old size, or dabs and merges of the new
// document would run past them.
TEST_F(PaintLayer, PixelsOfAnotherSizeThanTheDocumentAreAllocatedAfresh) {
  MUR_CreatePaintLayer(100, "Normal");
  set(1, 1, {5, 5, 5, 5});
  paint().rect = Rect{1, 1, 2, 2};
  MUR_CreateImage(nullptr, W + 16, H + 8, 32, 0);
  MUR_CreatePaintLayer(100, "Normal");
  EXPECT_EQ(paint().width, W + 16);
  EXPECT_EQ(paint().height, H + 8);
  EXPECT_EQ(paint().stride, 4 * (W + 16));
  EXPECT_EQ(paint().pixels.size(), size_t(W + 16) * (H + 8) * 4);
  EXPECT_TRUE(allValues(0));
  expectEmptyRect(W + 16, H + 8);
  ASSERT_EQ(MUR_CreateLayer(2, W + 16, H + 8), 1);
  MUR_SetLayer(2);
  set(W + 15, H + 7, {7, 7, 7, 65535});
  // The rectangle spans the whole layer, so the merge has to reach the last row and column, where
  // the only painted pixel sits. A buffer or stride of the old size would miss it.
  paint().rect = Rect{0, 0, W + 16, H + 8};
  MUR_MergePaintLayer(2);
  EXPECT_EQ(MUR_GetAlpha64(W + 15, H + 7), 65535);

  // A re-size releases the stroke; the next creation starts at the new size.
  MUR_NewSize(nullptr, 10, 12, 32, 0);
  EXPECT_FALSE(paint().hasPixels());
  MUR_CreatePaintLayer(100, "Normal");
  EXPECT_EQ(paint().pixels.size(), size_t(10) * 12 * 4);
}

TEST_F(PaintLayer, ClearingZeroesThePixelsAndEmptiesTheRectangle) {
  MUR_CreatePaintLayer(100, "Normal");
  set(0, 0, {1, 2, 3, 4});
  set(W - 1, H - 1, {65535, 65535, 65535, 65535});
  // The pixels were set by hand, which does not move the rectangle, so it is widened here for the
  // clear to have something to empty.
  paint().rect = Rect{0, 0, W, H};
  MUR_ClearPaintLayer();
  EXPECT_TRUE(allValues(0));
  expectEmptyRect(W, H);
}

TEST_F(PaintLayer, TheOldClearLeavesOpaqueWhiteOutsideTheRectangleAndZeroInside) {
  MUR_CreatePaintLayer(100, "Normal");
  set(3, 2, {1, 2, 3, 4});
  paint().rect = Rect{2, 1, 5, 4};  // columns 2-4, rows 1-3
  MUR_ClearPaintLayer_old();
  const V white{65535, 65535, 65535, 65535}, clear{0, 0, 0, 0};
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      // Right and bottom are exclusive: 5 and 4 are the first column and row outside.
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
      ASSERT_EQ(atv(x, y), inside ? clear : white) << x << "," << y;
    }
  expectEmptyRect(W, H);
  // An empty rectangle leaves everything white; one past the layer is kept on it.
  MUR_ClearPaintLayer_old();
  EXPECT_TRUE(allValues(65535));
  // Reaches past all four sides, so the clear has to clip it before it writes.
  paint().rect = Rect{-7, -7, W + 9, H + 9};
  MUR_ClearPaintLayer_old();
  EXPECT_TRUE(allValues(0));
}

TEST_F(PaintLayer, DeletingReleasesThePixelsOnlyAndClearsThenDoNothing) {
  MUR_CreatePaintLayer(50, "Multiply");
  paint().rect = Rect{1, 2, 3, 4};
  MUR_DeletePaintLayer();
  EXPECT_FALSE(paint().hasPixels());
  EXPECT_EQ(paint().opacity, 128);
  EXPECT_EQ(paint().mode, kModeMultiply);
  EXPECT_STREQ(paint().modeName, "Multiply");
  // With the pixels gone, each of these calls, the second delete included, must return without
  // touching the slot.
  MUR_ClearPaintLayer();
  MUR_ClearPaintLayer_old();
  MUR_BlurPaintLayerAlpha();
  MUR_DeletePaintLayer();
  EXPECT_EQ(paint().rect.left, 1);  // the clears need pixels even for the rectangle
  EXPECT_EQ(paint().rect.right, 3);
  EXPECT_FALSE(paint().hasPixels());
}

// Starts each test with an opaque disc of radius 8 around (32, 24). Its three colour values
// differ, so a blur that wrote to a colour channel or mixed channels up would show.
class PaintLayerBlur : public PaintLayer {
 protected:
  static constexpr int32_t cx = 32, cy = 24;
  static constexpr double radius = 8.0;
  static double distance(int32_t x, int32_t y) { return std::hypot(x - cx, y - cy); }
  void SetUp() override {
    // The base set-up has to run first, as the creation needs its document and set() needs the
    // pixels from the creation.
    PaintLayer::SetUp();
    MUR_CreatePaintLayer(100, "Normal");
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        if (distance(x, y) <= radius) set(x, y, {100, 200, 300, 65535});
  }
};

TEST_F(PaintLayerBlur, AnOpaqueDiscKeepsItsCoreAndGainsARampOutside) {
  MUR_BlurPaintLayerAlpha();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const double d = distance(x, y);
      const V px = atv(x, y);
      if (d <= radius) {
        ASSERT_EQ(px, (V{100, 200, 300, 65535})) << x << "," << y;
      } else {
        ASSERT_EQ(px[0] | px[1] | px[2], 0) << x << "," << y;  // colour untouched
        // The ramp carries only 8 bits of alpha, held in the high byte, so its values are
        // multiples of 256.
        ASSERT_EQ(px[3] % 256, 0) << x << "," << y;
        // The ramp ends within 4.5 pixels of the rim: beyond a distance of 12.5 the alpha must be
        // 0.
        if (d > radius + 4.5) {
          ASSERT_EQ(px[3], 0) << x << "," << y;
        }
      }
    }
  // Along a row the ramp falls off away from the disc.
  const int32_t edge = cx + 9;
  // Column 41 is at distance 9, the first one outside the disc on this row; column 45, at distance
  // 13, is past the ramp's reach.
  EXPECT_LT(atv(edge, cy)[3], 65535);
  EXPECT_GT(atv(edge, cy)[3], atv(edge + 1, cy)[3]);
  EXPECT_GT(atv(edge + 1, cy)[3], 0);
  EXPECT_EQ(atv(edge + 4, cy)[3], 0);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(PaintLayerBlur, OnlyAHighByteOf240OrMoreStaysSolid) {
  // Removes the disc from the set-up, so that the two pixels below have no neighbours to add to
  // their alpha.
  MUR_ClearPaintLayer();
  set(5, 5, {0, 0, 0, 240 * 256});
  set(20, 5, {0, 0, 0, 240 * 256 - 1});  // high byte 239
  MUR_BlurPaintLayerAlpha();
  // 240 * 256 = 61440 is raised to full alpha, while one less falls under the threshold and is
  // blurred like any other pixel.
  EXPECT_EQ(atv(5, 5)[3], 65535);
  EXPECT_LT(atv(20, 5)[3], 239 * 256);  // a lone pixel spreads out
  EXPECT_GT(atv(20, 5)[3], 0);
  EXPECT_GT(atv(21, 5)[3], 0);
}

TEST_F(PaintLayerBlur, AWorkPlaneThatCannotBeHadChangesNothing) {
  const std::vector<uint16_t> before(paint().px(), paint().px() + paint().pixels.size());
  // The blur makes two allocations; each is failed in turn, and neither may leave a half-changed
  // layer.
  for (long n : {1, 2}) {
    alloc_seam::failAllocation(n);
    MUR_BlurPaintLayerAlpha();
    alloc_seam::failAllocation(0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), paint().px())) << n;
  }
  EXPECT_STREQ(MUR_GetLastError(), "");
  // The same blur with memory available does change the pixels, so the equal results above were
  // not for want of anything to blur.
  MUR_BlurPaintLayerAlpha();
  EXPECT_FALSE(std::equal(before.begin(), before.end(), paint().px()));
}

}  // namespace
}  // namespace mur::test
