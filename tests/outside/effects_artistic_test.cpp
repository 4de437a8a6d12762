/*
 * Runs the artistic effects on small synthetic pictures whose result can be worked out by hand or
 * bounded by counting. Flat black, white and grey inputs fix the extremes and the share of ink,
 * and mixed inputs show which colour wins. Most effects read one view and write another, while the
 * halftone changes its image in place. Where the placement of dots or cracks is irregular, the
 * tests count values and do not compare positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "effects_test_support.h"
#include "outside/effects/artistic_ops.h"
#include "outside/effects/halftone_ops.h"

namespace mur::test {
namespace {

// Counts bytes, not pixels, so one inked RGB pixel adds three.
int countValue(const Bytes &b, uint8_t v) { return int(std::count(b.begin(), b.end(), v)); }

// A cell of mean grey 128 is 127/255 dark: the two pixels nearest the
// middle (ranks 0 and 1 of four) take ink. Black cells fill, white stay.
TEST(Halftone, EachCellInksTheShareOfItsPixelsThatItsDarknessGives) {
  Bytes half(2 * 2 * 3, 128);
  ASSERT_TRUE(halftoneImage(viewOf(half, 2, 2, 3), 2, 0));
  EXPECT_EQ(countValue(half, 0), 2 * 3);
  EXPECT_EQ(countValue(half, 255), 2 * 3);
  // Cells of 4 do not divide 6 x 5, so the cut cells at the right and bottom must also fill
  // completely or stay empty.
  Bytes black(6 * 5 * 3, 0), white(6 * 5 * 3, 255);
  ASSERT_TRUE(halftoneImage(viewOf(black, 6, 5, 3), 4, 0));
  ASSERT_TRUE(halftoneImage(viewOf(white, 6, 5, 3), 4, 0));
  EXPECT_EQ(black, Bytes(black.size(), 0));
  EXPECT_EQ(white, Bytes(white.size(), 255));
  // A 9 x 9 cell of grey 64: 191 x 81 / 255 = 60.7, so 61 pixels of ink, as a
  // round dot in the middle.
  Bytes dot(9 * 9 * 3, 64);
  ASSERT_TRUE(halftoneImage(viewOf(dot, 9, 9, 3), 9, 0));
  EXPECT_EQ(countValue(dot, 0), 61 * 3);
  EXPECT_EQ(dot[(4 * 9 + 4) * 3], 0);
  EXPECT_EQ(dot[0], 255);
}

TEST(Halftone, ColouredScreensEachInkAndAlphaStays) {
  Bytes red(8 * 8 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 1] = 0, red[i + 2] = 0, red[i + 3] = 33;
  const Bytes before = red;
  // With separate screens a channel at 255 takes no ink and one at 0 is covered fully, so pure red
  // comes back unchanged. That also leaves it intact as input for the single screen below.
  ASSERT_TRUE(halftoneImage(viewOf(red, 8, 8, 4), 4, 1));
  EXPECT_EQ(red, before);
  // The darkness is 255 - 76 = 179, which gives 179 x 16 / 255 = 11.2 inked pixels in a cell of 4
  // x 4. All three colours must then agree.
  ASSERT_TRUE(halftoneImage(viewOf(red, 8, 8, 4), 4, 0));  // grey 76: mostly ink
  for (size_t i = 0; i < red.size(); i += 4) {
    EXPECT_TRUE(red[i] == red[i + 1] && red[i] == red[i + 2]);
    EXPECT_EQ(red[i + 3], 33);
  }
}

TEST(Stipple, DotsFollowDarknessAndDensity) {
  const int32_t w = 40, h = 30;
  Bytes black(size_t(w) * h * 3, 0), white(black.size(), 255), out(black.size());
  ASSERT_TRUE(stippleImage(viewOf(black, w, h, 3), viewOf(out, w, h, 3), 100, 0, 1));
  EXPECT_EQ(out, black);  // every one-pixel cell has its dot
  // Either factor alone suppresses the dots: density 0 on black here, and full density on white
  // next.
  ASSERT_TRUE(stippleImage(viewOf(black, w, h, 3), viewOf(out, w, h, 3), 0, 0, 3));
  EXPECT_EQ(out, white);
  ASSERT_TRUE(stippleImage(viewOf(white, w, h, 3), viewOf(out, w, h, 3), 100, 0, 3));
  EXPECT_EQ(out, white);
  Bytes teal(size_t(w) * h * 3);
  for (size_t i = 0; i < teal.size(); i += 3) teal[i] = 0, teal[i + 1] = 90, teal[i + 2] = 90;
  // In this mode a dot takes the picture's own colour, so each pixel must be pure paper or exactly
  // 0, 90, 90, with no blending at the edges of a dot.
  ASSERT_TRUE(stippleImage(viewOf(teal, w, h, 3), viewOf(out, w, h, 3), 100, 1, 2));
  int dots = 0;
  for (size_t i = 0; i < out.size(); i += 3) {
    const bool paper = out[i] == 255 && out[i + 1] == 255 && out[i + 2] == 255;
    const bool ink = out[i] == 0 && out[i + 1] == 90 && out[i + 2] == 90;
    EXPECT_TRUE(paper || ink) << i;
    dots += ink;
  }
  // 1200 pixels make 300 cells of 2 x 2, so the dots must cover more than one pixel per cell on
  // average.
  EXPECT_GT(dots, w * h / 4);
}

TEST(Crackle, CracksAreDarkenedToAQuarterAndTilesKeptUnlessRaised) {
  const int32_t w = 96, h = 64;
  Bytes src(size_t(w) * h * 3, 200), flat(src.size()), raised(src.size());
  ASSERT_TRUE(crackleRGB(viewOf(src, w, h, 3), viewOf(flat, w, h, 3), 2, 16, 0));
  ASSERT_TRUE(crackleRGB(viewOf(src, w, h, 3), viewOf(raised, w, h, 3), 2, 16, 1));
  // A crack is 200 / 4 = 50. Since both counts together make up the whole image, there are no
  // values in between.
  const int cracks = countValue(flat, 50), kept = countValue(flat, 200);
  EXPECT_EQ(cracks + kept, int(flat.size()));
  EXPECT_GT(cracks, int(flat.size()) / 20);
  EXPECT_GT(kept, int(flat.size()) / 2);
  for (size_t i = 0; i < raised.size(); ++i) {
    // Raising shades the tiles but must not move the cracks. Tile values may only drop, to 125 at
    // the lowest, and some must keep the full 200.
    if (flat[i] == 50) EXPECT_EQ(raised[i], 50);
    else EXPECT_TRUE(raised[i] >= 125 && raised[i] <= 200) << int(raised[i]);
  }
  EXPECT_GT(countValue(raised, 200), 0);
}

TEST(Fingerprint, RidgesThickenWithDarkness) {
  const int32_t w = 50, h = 40;
  Bytes white(size_t(w) * h, 255), black(white.size(), 0), grey(white.size(), 128), out(white.size());
  ASSERT_TRUE(fingerprintPlane(viewOf(white, w, h, 1), viewOf(out, w, h, 1), 6, 3, 0));
  EXPECT_EQ(out, white);
  ASSERT_TRUE(fingerprintPlane(viewOf(black, w, h, 1), viewOf(out, w, h, 1), 6, 3, 0));
  EXPECT_EQ(out, black);
  // The last argument swaps ink and paper, so solid black comes out white.
  ASSERT_TRUE(fingerprintPlane(viewOf(black, w, h, 1), viewOf(out, w, h, 1), 6, 3, 1));
  EXPECT_EQ(out, white);
  ASSERT_TRUE(fingerprintPlane(viewOf(grey, w, h, 1), viewOf(out, w, h, 1), 6, 3, 0));
  const int ink = countValue(out, 0);
  // The output has two values only. Grey 128 must ink about half of the 2000 pixels, between 800
  // and 1200.
  EXPECT_EQ(ink + countValue(out, 255), w * h);
  EXPECT_NEAR(double(ink) / (w * h), 0.5, 0.1);
}

TEST(Gauzy, MixZeroCopiesAndTheStylesOnlyLightenOrDarken) {
  const int32_t w = 60, h = 40;
  Bytes src = makePicture(w, h, 4), out(src.size());
  ASSERT_TRUE(gauzyRGB(viewOf(src, w, h, 4), viewOf(out, w, h, 4), 0.5f, 0.5f, 0.0f, 0));
  EXPECT_EQ(out, src);
  Bytes flat(size_t(w) * h * 3, 120);
  ASSERT_TRUE(gauzyRGB(viewOf(flat, w, h, 3), viewOf(out, w, h, 3), 0.7f, 0.0f, 1.0f, 0));
  // out was sized for four channels, but this call writes three, so only the first 7200 of its
  // 9600 bytes are compared.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + long(flat.size())), flat);
  Bytes screen(src.size()), multiply(src.size());
  ASSERT_TRUE(gauzyRGB(viewOf(src, w, h, 4), viewOf(screen, w, h, 4), 0.4f, 0.2f, 0.8f, 1));
  ASSERT_TRUE(gauzyRGB(viewOf(src, w, h, 4), viewOf(multiply, w, h, 4), 0.4f, 0.2f, 0.8f, 2));
  for (size_t i = 0; i < src.size(); ++i) {
    // Alpha is outside the lighten and darken rules and must be copied.
    if (i % 4 == 3) {
      EXPECT_EQ(screen[i], src[i]);
      continue;
    }
    EXPECT_GE(screen[i], src[i]) << i;
    EXPECT_LE(multiply[i], src[i]) << i;
  }
  // NaN fails every ordered comparison, so a plain range clamp may let it through; it has to be
  // refused explicitly.
  EXPECT_FALSE(gauzyRGB(viewOf(src, w, h, 4), viewOf(out, w, h, 4), std::numeric_limits<float>::quiet_NaN(), 0, 1, 0));
}

TEST(Scribble, WhiteStaysPaperAndDarkFillsWithTheInk) {
  const int32_t w = 80, h = 60;
  Bytes white(size_t(w) * h * 3, 255), navy(white.size()), out(white.size());
  for (size_t i = 0; i < navy.size(); i += 3) navy[i] = 0, navy[i + 1] = 0, navy[i + 2] = 10;
  for (int32_t style : {0, 1}) {
    ASSERT_TRUE(scribbleRGB(viewOf(white, w, h, 3), viewOf(out, w, h, 3), style, 1, 50));
    EXPECT_EQ(out, white) << style;
  }
  // Here the ink takes the picture's colour, and near-black must cover more than 4560 of the 4800
  // pixels. The grey run below passes 0 instead and gets pure black ink.
  ASSERT_TRUE(scribbleRGB(viewOf(navy, w, h, 3), viewOf(out, w, h, 3), 0, 1, 50));
  int inked = 0;
  for (size_t i = 0; i < out.size(); i += 3) inked += out[i] == 0 && out[i + 1] == 0 && out[i + 2] == 10;
  EXPECT_GT(inked, w * h * 95 / 100);
  Bytes grey(white.size(), 140);
  ASSERT_TRUE(scribbleRGB(viewOf(grey, w, h, 3), viewOf(out, w, h, 3), 0, 0, 50));
  const int black = countValue(out, 0);
  EXPECT_EQ(black + countValue(out, 255), int(out.size()));
  // Grey 140 is 115 / 255 = 45 percent dark, so the accepted range of 20 to 60 percent leaves room
  // for uneven strokes.
  EXPECT_GT(black, int(out.size()) / 5);
  EXPECT_LT(black, int(out.size()) * 3 / 5);
}

// One class: the brush's plain mean over the pixels inside the picture.
TEST(OilPaint, OneClassGivesTheMeanAndManyClassesTheMostCommon) {
  Bytes row = {0, 0, 0, 30, 30, 30, 90, 90, 90}, out(9);
  // The brush is cut at the border, not filled with repeated pixels: (0 + 30) / 2 = 15, (0 + 30 +
  // 90) / 3 = 40 and (30 + 90) / 2 = 60.
  ASSERT_TRUE(oilPaintRGB(viewOf(row, 3, 1, 3), viewOf(out, 3, 1, 3), 1, 1, 0));
  EXPECT_EQ(out, (Bytes{15, 15, 15, 40, 40, 40, 60, 60, 60}));
  Bytes spot = {10, 10, 10, 10, 10, 10, 200, 200, 200, 10, 10, 10, 10, 10, 10}, painted(15);
  // With 256 classes the single 200 is outvoted in every window, even at the middle, where it
  // meets four pixels of 10.
  ASSERT_TRUE(oilPaintRGB(viewOf(spot, 5, 1, 3), viewOf(painted, 5, 1, 3), 2, 256, 0));
  EXPECT_EQ(painted, Bytes(15, 10));
  // Per channel: red and green follow their own majorities.
  Bytes mixed = {200, 0, 5, 200, 0, 5, 0, 90, 5}, perChannel(9);
  // Radius 2 reaches the whole row from each pixel. Red votes 200, 200, 0 and green 0, 0, 90, so
  // the third pixel becomes 200, 0, 5.
  ASSERT_TRUE(oilPaintRGB(viewOf(mixed, 3, 1, 3), viewOf(perChannel, 3, 1, 3), 2, 16, 2));
  EXPECT_EQ(perChannel, (Bytes{200, 0, 5, 200, 0, 5, 200, 0, 5}));
  Bytes flat(size_t(30) * 20 * 4, 77), flatOut(flat.size());
  ASSERT_TRUE(oilPaintRGB(viewOf(flat, 30, 20, 4), viewOf(flatOut, 30, 20, 4), 5, 40, 1));
  EXPECT_EQ(flatOut, flat);
}

}  // namespace
}  // namespace mur::test
