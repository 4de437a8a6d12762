// "Fader", "Reflection" and "Borderize": rectangles, mirrors and rings.
#include <algorithm>

#include "core/pixel_transfer.h"
#include "imaging/colour_models.h"
#include "own_filters_support.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

FilterArgs faderArgs(int32_t top, int32_t bottom, int32_t left, int32_t right, uint8_t s1, uint8_t s2, uint8_t s3,
                     uint8_t s4) {
  FilterArgs a;
  a.level[0] = top, a.level[1] = bottom, a.level[2] = left, a.level[3] = right;
  a.sw[0] = s1, a.sw[1] = s2, a.sw[2] = s3, a.sw[3] = s4;
  return a;
}

std::vector<int> alphas(const Image &img) {
  std::vector<int> a;
  for (size_t i = 3; i < img.px.size(); i += 4) a.push_back(img.px[i]);
  return a;
}

TEST(OwnFader, FactorsRunLinearlyAcrossTheRectangle) {
  struct Case {
    int32_t w, h;
    FilterArgs args;
    std::vector<int> alpha;
  };
  const Case cases[] = {
      // Across: 0, 1, 2 x 200, clamped.
      {3, 1, faderArgs(500, 500, 0, 1000, 0, 0, 0, 1), {0, 200, 255}},
      // Down: 2 x level1 = 0 to 2 x level2 = 2, across a constant 0.5.
      {1, 3, faderArgs(0, 1000, 250, 250, 0, 0, 0, 1), {0, 100, 200}},
      // Both: rows 0, 1 / columns 1, 2.
      {2, 2, faderArgs(0, 500, 500, 1000, 0, 0, 0, 1), {0, 0, 200, 255}},
      // One pixel: the start factors, 2 x level3 x 2 x level1 = 0.5.
      {1, 1, faderArgs(500, 0, 250, 1000, 0, 0, 0, 1), {100}},
      // Without switch4 alpha stays.
      {3, 1, faderArgs(0, 0, 0, 0, 0, 0, 0, 0), {200, 200, 200}},
  };
  for (const Case &c : cases) {
    const Image in(c.w, c.h, {90, 60, 30, 200});
    EXPECT_EQ(alphas(filtered(in, "Fader", c.args)), c.alpha) << c.w << "x" << c.h;
  }
}

TEST(OwnFader, ScalesSaturationAndLightnessThroughHSL) {
  Image in(3, 1, {200, 100, 50, 200});
  auto expected = [](double fs, double fl) {
    double h, s, l;
    RGBToHSL(200, 100, 50, &h, &s, &l);
    uint8_t r, g, b;
    HSLToRGB(h, std::clamp(fs * s, 0.0, 1.0), std::clamp(fl * l, 0.0, 1.0), &r, &g, &b);
    return Px{r, g, b, 200};
  };
  // All four levels at 0.5: a factor of 1, so only the round trip.
  const Image same = filtered(in, "Fader", faderArgs(500, 500, 500, 500, 0, 1, 1, 1));
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(same.pixel(x, 0), expected(1, 1));
  // Saturation alone, factor 0 / 1 / 2 across.
  const Image ramp = filtered(in, "Fader", faderArgs(500, 500, 0, 1000, 0, 1, 0, 0));
  EXPECT_EQ(ramp.pixel(0, 0), expected(0, 1));
  EXPECT_EQ(ramp.pixel(2, 0), expected(2, 1));
  const Image dark = filtered(in, "Fader", faderArgs(500, 500, 0, 0, 0, 0, 1, 0));
  EXPECT_EQ(dark.pixel(1, 0), (Px{0, 0, 0, 200}));
}

class FaderOnLayer : public Document {};

// switch1 = 1 takes the current layer's data extents; without a usable
// current layer the rectangle is empty and nothing changes.
TEST_F(FaderOnLayer, TakesTheRectangleFromTheCurrentLayer) {
  const Image in(6, 5, {90, 60, 30, 200});
  const FilterArgs zero = faderArgs(0, 0, 0, 0, 1, 0, 0, 1);
  EXPECT_EQ(filtered(in, "Fader", zero).px, in.px);
  makeCurrent(1);
  clearLayer(engine().layers.slots[1], 0, 0, 0, 0);
  EXPECT_EQ(filtered(in, "Fader", zero).px, in.px);  // no pixel with alpha: an empty extent
  setPx(1, 1, 2, 0, 0, 0, 9);
  setPx(1, 3, 3, 0, 0, 0, 9);
  const Image out = filtered(in, "Fader", zero);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 3;
      EXPECT_EQ(out.pixel(x, y)[3], inside ? 0 : 200) << x << "," << y;
    }
}

// A column image: row y holds (y, 2y, 3y, 100 + y).
Image rows(int32_t w, int32_t h) {
  Image img(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img.set(x, y, {uint8_t(y), uint8_t(2 * y), uint8_t(3 * y), uint8_t(100 + y)});
  return img;
}

Px rowPixel(int32_t y, int alpha) { return {y, 2 * y, 3 * y, alpha}; }

FilterArgs reflectionArgs(int32_t l1, int32_t l2, int32_t l3, int32_t l4, uint8_t s1, uint8_t s2) {
  FilterArgs a;
  a.level[0] = l1, a.level[1] = l2, a.level[2] = l3, a.level[3] = l4;
  a.sw[0] = s1, a.sw[1] = s2;
  return a;
}

TEST(OwnReflection, MirrorsTheRowsAboveTheStartRow) {
  // H0 = trunc(0.5 x 31) = 15, S = 14, dY = 1, dA = 0: row 14 + i is row 13 - i.
  const Image out = filtered(rows(2, 32), "Reflection", reflectionArgs(500, 1000, 0, 250, 0, 1));
  for (int32_t y = 0; y < 14; ++y) EXPECT_EQ(out.pixel(1, y), rowPixel(y, 100 + y));
  for (int32_t i = 0; i <= 13; ++i) EXPECT_EQ(out.pixel(0, 14 + i), rowPixel(13 - i, 113 - i)) << i;
  for (int32_t y = 28; y < 32; ++y) EXPECT_EQ(out.pixel(1, y), (Px{0, 0, 0, 0})) << y;  // above the top
}

// Fewer than 16 rows fade by one step of level2 x level3 a row.
TEST(OwnReflection, ShortImagesFadeByWholeSteps) {
  // H0 = 3, S = 2; alpha factors 1, 0.5, 0, -0.5 ...
  const Image out = filtered(rows(1, 8), "Reflection", reflectionArgs(500, 1000, 500, 250, 0, 1));
  EXPECT_EQ(out.pixel(0, 2), rowPixel(1, 101));
  EXPECT_EQ(out.pixel(0, 3), rowPixel(0, 50));
  for (int32_t y = 4; y < 8; ++y) EXPECT_EQ(out.pixel(0, y), (Px{0, 0, 0, 0}));
}

TEST(OwnReflection, StartRows) {
  Image in = rows(2, 32);
  for (int32_t y = 20; y < 32; ++y) in.set(0, y, {0, 0, 0, 0});  // column 0: last opaque row 19
  for (int32_t y = 16; y < 32; ++y) in.set(1, y, {0, 0, 0, 0});  // column 1: nothing below H0
  const FilterArgs scan = reflectionArgs(500, 1000, 0, 250, 0, 0);
  const Image out = filtered(in, "Reflection", scan);
  EXPECT_EQ(out.pixel(0, 19), rowPixel(18, 118));  // S = 19 reads row 18 first
  EXPECT_EQ(out.pixel(0, 18), rowPixel(18, 118));
  EXPECT_EQ(out.pixel(1, 14), rowPixel(13, 113));  // S = H0 - 1 = 14
  EXPECT_EQ(out.pixel(1, 15), rowPixel(12, 112));
  // Any switch1 other than 0 or 1 acts as 0.
  FilterArgs other = scan;
  other.sw[0] = 2;
  EXPECT_EQ(filtered(in, "Reflection", other).px, out.px);
  other.sw[0] = 255;
  EXPECT_EQ(filtered(in, "Reflection", other).px, out.px);

  // switch1 = 1: the lowest row with alpha above 253, for every column.
  Image marked = rows(2, 32);
  marked.set(1, 6, {6, 12, 18, 254});
  const Image common = filtered(marked, "Reflection", reflectionArgs(500, 1000, 0, 250, 1, 0));
  EXPECT_EQ(common.pixel(0, 5), rowPixel(5, 105));
  EXPECT_EQ(common.pixel(0, 6), rowPixel(5, 105));
  EXPECT_EQ(common.pixel(0, 7), rowPixel(4, 104));
  EXPECT_EQ(common.pixel(1, 6), rowPixel(5, 105));
}

// A level1 far beyond 1 puts the start row billions of rows above the
// image: computed in 64 bits, the rows above are skipped at once.
TEST(OwnReflection, HugeLevelsStartFarAboveTheImage) {
  const Image out = filtered(rows(2, 2048), "Reflection", reflectionArgs(2000000000, 1000, 0, 250, 0, 1));
  for (int32_t y = 0; y < 2048; ++y) ASSERT_EQ(out.pixel(1, y), (Px{0, 0, 0, 0})) << y;
  // The other way: the start row lies below the image and nothing changes.
  const Image none = filtered(rows(2, 2048), "Reflection", reflectionArgs(-2000000000, 1000, 0, 250, 0, 0));
  EXPECT_EQ(none.px, rows(2, 2048).px);
}

FilterArgs borderArgs(int32_t position, int32_t rings, uint8_t inPlace = 0) {
  FilterArgs a;
  a.level[0] = position, a.level[1] = rings, a.inPlace = inPlace;
  return a;
}

TEST(OwnBorderize, PaintsRingsInSampledColours) {
  Image in(6, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) in.set(x, y, {uint8_t(10 * y), uint8_t(x), 7, 200});
  // p = 0: ring k takes the colour of (0, k).
  const Image out = filtered(in, "Borderize", borderArgs(0, 1000));
  EXPECT_EQ(out.pixel(0, 3), (Px{0, 0, 7, 200}));
  EXPECT_EQ(out.pixel(4, 1), (Px{10, 0, 7, 200}));
  EXPECT_EQ(out.pixel(3, 2), (Px{20, 0, 7, 200}));
  // In place, ring 1 samples (0, 1) after ring 0 painted it.
  Image s = in, d = in;
  applyTo(s, d, "Borderize", borderArgs(0, 1000, 1));
  EXPECT_EQ(d.pixel(4, 1), (Px{0, 0, 7, 200}));
  // p = 0.3: (right, trunc(0.05 x 4 x 6) = 1); one ring of the three.
  const Image side = filtered(in, "Borderize", borderArgs(300, 400));
  EXPECT_EQ(side.pixel(0, 0), (Px{10, 5, 7, 200}));
  EXPECT_EQ(side.pixel(1, 1), in.pixel(1, 1));
}

// At 0.5 and 0.75 the sample lies just outside the image: black rings.
TEST(OwnBorderize, SamplesOutsideGiveBlackRings) {
  const Image in(6, 4, {50, 60, 70, 200});
  for (int32_t position : {500, 750}) {
    const Image out = filtered(in, "Borderize", borderArgs(position, 1000));
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(out.pixel(x, y), (Px{0, 0, 0, 200})) << position;
  }
  EXPECT_EQ(filtered(in, "Borderize", borderArgs(500, 0)).px, in.px);
}

// Rings beyond half the smaller side would cross over each other.
TEST(OwnBorderize, RingsStopAtHalfTheSmallerSide) {
  Image in(4, 10);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 4; ++x) in.set(x, y, {uint8_t(20 * y), 0, 0, 255});
  const Image full = filtered(in, "Borderize", borderArgs(0, 1000));
  EXPECT_EQ(filtered(in, "Borderize", borderArgs(0, 2000000000)).px, full.px);
  EXPECT_EQ(full.pixel(1, 5), (Px{20, 0, 0, 255}));
}

}  // namespace
}  // namespace mur::test
