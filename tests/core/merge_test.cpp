// Layer merges, flattening into host buffers, the stroke merge and the
// flattened colour query. Float results are worked from the blend formulas in
// 32-bit floats; see blend_test.cpp.
#include <vector>

#include "core/blend_mode_names.h"
#include "core/layers.h"
#include "document/layer_ops.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using V = std::vector<uint16_t>;

// Adds layer set-up and pixel access to the document fixture. A layer made by layer() starts
// opaque white in slot 1 and transparent in the others, so the tests set only the pixels they
// need.
struct Merging : Document {
  void layer(int32_t slot, int32_t percent = 100, const char *mode = "Normal", bool visible = true,
             bool alphaLocked = false) {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_EQ(MUR_CreateLayer(slot, W, H), 1);
    MUR_SetLayerOptions(slot, visible, alphaLocked, percent, mode);
  }
  // Writes into the stroke buffer without growing its touched rectangle, so tests have to set
  // paint.rect themselves before merging.
  void setPaint(int32_t x, int32_t y, V v) {
    uint16_t *p = engine().layers.paint.px() + (size_t(y) * W + x) * 4;
    for (int k = 0; k < 4; ++k) p[k] = v[size_t(k)];
  }
  // The width is the row length of the given buffer in pixels, which for rectangle merges differs
  // from that of the document.
  static V at(const std::vector<uint16_t> &buf, int32_t width, int32_t x, int32_t y) {
    const size_t i = (size_t(y) * width + x) * 4;
    return {buf[i], buf[i + 1], buf[i + 2], buf[i + 3]};
  }
  // Buffers are filled with this value so that a pixel left alone can be told from one written as
  // zero.
  static constexpr uint16_t kSentinel = 0xABCD;
};

const V kWhite{65535, 65535, 65535, 65535}, kClear{0, 0, 0, 0};

// ---- MUR_MergeLayer --------------------------------------------------------

TEST_F(Merging, MergeLayerBlendsTheWholeSourceWithItsModeAndOpacity) {
  layer(2, 50, "Multiply");
  layer(3);
  // As fractions of 65280 the source red is 1/2 and the destination red 1/4, so Multiply gives
  // 1/8, or 8160. Mixing that with 16320 at a source alpha of about one half gives 12208.
  setPx(2, 0, 0, 32640, 16320, 65280, 65535);
  setPx(3, 0, 0, 16320, 32640, 0, 65535);
  setPx(3, W - 1, H - 1, 1, 2, 3, 4);  // under a transparent source: kept
  setPx(2, 5, 5, 9, 8, 7, 65535);      // onto a transparent destination: copied at 50 %
  MUR_MergeLayer(2, 3);
  // sa = (129 * 65535) >> 8 = 33023, then Multiply
  EXPECT_EQ(pxv(3, 0, 0), (V{12208, 20304, 0, 65534}));
  EXPECT_EQ(pxv(3, W - 1, H - 1), (V{1, 2, 3, 4}));
  // Over a transparent destination the mode is not applied: the colour arrives unchanged and only
  // the alpha carries the opacity.
  EXPECT_EQ(pxv(3, 5, 5), (V{9, 8, 7, 33023}));
  EXPECT_EQ(pxv(2, 0, 0), (V{32640, 16320, 65280, 65535}));  // the source is untouched
}

TEST_F(Merging, MergeLayerIgnoresTheDestinationsAlphaLock) {
  layer(2);
  // The locked layer starts transparent, so a final alpha of 65535 can only come from the merge
  // writing it.
  layer(3, 100, "Normal", true, true);
  setPx(2, 1, 1, 100, 200, 300, 65535);
  MUR_MergeLayer(2, 3);
  EXPECT_EQ(pxv(3, 1, 1), (V{100, 200, 300, 65535}));
}

TEST_F(Merging, MergeLayerSetsTheSameModeFlagOnlyForMatchingAlphaModes) {
  // The value differs from the source alpha of 1000 used below, so the results show which of the
  // two was taken.
  engine().layers.alphaLayerOpacity = 50000;
  layer(2, 100, "Alpha Normal");
  layer(3, 100, "Alpha Normal");
  layer(4, 100, "Normal");
  for (int32_t s : {3, 4}) setPx(s, 0, 0, 16320, 32640, 0, 65535);
  setPx(2, 0, 0, 100, 200, 300, 1000);
  MUR_MergeLayer(2, 3);  // same mode: the source replaces the pixel as it is
  EXPECT_EQ(pxv(3, 0, 0), (V{100, 200, 300, 1000}));
  // 50000 / 65535 is about 0.763, so red becomes 16320 x 0.237 + 100 x 0.763, or 3944. The
  // source's own alpha of 1000 plays no part.
  MUR_MergeLayer(2, 4);  // different modes: sa becomes the alpha-layer opacity, then Normal
  EXPECT_EQ(pxv(4, 0, 0), (V{3944, 7889, 228, 65535}));
}

TEST_F(Merging, ALayerMaskDirectlyAboveScalesTheSourceAlphaByItsGrey) {
  layer(1);
  layer(3);
  layer(4, 100, "Layer Mask");
  // The mask belongs to the source in slot 3, not to the destination. Source green is 0, so the
  // white below keeps the share the halved alpha leaves it, about one half, which gives 32895.
  setPx(3, 2, 2, 65280, 0, 0, 65535);
  setPx(4, 2, 2, 32640, 32640, 32640, 65535);  // sa = (32640 * 65535) >> 16 = 32639
  MUR_MergeLayer(3, 1);
  EXPECT_EQ(pxv(1, 2, 2), (V{65280, 32895, 32895, 65535}));
}

TEST_F(Merging, ALayerMaskAboveAnotherVisibleLayerDoesNotApply) {
  layer(1);
  layer(3);
  layer(4);
  layer(5, 100, "Layer Mask");
  setPx(3, 2, 2, 65280, 0, 0, 65535);
  // A black mask would remove the source pixel completely if it applied. Slot 4 between them has
  // no content, but being visible is enough to stop the mask from reaching slot 3.
  setPx(5, 2, 2, 0, 0, 0, 65535);
  MUR_MergeLayer(3, 1);
  EXPECT_EQ(pxv(1, 2, 2), (V{65280, 0, 0, 65535}));
}

TEST_F(Merging, MergeLayerWithAnEmptyOrInvalidSlotDoesNothing) {
  layer(2);
  setPx(2, 0, 0, 1, 2, 3, 65535);
  MUR_MergeLayer(7, 2);
  MUR_MergeLayer(2, 7);
  MUR_MergeLayer(-1, 2);
  MUR_MergeLayer(2, 64);
  EXPECT_EQ(pxv(2, 0, 0), (V{1, 2, 3, 65535}));
  // Merging into an empty slot does not create pixels for it.
  EXPECT_FALSE(engine().layers.slots[7].hasPixels());
}

TEST_F(Merging, LayersOfAnotherSizeAreMergedOnlyWhereTheyOverlap) {
  ASSERT_EQ(MUR_CreateLayer(2, 10, 4), 1);  // left at an old size
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");
  layer(3);
  uint16_t *small = engine().layers.slots[2].px();
  // Fills all 40 pixels of the small layer, whose rows are 10 pixels long and not W.
  for (size_t i = 0; i < 10 * 4; ++i) small[i * 4] = 500, small[i * 4 + 3] = 65535;
  MUR_MergeLayer(2, 3);
  // Column 9 of row 3 is the last pixel both layers share; the next column and the next row stay
  // clear.
  EXPECT_EQ(pxv(3, 9, 3), (V{500, 0, 0, 65535}));
  EXPECT_EQ(pxv(3, 10, 3), kClear);
  EXPECT_EQ(pxv(3, 0, 4), kClear);
  MUR_MergeLayer(3, 2);  // the other way round stays inside the small layer
  EXPECT_EQ(small[(3 * 10 + 9) * 4], 500);
}

// ---- MUR_MergeLayerIntoRect / MUR_MergeLayerInto ---------------------------

TEST_F(Merging, MergeLayerIntoRectPutsSlotPixelXYAtBufferOrigin) {
  layer(2, 50);
  setPx(2, 10, 20, 100, 200, 300, 65535);
  setPx(2, 12, 21, 7, 7, 7, 65535);
  std::vector<uint16_t> buf(3 * 2 * 4, 0);
  // Slot pixel (12, 21) is 2 columns and 1 row from the origin (10, 20), so it lands at buffer
  // pixel (2, 1), element (1 x 3 + 2) x 4 = 20.
  MUR_MergeLayerIntoRect(2, buf.data(), 10, 20, 3, 2);
  EXPECT_EQ(at(buf, 3, 0, 0), (V{100, 200, 300, 33023}));
  EXPECT_EQ(at(buf, 3, 2, 1), (V{7, 7, 7, 33023}));
  EXPECT_EQ(at(buf, 3, 1, 0), kClear);
}

TEST_F(Merging, MergeLayerIntoRectClipsToTheLayerAndKeepsThePlacement) {
  layer(2);
  // Each pixel holds its own coordinates as colour, so a shifted copy shows up as wrong values.
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) setPx(2, x, y, uint16_t(x), uint16_t(y), 0, 65535);
  // 6 x 5 from (-2, H - 3): only columns 0-3 and rows H-3 .. H-1 exist.
  std::vector<uint16_t> buf(6 * 5 * 4, kSentinel);
  // Clipping must not move the picture: layer column 0 stays at buffer column 2, and buffer pixel
  // (3, 1) receives layer pixel (1, H - 2). The clipped part keeps its old content; this call does
  // not zero it.
  MUR_MergeLayerIntoRect(2, buf.data(), -2, H - 3, 6, 5);
  for (int32_t by = 0; by < 5; ++by)
    for (int32_t bx = 0; bx < 6; ++bx) {
      const bool inside = bx >= 2 && by < 3;
      const V expected = inside ? V{uint16_t(bx - 2), uint16_t(H - 3 + by), 0, 65535}
                                : V{kSentinel, kSentinel, kSentinel, kSentinel};
      EXPECT_EQ(at(buf, 6, bx, by), expected) << bx << "," << by;
    }
  // Wholly outside, empty, null or negative: nothing is touched.
  std::vector<uint16_t> untouched(4 * 4 * 4, kSentinel);
  // The extreme origins check the clipping arithmetic: INT32_MAX + 4 does not fit in 32 bits, so a
  // plain sum for the right edge would overflow.
  for (auto r : {std::array<int32_t, 4>{W, 0, 4, 4}, {-4, 0, 4, 4}, {0, H, 4, 4}, {0, 0, 0, 4}, {0, 0, 4, -1},
                 {INT32_MIN, INT32_MIN, 4, 4}, {INT32_MAX, 0, 4, 4}})
    MUR_MergeLayerIntoRect(2, untouched.data(), r[0], r[1], r[2], r[3]);
  MUR_MergeLayerIntoRect(2, nullptr, 0, 0, 4, 4);
  MUR_MergeLayerIntoRect(9, untouched.data(), 0, 0, 4, 4);
  for (uint16_t v : untouched) ASSERT_EQ(v, kSentinel);
}

TEST_F(Merging, MergeLayerIntoRectUsesTheLayerMask) {
  layer(2);
  layer(3, 100, "Layer Mask");
  setPx(2, 0, 0, 100, 200, 300, 65535);
  setPx(3, 0, 0, 30000, 30000, 30003, 65535);  // grey 30001: sa = 30000
  // The buffer starts transparent, so the alpha scaled by the mask is stored as it is, without
  // blending.
  std::vector<uint16_t> buf(4, 0);
  MUR_MergeLayerIntoRect(2, buf.data(), 0, 0, 1, 1);
  EXPECT_EQ(buf, (V{100, 200, 300, 30000}));
}

TEST_F(Merging, MergeLayerIntoCoversTheWholeDocument) {
  layer(2);
  setPx(2, 0, 0, 1, 1, 1, 65535);
  setPx(2, W - 1, H - 1, 2, 2, 2, 65535);
  // The host buffer has to hold W x H pixels of four channels; the two corner pixels check both
  // ends of it.
  std::vector<uint16_t> buf(size_t(W) * H * 4, 0);
  MUR_MergeLayerInto(2, buf.data());
  EXPECT_EQ(at(buf, W, 0, 0), (V{1, 1, 1, 65535}));
  EXPECT_EQ(at(buf, W, W - 1, H - 1), (V{2, 2, 2, 65535}));
}

// ---- MUR_MergeRect / MUR_Merge ---------------------------------------------

TEST_F(Merging, MergeRectCopiesTheBackgroundAsItIsThenMergesVisibleLayersInOrder) {
  layer(1, 50, "Multiply");  // the background's mode and opacity do not apply
  layer(2);
  layer(3, 100, "Normal", false);  // hidden
  layer(4, 100, "Difference");
  setPx(1, 1, 0, 100, 200, 300, 0);  // copied even where transparent
  setPx(2, 0, 0, 32640, 32640, 32640, 65535);
  setPx(3, 0, 0, 1, 1, 1, 65535);
  setPx(4, 0, 0, 16320, 65280, 0, 65535);  // |1/2 - 1/4|, |1/2 - 1|, |1/2 - 0|
  std::vector<uint16_t> buf(2 * 1 * 4, kSentinel);
  // At (0, 0) the opaque slot 2 covers the white background, and slot 4 then takes the difference
  // from 32640. Merging the hidden slot 3 would have replaced that grey with 1. At (1, 0) the
  // layers above are transparent, so the background's colour survives with its alpha of 0.
  MUR_MergeRect(buf.data(), 0, 0, 2, 1);
  EXPECT_EQ(at(buf, 2, 0, 0), (V{16320, 32640, 32640, 65535}));
  EXPECT_EQ(at(buf, 2, 1, 0), (V{100, 200, 300, 0}));
}

TEST_F(Merging, MergeRectWithTheBackgroundHiddenStartsFromTransparentBlack) {
  layer(1, 100, "Normal", false);
  layer(2);
  setPx(2, 3, 3, 5, 6, 7, 65535);
  // The sentinel fill shows that the merge clears the host buffer itself and does not blend over
  // its old content.
  std::vector<uint16_t> buf(size_t(W) * H * 4, kSentinel);
  MUR_Merge(buf.data());
  EXPECT_EQ(at(buf, W, 3, 3), (V{5, 6, 7, 65535}));
  EXPECT_EQ(at(buf, W, 0, 0), kClear);
  EXPECT_EQ(at(buf, W, W - 1, H - 1), kClear);
  // Only a visible flag of exactly 1 copies the background.
  MUR_SetLayerOptions(1, 2, 0, 100, "Normal");
  MUR_MergeRect(buf.data(), 0, 0, 1, 1);
  EXPECT_EQ(at(buf, 1, 0, 0), kClear);
}

TEST_F(Merging, MergeRectPartlyOutsideTheDocumentZeroesWhatLiesOutside) {
  layer(1);
  std::vector<uint16_t> buf(4 * 3 * 4, kSentinel);
  // Buffer columns 0 and 1 are document columns W - 2 and W - 1, and buffer rows 1 and 2 are
  // document rows 0 and 1. The rest has no document pixel and is zeroed.
  MUR_MergeRect(buf.data(), W - 2, -1, 4, 3);
  for (int32_t by = 0; by < 3; ++by)
    for (int32_t bx = 0; bx < 4; ++bx)
      EXPECT_EQ(at(buf, 4, bx, by), (bx < 2 && by >= 1) ? kWhite : kClear) << bx << "," << by;
  MUR_MergeRect(nullptr, 0, 0, 4, 4);
  MUR_MergeRect(buf.data(), 0, 0, -4, 4);  // nothing, not even the zero fill
  EXPECT_EQ(at(buf, 4, 3, 2), kClear);
  // The earlier merge left zeros, which a zero fill would not change, so the sentinel is put back
  // before testing an empty width.
  buf.assign(buf.size(), kSentinel);
  MUR_MergeRect(buf.data(), 0, 0, 0, 3);
  EXPECT_EQ(buf[0], kSentinel);
}

// ---- MUR_MergePaintLayer ---------------------------------------------------

TEST_F(Merging, MergePaintLayerBlendsOnlyTheTouchedRectangleAndClearsTheStroke) {
  layer(2, 100, "Normal", true, true);  // the merge writes alpha despite the lock
  for (int32_t x = 0; x < 4; ++x) setPx(2, x, 1, 65280, 0, 0, 65535);
  setPx(2, 0, 2, 0, 0, 0, 0);
  // Opacity and mode of the stroke belong to the paint layer, so the merge takes its 50 % from
  // here and not from slot 2.
  MUR_CreatePaintLayer(50, "Normal");
  for (int32_t x = 0; x < 4; ++x) setPaint(x, 1, {0, 0, 65280, 65535});
  setPaint(0, 2, {0, 0, 65280, 65535});
  // Right and bottom are exclusive. Stroke pixels at columns 0 and 3 are set as well, to show that
  // the rectangle limits the merge and not the stroke's alpha.
  engine().layers.paint.rect = Rect{1, 1, 3, 3};  // columns 1-2, rows 1-2
  MUR_MergePaintLayer(2);
  EXPECT_EQ(pxv(2, 0, 1), (V{65280, 0, 0, 65535}));  // outside the rectangle
  // The source alpha is 33023, so red keeps 65280 x 0.496 = 32385 and blue receives 65280 x 0.504
  // = 32894.
  EXPECT_EQ(pxv(2, 1, 1), (V{32385, 0, 32894, 65534}));
  EXPECT_EQ(pxv(2, 2, 1), (V{32385, 0, 32894, 65534}));
  EXPECT_EQ(pxv(2, 3, 1), (V{65280, 0, 0, 65535}));
  EXPECT_EQ(pxv(2, 0, 2), kClear);
  const LayerSlot &p = engine().layers.paint;
  // After the merge the rectangle is inverted and holds no pixel, so merging again would find
  // nothing touched.
  EXPECT_EQ(p.rect.left, W);
  EXPECT_EQ(p.rect.top, H);
  EXPECT_EQ(p.rect.right, 0);
  EXPECT_EQ(p.rect.bottom, 0);
  // The whole stroke buffer is cleared, including the pixels outside the rectangle that were never
  // merged.
  for (size_t i = 0; i < p.pixels.size(); ++i) ASSERT_EQ(p.pixels[i], 0) << i;
}

TEST_F(Merging, MergePaintLayerClipsARectangleBeyondTheLayers) {
  layer(2);
  MUR_CreatePaintLayer(100, "Normal");
  setPaint(W - 1, H - 1, {1, 2, 3, 65535});
  // The rectangle may reach past all four edges; it is cut to the layer, so the corner pixel is
  // still merged and nothing beyond it is accessed.
  engine().layers.paint.rect = Rect{-5, -5, W + 50, H + 50};
  MUR_MergePaintLayer(2);
  EXPECT_EQ(pxv(2, W - 1, H - 1), (V{1, 2, 3, 65535}));
  EXPECT_EQ(engine().layers.paint.rect.left, W);
}

TEST_F(Merging, MergePaintLayerIntoAnEmptySlotDoesNothingAtAll) {
  MUR_CreatePaintLayer(100, "Normal");
  setPaint(0, 0, {1, 2, 3, 65535});
  engine().layers.paint.rect = Rect{0, 0, 1, 1};
  MUR_MergePaintLayer(5);
  MUR_MergePaintLayer(64);
  // Without a destination the stroke and its rectangle are kept, so they could still be merged
  // into another slot.
  EXPECT_EQ(engine().layers.paint.px()[3], 65535);  // not cleared
  EXPECT_EQ(engine().layers.paint.rect.right, 1);
  // Without stroke pixels there is nothing to merge.
  layer(2);
  // The rectangle is still set here, so it is the missing stroke buffer that stops the merge.
  engine().layers.paint.pixels.release();
  MUR_MergePaintLayer(2);
  EXPECT_EQ(pxv(2, 0, 0), kClear);
}

// ---- MUR_GetColorAtMerged --------------------------------------------------

TEST_F(Merging, ColorAtMergedReadsTheFlattenedPixelAsARGB) {
  layer(1);
  layer(2);
  setPx(2, 4, 5, 0x1200, 0x3400, 0x5600, 0xFFFF);
  // Each channel gives its high byte, so 0x1200 becomes 0x12, and alpha goes into the top byte.
  EXPECT_EQ(uint32_t(MUR_GetColorAtMerged(4, 5)), 0xFF123456u);
  EXPECT_EQ(uint32_t(MUR_GetColorAtMerged(0, 0)), 0xFFFFFFFFu);
  // Outside the document the answer is white with alpha 0, which differs from both an opaque white
  // pixel, 0xFFFFFFFF, and a transparent one, 0.
  for (auto p : {std::array<int32_t, 2>{-1, 0}, {0, -1}, {W, 0}, {0, H}})
    EXPECT_EQ(MUR_GetColorAtMerged(p[0], p[1]), 0xFFFFFF);
  MUR_SetLayerOptions(1, 0, 0, 100, "Normal");
  EXPECT_EQ(MUR_GetColorAtMerged(0, 0), 0);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(Merging, ColorAtMergedWithoutItsOnePixelBufferGivesZeroAndSaysSo) {
  layer(1);
  alloc_seam::failAllocation(1);
  // The value 0 also stands for a transparent pixel, so only the error text tells a failed query
  // from a real result.
  EXPECT_EQ(MUR_GetColorAtMerged(0, 0), 0);
  EXPECT_STREQ(MUR_GetLastError(), "MUR_GetColorAtMerged Excpt");
}

}  // namespace
}  // namespace mur::test
