// The own filters that map each pixel on its own.
#include "imaging/colour_models.h"
#include "own_filters_support.h"

namespace mur::test {
namespace {

struct PixelCase {
  const char *name;
  FilterArgs args;
  Px in, out;
};

FilterArgs levels(int32_t l1, int32_t l2 = 0, int32_t l3 = 0, int32_t l4 = 0) {
  FilterArgs a;
  a.level[0] = l1, a.level[1] = l2, a.level[2] = l3, a.level[3] = l4;
  return a;
}

FilterArgs switches(uint8_t s1, uint8_t s2 = 0, uint8_t s3 = 0, uint8_t s4 = 0) {
  FilterArgs a;
  a.sw[0] = s1, a.sw[1] = s2, a.sw[2] = s3, a.sw[3] = s4;
  return a;
}

FilterArgs withSwitches(FilterArgs a, uint8_t s1, uint8_t s2, uint8_t s3, uint8_t s4) {
  a.sw[0] = s1, a.sw[1] = s2, a.sw[2] = s3, a.sw[3] = s4;
  return a;
}

// The formulas on single pixels; alpha 77 shows which filters keep it.
TEST(OwnPixelFilters, MapEachPixel) {
  const PixelCase cases[] = {
      // Threshold at 255 x level1 on the grey (r + g + b) / 3.
      {"Basic Threshold", levels(0), {0, 0, 0, 77}, {255, 255, 255, 77}},
      {"Basic Threshold", levels(1000), {255, 255, 254, 77}, {0, 0, 0, 77}},
      {"Basic Threshold", levels(1000), {255, 255, 255, 77}, {255, 255, 255, 77}},
      {"Basic Threshold", levels(500), {128, 127, 127, 77}, {0, 0, 0, 77}},  // grey 127 < 127.5
      {"Basic Threshold", levels(500), {129, 128, 127, 77}, {255, 255, 255, 77}},
      {"Grayscale", {}, {10, 20, 33, 77}, {21, 21, 21, 77}},
      {"Grayscale", {}, {255, 255, 254, 77}, {254, 254, 254, 77}},
      {"Invert", {}, {0, 100, 255, 77}, {255, 155, 0, 77}},
      // T = trunc((1 - level1) x 255): 255 at level 0.
      {"Hyper Contrast", levels(0), {100, 100, 100, 77}, {113, 113, 113, 77}},
      // At level 1, T would be 0 and becomes 1: a hard step between 127 and 128.
      {"Hyper Contrast", levels(1000), {127, 127, 127, 77}, {0, 0, 0, 77}},
      {"Hyper Contrast", levels(1000), {128, 128, 128, 77}, {255, 255, 255, 77}},
      // Channel: one switch turns a channel into the alpha of a primary.
      {"Channel", switches(1), {200, 10, 30, 255}, {255, 0, 0, 200}},
      {"Channel", switches(1), {0, 10, 30, 255}, {0, 0, 0, 0}},
      {"Channel", switches(0, 1), {200, 10, 30, 255}, {0, 255, 0, 10}},
      {"Channel", switches(0, 0, 1), {200, 10, 0, 255}, {0, 0, 0, 0}},
      {"Channel", switches(2, 2, 2), {200, 10, 30, 255}, {200, 10, 30, 255}},  // only 1 switches on
      // With several, the later step wins: green was zeroed by the red step.
      {"Channel", switches(1, 1), {200, 10, 30, 255}, {0, 0, 0, 0}},
      {"Channel", switches(1, 0, 1), {200, 10, 30, 255}, {0, 0, 0, 0}},
      // Clamp: below 255 x level1 -> 255 x level2, then above 255 x level3 -> 255 x level4.
      {"Clamp", withSwitches(levels(500, 0, 1000, 1000), 1, 1, 1, 1), {100, 127, 128, 200}, {0, 0, 128, 200}},
      {"Clamp", withSwitches(levels(0, 0, 500, 1000), 1, 0, 1, 0), {127, 200, 128, 200}, {127, 200, 255, 200}},
      // The replaced value is tested again: 10 -> 255 x 0.6 = 153 -> above 127.5 -> 25.
      {"Clamp", withSwitches(levels(100, 600, 500, 100), 1, 1, 1, 1), {10, 10, 10, 10}, {25, 25, 25, 25}},
      {"Clamp", withSwitches(levels(100, 2000, 2000, 0), 0, 0, 0, 1), {10, 10, 10, 10}, {10, 10, 10, 255}},
  };
  for (const PixelCase &c : cases) {
    Image src(1, 1);
    src.set(0, 0, {uint8_t(c.in[0]), uint8_t(c.in[1]), uint8_t(c.in[2]), uint8_t(c.in[3])});
    EXPECT_EQ(filtered(src, c.name, c.args).pixel(0, 0), c.out) << c.name << " " << c.in[0] << "," << c.in[1];
  }
}

// Through the colour models and back, by the models' own bytes.
TEST(OwnPixelFilters, AdjustLabShiftsFromTheMiddle) {
  Image src(3, 1);
  src.set(0, 0, {200, 100, 50, 9});
  src.set(1, 0, {33, 66, 99, 9});
  src.set(2, 0, {0, 0, 0, 9});
  const Image same = filtered(src, "Adjust Lab", levels(500, 500, 500));
  for (int32_t x = 0; x < 3; ++x) {
    const uint8_t *p = src.at(x, 0);
    double X, Y, Z, L, a, b;
    RGBToXYZ(p[0], p[1], p[2], &X, &Y, &Z);
    XYZToLab(X, Y, Z, &L, &a, &b);
    uint8_t r, g, bl;
    LabToRGB(L, a, b, &r, &g, &bl);
    EXPECT_EQ(same.pixel(x, 0), (Px{r, g, bl, 9}));
  }
  // level1 = 1: L + 100 on black is white at most.
  const Image lighter = filtered(src, "Adjust Lab", levels(1000, 500, 500));
  double X, Y, Z, L, a, b;
  RGBToXYZ(0, 0, 0, &X, &Y, &Z);
  XYZToLab(X, Y, Z, &L, &a, &b);
  uint8_t r, g, bl;
  LabToRGB(L + 100.0, a, b, &r, &g, &bl);
  EXPECT_EQ(lighter.pixel(2, 0), (Px{r, g, bl, 9}));
  EXPECT_GT(r, 250);
}

// With inPlace 0 the destination starts as a copy of the source, so filters
// that write colour only keep the source alpha, not the destination's.
TEST(OwnPixelFilters, ColourOnlyFiltersKeepTheSourceAlpha) {
  Image src(2, 1);
  src.set(0, 0, {1, 2, 3, 40});
  src.set(1, 0, {4, 5, 6, 0});
  for (const char *name : {"Grayscale", "Invert", "Basic Threshold", "Hyper Contrast", "Adjust Lab"}) {
    Image s = src, d(2, 1, {99, 99, 99, 99});
    applyTo(s, d, name, {});
    EXPECT_EQ(d.pixel(0, 0)[3], 40) << name;
    EXPECT_EQ(d.pixel(1, 0)[3], 0) << name;
  }
  // In place, they read and keep the destination's own alpha.
  Image s = src, d(2, 1, {10, 10, 10, 99});
  FilterArgs a;
  a.inPlace = 1;
  applyTo(s, d, "Invert", a);
  EXPECT_EQ(d.pixel(0, 0), (Px{245, 245, 245, 99}));
}

}  // namespace
}  // namespace mur::test
