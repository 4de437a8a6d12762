// Pastes into the current layer: placed, centred, scaled, turned, fitted and
// clipped, merged at an opacity; layers of another size; bad scales.
#include <cmath>
#include <functional>
#include <limits>

#include "io/clipboard_support.h"
#include "core/pixel_transfer.h"
#include "io/staging_image.h"
#include "outside/imaging_ops.h"

namespace mur::test {
namespace {

// Checks clipboard pastes by reading the current layer back from slot 2. A test puts a known
// picture on the clipboard, calls one paste entry, then compares the box of visible pixels or
// single pixels with the picture. Pastes merge over what the layer already holds, so a test that
// pastes again for a new box clears the slot first; otherwise the box would join both results.
class Paste : public ClipboardDocument {
 protected:
  // A transparent current layer in slot 2.
  void SetUp() override {
    ClipboardDocument::SetUp();
    makeCurrent(2);
  }
  static void clearSlot(int32_t slot, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    clearLayer(engine().layers.slots[slot], r, g, b, a);
  }
  // Copies the full 16-bit samples, so a result kept here outlives later pastes. The size comes
  // from the slot, because a layer need not be W x H.
  std::vector<uint16_t> layer(int32_t slot = 2) {
    const LayerSlot &s = engine().layers.slots[slot];
    return {s.px(), s.px() + size_t(s.width) * size_t(s.height) * 4};
  }
  // Layer pixel (x, y) in 8 bits.
  Pixels at(int32_t x, int32_t y) {
    // Drops the low byte of each channel, so differences below one 8-bit step show only when whole
    // layer() copies are compared.
    const uint16_t *p = px(2, x, y);
    return {uint8_t(p[0] >> 8), uint8_t(p[1] >> 8), uint8_t(p[2] >> 8), uint8_t(p[3] >> 8)};
  }
  // The bounding box of the layer's non-transparent pixels, as x0, y0, x1, y1 exclusive.
  std::vector<int32_t> extent() {
    // The box starts inside out: a layer with no visible pixel returns 64, 48, 0, 0, which no real
    // paste can give.
    int32_t x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        if (px(2, x, y)[3]) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    return {x0, y0, x1, y1};
  }
  static Pixels pixelOf(const Pixels &p, int32_t w, int32_t x, int32_t y) {
    // w is the picture's own width, not the layer's; x and y must lie inside the picture, as
    // nothing checks them.
    return {p.begin() + (size_t(y) * w + x) * 4, p.begin() + (size_t(y) * w + x) * 4 + 4};
  }
};

TEST_F(Paste, IntoPlacesTheCornerOrTheCentre) {
  const Pixels picture = patterned(40, 20);
  putOnClipboard(picture, 40, 20);
  EXPECT_EQ(MUR_FromClipboardInto(30, 30, 1), 1);
  // Half of 40 x 20 is taken off the point: 30 - 20 = 10 and 30 - 10 = 20, and the exclusive far
  // corner is 50, 40.
  EXPECT_EQ(extent(), (std::vector<int32_t>{10, 20, 50, 40}));
  EXPECT_EQ(at(10, 20), pixelOf(picture, 40, 0, 0));
  EXPECT_EQ(at(49, 39), pixelOf(picture, 40, 39, 19));
  EXPECT_FALSE(hasStagingImage());

  clearSlot(2, 0, 0, 0, 0);
  EXPECT_EQ(MUR_FromClipboardInto(30, 30, 2), 1);  // only 1 centres
  // Taken as a corner, the picture would reach 70, 50, so the layer's edge cuts it at 64, 48.
  EXPECT_EQ(extent(), (std::vector<int32_t>{30, 30, W, H}));
}

TEST_F(Paste, IntoCountsThePicturesAlphaOverTheLayer) {
  clearSlot(2, 255, 255, 255, 255);
  putOnClipboard(solid(2, 2, 200, 0, 0, 128), 2, 2);
  ASSERT_EQ(MUR_FromClipboardInto(0, 0, 0), 1);
  // Over opaque white: (200 x 128 + 255 x 127) / 255, rounded; opaque.
  EXPECT_EQ(at(1, 1), (Pixels{227, 127, 127, 255}));
  EXPECT_EQ(at(2, 2), (Pixels{255, 255, 255, 255}));
}

TEST_F(Paste, IntoOutsideTheLayerPlacesNothing) {
  putOnClipboard(patterned(4, 4), 4, 4);
  const auto before = layer();
  EXPECT_EQ(MUR_FromClipboardInto(1000, 5, 0), 0);
  EXPECT_EQ(layer(), before);
  // The last pixel of the 4 x 4 picture still lands on 0, 0, and one pixel is enough for a result
  // of 1.
  EXPECT_EQ(MUR_FromClipboardInto(-3, -3, 0), 1);
}

// Layers left at another size by a re-size take the paste where they
// overlap the document, and keep the rest of what they hold.
TEST_F(Paste, ALayerOfAnotherSizeTakesOnlyTheOverlap) {
  // One size is larger than the 64 x 48 document and one smaller, so both the document and the
  // layer get to set the limit.
  for (const auto &size : {std::pair{80, 60}, std::pair{32, 24}}) {
    SCOPED_TRACE(size.first);
    ASSERT_EQ(MUR_CreateLayer(3, size.first, size.second), 1);
    MUR_SetLayer(3);
    clearSlot(3, 10, 20, 30, 255);
    putOnClipboard(solid(40, 40, 200, 100, 50, 255), 40, 40);
    EXPECT_EQ(MUR_FromClipboardInto(20, 16, 0), 1);
    // Scale 1 here and a fitted size of 40 below both keep the picture's size. It is opaque, so
    // all three pastes must leave the same pixels.
    MUR_FromClipboardIntoEX(20, 16, 1.0f, 0, 0, 0);
    MUR_FromClipboardIntoEX2(20, 16, 40, 0, 0, 0, 255);
    const LayerSlot &s = engine().layers.slots[3];
    auto pixel = [&](int32_t x, int32_t y) {
      const uint16_t *p = s.px() + (size_t(y) * s.width + x) * 4;
      return std::vector<uint16_t>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(5, 5), (std::vector<uint16_t>{10 << 8, 20 << 8, 30 << 8, 255 << 8}));  // kept
    EXPECT_EQ(pixel(25, 20), (std::vector<uint16_t>{200 << 8, 100 << 8, 50 << 8, 255 << 8}));
    if (s.width > W) {
      EXPECT_EQ(pixel(70, 20), (std::vector<uint16_t>{10 << 8, 20 << 8, 30 << 8, 255 << 8}));  // beyond the document
      // Row 50 is within the picture, which spans rows 16 to 56, but below the document's 48, so
      // only clipping to the document keeps it.
      EXPECT_EQ(pixel(20, 50), (std::vector<uint16_t>{10 << 8, 20 << 8, 30 << 8, 255 << 8}));
    }
  }
}

TEST_F(Paste, ScalesThatAreNotNumbersOrTooLargePasteNothing) {
  // A fill that is neither empty nor opaque makes any write or clearing show.
  clearSlot(2, 1, 2, 3, 4);
  const auto before = layer();
  putOnClipboard(patterned(100, 100), 100, 100);
  // The last two are finite but too large: 1e5 asks for 10,000,000 pixels a side, and 3e38 times
  // 100 is beyond what a float can hold.
  for (const float scale : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -1.0f, 1e5f, 3e38f}) {
    SCOPED_TRACE(scale);
    EXPECT_EQ(MUR_FromClipboardIntoEX(0, 0, scale, 0, 0, 1), 0);
    EXPECT_EQ(layer(), before);
    EXPECT_FALSE(hasStagingImage());
  }
  for (const int32_t size : {-1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(MUR_FromClipboardIntoEX2(0, 0, size, 0, 0, 1, 255), 0);
    EXPECT_EQ(layer(), before);
  }
  // A refused scale is no error: the calls return 0 and leave the error text empty.
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(Paste, ATinyScaleStillPastesAPixel) {
  putOnClipboard(solid(30, 20, 9, 8, 7, 255), 30, 20);
  MUR_FromClipboardIntoEX(5, 6, 0.001f, 0, 0, 0);
  // 30 x 0.001 and 20 x 0.001 are both below one pixel, so each side is held at 1.
  EXPECT_EQ(extent(), (std::vector<int32_t>{5, 6, 6, 7}));
  EXPECT_EQ(at(5, 6), (Pixels{9, 8, 7, 255}));
}

TEST_F(Paste, ScaledPastesDoubleEachPixelAndCentre) {
  const Pixels picture = patterned(3, 2);
  putOnClipboard(picture, 3, 2);
  MUR_FromClipboardIntoEX(10, 10, 2.0f, 0, 1, 0);  // 6 x 4 centred: corner (7, 8)
  EXPECT_EQ(extent(), (std::vector<int32_t>{7, 8, 13, 12}));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(at(7 + x, 8 + y), pixelOf(picture, 3, x / 2, y / 2));
}

TEST_F(Paste, AQuarterTurnIsCounterClockwise) {
  const Pixels picture = patterned(4, 2);
  Pixels turned(picture.size());
  // The expected picture is 2 x 4, as a quarter turn swaps the sides.
  rotateQuarterRGBA32(picture.data(), 4, 2, turned.data(), false);
  // A size of 4 equals the longer side, so none of the three entries scales and only the turn can
  // change pixels.
  for (const auto &paste : {std::function<void()>([] { MUR_FromClipboardIntoEX(0, 0, 1.0f, 90, 0, 0); }),
                            std::function<void()>([] { MUR_FromClipboardIntoEX2(0, 0, 4, 90, 0, 0, 255); }),
                            std::function<void()>([] { MUR_FromClipboardIntoEX2_1602(0, 0, 4, 90, 0, 0); })}) {
    clearSlot(2, 0, 0, 0, 0);
    putOnClipboard(picture, 4, 2);
    paste();
    ASSERT_EQ(extent(), (std::vector<int32_t>{0, 0, 2, 4}));
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(at(x, y), pixelOf(turned, 2, x, y));
  }
}

TEST_F(Paste, FittedPastesTakeTheLongerSideToTheSizeAndIgnoreAWholeTurn) {
  putOnClipboard(patterned(40, 20), 40, 20);
  MUR_FromClipboardIntoEX2(1, 2, 20, 0, 0, 0, 255);
  // The longer side goes from 40 to 20 and the other follows from 20 to 10; from 1, 2 that ends at
  // 21, 12.
  EXPECT_EQ(extent(), (std::vector<int32_t>{1, 2, 21, 12}));
  const auto unturned = layer();
  clearSlot(2, 0, 0, 0, 0);
  putOnClipboard(patterned(40, 20), 40, 20);
  MUR_FromClipboardIntoEX2(1, 2, 20, 360, 0, 0, 255);
  EXPECT_EQ(layer(), unturned);
}

TEST_F(Paste, FittedPastesAreClippedToTheDocument) {
  const Pixels picture = patterned(40, 20);
  putOnClipboard(picture, 40, 20);
  MUR_FromClipboardIntoEX2(-10, -5, 40, 0, 0, 0, 255);
  EXPECT_EQ(extent(), (std::vector<int32_t>{0, 0, 30, 15}));
  // Clipping skips the picture's first 10 columns and 5 rows rather than moving it.
  EXPECT_EQ(at(0, 0), pixelOf(picture, 40, 10, 5));
  EXPECT_EQ(at(29, 14), pixelOf(picture, 40, 39, 19));

  clearSlot(2, 0, 0, 0, 0);
  putOnClipboard(picture, 40, 20);
  MUR_FromClipboardIntoEX2(50, 40, 40, 0, 0, 0, 255);  // cut at the right and bottom
  EXPECT_EQ(extent(), (std::vector<int32_t>{50, 40, W, H}));
  EXPECT_EQ(at(63, 47), pixelOf(picture, 40, 13, 7));
}

TEST_F(Paste, OpacitiesAreClampedTo0To255) {
  putOnClipboard(solid(4, 4, 250, 0, 0, 255), 4, 4);
  MUR_FromClipboardIntoEX2(0, 0, 4, 0, 0, 0, 255);
  const auto full = layer();
  struct Case {
    int32_t opacity;
    bool asFull, nothing;
  };
  clearSlot(2, 0, 0, 0, 0);
  putOnClipboard(solid(4, 4, 250, 0, 0, 255), 4, 4);
  MUR_FromClipboardIntoEX2(0, 0, 4, 0, 0, 0, 0);
  // The result at opacity 0 is measured, not assumed, and serves as the reference for negative
  // opacities.
  const auto least = layer();
  for (const Case c : {Case{300, true, false}, Case{INT32_MAX, true, false}, Case{-5, false, true},
                       Case{INT32_MIN, false, true}, Case{128, false, false}}) {
    SCOPED_TRACE(c.opacity);
    clearSlot(2, 0, 0, 0, 0);
    putOnClipboard(solid(4, 4, 250, 0, 0, 255), 4, 4);
    MUR_FromClipboardIntoEX2(0, 0, 4, 0, 0, 0, c.opacity);
    if (c.asFull) {
      EXPECT_EQ(layer(), full);
    }
    if (c.nothing) {
      EXPECT_EQ(layer(), least);
    }
    if (!c.asFull && !c.nothing) {
      // 65280 is 255 << 8, so opacity 128 gives 32895, which is 128 in 8 bits.
      EXPECT_EQ(px(2, 0, 0)[3], (129u * 65280u) >> 8);
    }
  }
}

// Faint red beside opaque green, doubled smoothly: the fitted paste
// premultiplies, so the faint red does not tint the green; the scaled
// paste does not.
TEST_F(Paste, OnlyTheFittedPastePremultiplies) {
  const Pixels picture = patterned(8, 4, [](int32_t x, int32_t) { return x < 4 ? 2 : 255; });
  Pixels faint = picture;
  // Alpha marks the halves: where it is 2 the pixel becomes red, elsewhere green, and alpha itself
  // stays.
  for (size_t i = 0; i < faint.size(); i += 4)
    faint[i] = faint[i + 3] == 2 ? 255 : 0, faint[i + 1] = faint[i + 3] == 2 ? 0 : 255, faint[i + 2] = 0;
  auto reddestVisible = [&] {
    int32_t red = 0;
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 16; ++x)
        if (at(x, y)[3] >= 128) red = std::max<int32_t>(red, at(x, y)[0]);
    return red;
  };
  putOnClipboard(faint, 8, 4);
  MUR_FromClipboardIntoEX(0, 0, 2.0f, 0, 0, 1);
  // An even mix across the seam without premultiplying has red 127 at alpha 128; weighted by
  // alpha, red would be 255 x 2 / 257, about 2. The two bounds lie between these.
  EXPECT_GE(reddestVisible(), 40);
  clearSlot(2, 0, 0, 0, 0);
  putOnClipboard(faint, 8, 4);
  MUR_FromClipboardIntoEX2(0, 0, 16, 0, 0, 1, 255);
  EXPECT_LE(reddestVisible(), 8);
}

TEST_F(Paste, TheScaledPasteHonoursTheAlphaLockAndTheMask) {
  clearSlot(2, 0, 0, 0, 0);
  MUR_SetLayerOptions(2, 1, 1, 100, "Normal");
  putOnClipboard(solid(4, 4, 90, 90, 90, 255), 4, 4);
  MUR_FromClipboardIntoEX(0, 0, 1.0f, 0, 0, 0);
  // On an empty layer the lock holds alpha at 0, so the paste stays invisible.
  EXPECT_EQ(px(2, 1, 1)[3], 0);
  // The lock has to go first, or alpha would stay 0 everywhere and the mask's effect could not be
  // seen.
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");
  maskAt(1, 1) = 0;
  MUR_EnableMask(1);
  putOnClipboard(solid(4, 4, 90, 90, 90, 255), 4, 4);
  MUR_FromClipboardIntoEX(0, 0, 1.0f, 0, 0, 0);
  EXPECT_EQ(px(2, 1, 1)[3], 0);
  EXPECT_EQ(px(2, 2, 1)[3], 255 << 8);
}

TEST_F(Paste, AFailedWorkBufferReportsTheIntoText) {
  clearSlot(2, 5, 5, 5, 5);
  const auto before = layer();
  putOnClipboard(patterned(4, 4), 4, 4);
  // Armed just before the paste, so that the count starts with the paste's own allocations.
  alloc_seam::failAllocation(2);  // the picture decodes, the work buffer does not come
  EXPECT_EQ(MUR_FromClipboardInto(0, 0, 0), 0);
  EXPECT_STREQ(MUR_GetLastError(), "FromClipBoardInto Excpt");
  EXPECT_EQ(layer(), before);
}

}  // namespace
}  // namespace mur::test
