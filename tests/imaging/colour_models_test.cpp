#include "imaging/colour_models.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace mur {
namespace {

using Rgb = std::array<int, 3>;

Rgb hsvToRgb(double h, double s, double v) {
  uint8_t r, g, b;
  HSVToRGB(h, s, v, &r, &g, &b);
  return {r, g, b};
}
Rgb hslToRgb(double h, double s, double l) {
  uint8_t r, g, b;
  HSLToRGB(h, s, l, &r, &g, &b);
  return {r, g, b};
}
Rgb xyzToRgb(double x, double y, double z) {
  uint8_t r, g, b;
  XYZToRGB(x, y, z, &r, &g, &b);
  return {r, g, b};
}
Rgb cmykToRgb(double c, double m, double y, double k) {
  uint8_t r, g, b;
  CMYKToRGB(c, m, y, k, &r, &g, &b);
  return {r, g, b};
}

// Visits a coarse grid of the RGB cube (every fifth level, ends included).
template <class F>
void forRgbGrid(F &&f) {
  for (int r = 0; r <= 255; r += 5)
    for (int g = 0; g <= 255; g += 5)
      for (int b = 0; b <= 255; b += 5) f(r, g, b);
}

// A round trip through truncating conversions may lose one level per channel
// but never gains one: rounding to nearest would overshoot somewhere.
void expectTruncatedRoundTrip(const Rgb &in, const Rgb &out, const char *model) {
  for (int c = 0; c < 3; ++c) {
    ASSERT_LE(out[c], in[c]) << model << " channel " << c << " of " << in[0] << "," << in[1] << "," << in[2];
    ASSERT_GE(out[c], in[c] - 1) << model << " channel " << c << " of " << in[0] << "," << in[1] << "," << in[2];
  }
}

TEST(ColourModels, GreysHaveNoHue) {
  for (int grey : {0, 1, 128, 254, 255}) {
    double h, s, v;
    RGBToHSV(grey, grey, grey, &h, &s, &v);
    EXPECT_EQ(h, -1.0) << grey;
    EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(v, grey / 255.0);
    RGBToHSL(grey, grey, grey, &h, &s, &v);
    EXPECT_EQ(h, 0.0) << grey;
    EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(v, grey / 255.0);
    // And back: saturation 0 takes the grey path, whatever the hue says.
    EXPECT_EQ(hsvToRgb(-1.0, 0.0, grey * kInv255), (Rgb{grey, grey, grey}));
    EXPECT_EQ(hslToRgb(0.0, 0.0, grey * kInv255), (Rgb{grey, grey, grey}));
  }
}

TEST(ColourModels, HueOfEveryBranchAndWrap) {
  // Each row: which channel is the maximum, and the negative-hue wrap for red.
  struct Case { Rgb rgb; double hsv, hsl; } cases[] = {
      {{255, 0, 0}, 0, 0},       {{0, 255, 0}, 120, 120},   {{0, 0, 255}, 240, 240},
      {{200, 100, 50}, 20, 20},  {{255, 0, 51}, 348, 348},  // red max, g < b: wraps past 0
      {{51, 255, 0}, 108, 108},  {{0, 51, 255}, 228, 228},
  };
  for (const auto &c : cases) {
    double h, s, v;
    RGBToHSV(c.rgb[0], c.rgb[1], c.rgb[2], &h, &s, &v);
    EXPECT_NEAR(h, c.hsv, 1e-9) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
    EXPECT_GE(h, 0.0);
    EXPECT_LT(h, 360.0);
    RGBToHSL(c.rgb[0], c.rgb[1], c.rgb[2], &h, &s, &v);
    EXPECT_NEAR(h, c.hsl, 1e-9) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
  }
}

TEST(ColourModels, SaturationValueAndLightnessOfAKnownColour) {
  double h, s, v;
  RGBToHSV(200, 100, 50, &h, &s, &v);
  EXPECT_NEAR(s, 0.75, 1e-12);
  EXPECT_NEAR(v, 0.784314, 1e-6);
  RGBToHSL(200, 100, 50, &h, &s, &v);
  EXPECT_NEAR(s, 0.6, 1e-12);
  EXPECT_NEAR(v, 0.490196, 1e-6);
  // Light colours take the other saturation formula: (255, 128, 128) has
  // L = 383/510 and S = 127/127 = 1.
  RGBToHSL(255, 128, 128, &h, &s, &v);
  EXPECT_NEAR(v, 383.0 / 510.0, 1e-12);
  EXPECT_NEAR(s, 1.0, 1e-12);
}

TEST(ColourModels, HslTiesAreDecidedForRedThenGreen) {
  // The branches agree on paper but not in the last bit: red's formula gives
  // a hair above 60 for (100, 100, 3) where green's gives a hair below, and
  // green's gives exactly 180 for cyan where blue's gives a hair below.
  double h, s, l;
  RGBToHSL(100, 100, 3, &h, &s, &l);
  EXPECT_GT(h, 60.0);
  EXPECT_NEAR(h, 60.0, 1e-12);
  RGBToHSL(0, 255, 255, &h, &s, &l);
  EXPECT_EQ(h, 180.0);
  RGBToHSL(10, 200, 200, &h, &s, &l);
  EXPECT_EQ(h, 180.0);
  // HSV ties land on the same hue whichever branch wins; the hues still hold.
  RGBToHSV(255, 255, 0, &h, &s, &l);
  EXPECT_NEAR(h, 60.0, 1e-12);
  RGBToHSV(255, 0, 255, &h, &s, &l);
  EXPECT_NEAR(h, 300.0, 1e-12);
  RGBToHSV(0, 255, 255, &h, &s, &l);
  EXPECT_NEAR(h, 180.0, 1e-12);
}

TEST(ColourModels, HsvToRgbCoversEverySectorAndTruncates) {
  const struct { double hue; Rgb rgb; } sectors[] = {
      {30, {255, 127, 0}}, {90, {127, 255, 0}},  {150, {0, 255, 127}},
      {210, {0, 127, 255}}, {270, {127, 0, 255}}, {330, {255, 0, 127}},
  };
  for (const auto &c : sectors) EXPECT_EQ(hsvToRgb(c.hue, 1.0, 1.0), c.rgb) << c.hue;
  // 127.5 is truncated, not rounded.
  EXPECT_EQ(hsvToRgb(0.0, 1.0, 0.5), (Rgb{127, 0, 0}));
  EXPECT_EQ(hslToRgb(0.0, 1.0, 0.25), (Rgb{127, 0, 0}));
  // 360 is 0.
  EXPECT_EQ(hsvToRgb(360.0, 0.6, 0.7), hsvToRgb(0.0, 0.6, 0.7));
  EXPECT_EQ(hsvToRgb(360.0, 0.6, 0.7), (Rgb{178, 71, 71}));
}

TEST(ColourModels, HsvToRgbWrapsHuesOutsideTheTurn) {
  // Callers wrap or clamp; an unwrapped hue still lands in a defined sector.
  EXPECT_EQ(hsvToRgb(390.0, 1.0, 1.0), hsvToRgb(30.0, 1.0, 1.0));
  EXPECT_EQ(hsvToRgb(-30.0, 1.0, 1.0), hsvToRgb(330.0, 1.0, 1.0));
  EXPECT_EQ(hsvToRgb(-1.0, 1.0, 1.0), hsvToRgb(359.0, 1.0, 1.0));
  EXPECT_EQ(hsvToRgb(std::nextafter(360.0, 0.0), 1.0, 1.0), (Rgb{255, 0, 0}));
  EXPECT_EQ(hsvToRgb(std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0), (Rgb{255, 0, 0}));
  EXPECT_EQ(hsvToRgb(1e300, 1.0, 1.0).size(), 3u);  // defined, whatever the sector
}

TEST(ColourModels, HueToChannelWrapsOnceAndPicksItsSegment) {
  const struct { double h; int32_t want; } cases[] = {
      {30, 127},    // rising: 0.5 of the way
      {120, 255},   // plateau
      {210, 127},   // falling
      {300, 0},     // floor
      {-120, 0},    // the blue of a hue-0 colour works on 240
      {370, 42},    // 10 after one wrap: trunc(255 / 6)
      {-350, 42},
      {420, 255},   // 60 after the wrap
      {360, 0},     // 360 itself is not wrapped: it is on the floor
  };
  for (const auto &c : cases) EXPECT_EQ(HueToChannel(0.0, 1.0, c.h), c.want) << c.h;
  EXPECT_EQ(HueToChannel(0.2, 0.6, 360.0), 51);  // trunc(0.2 * 255)
  EXPECT_EQ(HueToChannel(0.2, 0.6, 100.0), 153);  // trunc(0.6 * 255)
  EXPECT_EQ(HueToChannel(0.0, 1.0, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ColourModels, PrimariesComeBackUnchanged) {
  for (const Rgb &c : {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}}) {
    double h, s, v;
    RGBToHSV(c[0], c[1], c[2], &h, &s, &v);
    EXPECT_EQ(hsvToRgb(h, s, v), c);
    RGBToHSL(c[0], c[1], c[2], &h, &s, &v);
    EXPECT_EQ(hslToRgb(h, s, v), c);
  }
}

TEST(ColourModels, HsvAndHslRoundTripsOnlyEverLoseOneLevel) {
  forRgbGrid([](int r, int g, int b) {
    double h, s, v;
    RGBToHSV(r, g, b, &h, &s, &v);
    expectTruncatedRoundTrip({r, g, b}, hsvToRgb(h, s, v), "hsv");
    RGBToHSL(r, g, b, &h, &s, &v);
    expectTruncatedRoundTrip({r, g, b}, hslToRgb(h, s, v), "hsl");
  });
}

TEST(ColourModels, XyzAndLabOfWhiteAndRed) {
  double x, y, z, l, a, b;
  RGBToXYZ(255, 255, 255, &x, &y, &z);
  EXPECT_NEAR(x, 95.05, 1e-9);
  EXPECT_NEAR(y, 100.0, 1e-9);
  EXPECT_NEAR(z, 108.9, 1e-9);
  XYZToLab(x, y, z, &l, &a, &b);
  EXPECT_NEAR(l, 100.0, 1e-9);
  EXPECT_NEAR(a, 0.0, 0.02);
  EXPECT_NEAR(b, 0.0, 0.02);
  EXPECT_EQ(xyzToRgb(x, y, z), (Rgb{255, 255, 255}));

  RGBToXYZ(255, 0, 0, &x, &y, &z);
  EXPECT_NEAR(x, 41.24, 1e-9);
  EXPECT_NEAR(y, 21.26, 1e-9);
  EXPECT_NEAR(z, 1.93, 1e-9);
  // The matrices are not exact inverses: red comes back one level short.
  EXPECT_EQ(xyzToRgb(x, y, z), (Rgb{254, 0, 0}));
  XYZToLab(x, y, z, &l, &a, &b);
  EXPECT_NEAR(l, 53.23, 0.01);
  EXPECT_NEAR(a, 80.11, 0.01);
  EXPECT_NEAR(b, 67.22, 0.01);

  RGBToXYZ(0, 0, 0, &x, &y, &z);
  EXPECT_EQ(x, 0.0);
  XYZToLab(x, y, z, &l, &a, &b);
  EXPECT_NEAR(l, 0.0, 1e-9);  // the linear toe: 116 * 16/116 - 16
}

TEST(ColourModels, DarkChannelsUseTheLinearSegment) {
  // 10/255 = 0.0392 is below 0.04045: c / 12.92, no power.
  double x, y, z;
  RGBToXYZ(0, 10, 0, &x, &y, &z);
  EXPECT_NEAR(y, 0.7152 * (10.0 / 255.0 / 12.92) * 100.0, 1e-12);
  RGBToXYZ(0, 11, 0, &x, &y, &z);
  EXPECT_NEAR(y, 0.7152 * std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4) * 100.0, 1e-12);
}

TEST(ColourModels, XyzToRgbClampsOutOfGamut) {
  // Pure Z: red goes negative (clamped to 0), blue past 1 (clamped to 255).
  EXPECT_EQ(xyzToRgb(0.0, 0.0, 200.0), (Rgb{0, 81, 255}));
  EXPECT_EQ(xyzToRgb(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0), (Rgb{0, 0, 0}));
}

TEST(ColourModels, LabInvertsXyzOnBothSegments) {
  // Bright (cube root) and very dark (linear toe) components.
  const double samples[][3] = {{41.24, 21.26, 1.93}, {95.05, 100.0, 108.9}, {0.3, 0.5, 0.2}, {20.0, 0.4, 60.0}};
  for (const auto &s : samples) {
    double l, a, b, x, y, z;
    XYZToLab(s[0], s[1], s[2], &l, &a, &b);
    LabToXYZ(l, a, b, &x, &y, &z);
    EXPECT_NEAR(x, s[0], 1e-9);
    EXPECT_NEAR(y, s[1], 1e-9);
    EXPECT_NEAR(z, s[2], 1e-9);
  }
  // Components that would go below 0 are set to 0.
  double x, y, z;
  LabToXYZ(0.0, -500.0, 500.0, &x, &y, &z);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(z, 0.0);
}

TEST(ColourModels, LabRoundTripOnlyEverLosesOneLevel) {
  forRgbGrid([](int r, int g, int b) {
    double x, y, z, l, a, bb;
    RGBToXYZ(r, g, b, &x, &y, &z);
    XYZToLab(x, y, z, &l, &a, &bb);
    uint8_t o[3];
    LabToRGB(l, a, bb, &o[0], &o[1], &o[2]);
    expectTruncatedRoundTrip({r, g, b}, {o[0], o[1], o[2]}, "lab");
  });
}

TEST(ColourModels, Cmyk) {
  double c, m, y, k;
  CMYToCMYK(1.0, 1.0, 1.0, &c, &m, &y, &k);  // black
  EXPECT_EQ(c, 0.0);
  EXPECT_EQ(m, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(k, 1.0);
  EXPECT_EQ(cmykToRgb(c, m, y, k), (Rgb{0, 0, 0}));

  CMYToCMYK(0.2, 0.5, 0.8, &c, &m, &y, &k);  // K is the smallest
  EXPECT_EQ(k, 0.2);
  EXPECT_NEAR(c, 0.0, 1e-15);
  EXPECT_NEAR(m, 0.375, 1e-15);
  EXPECT_NEAR(y, 0.75, 1e-15);
  CMYToCMYK(0.9, 0.3, 0.6, &c, &m, &y, &k);
  EXPECT_EQ(k, 0.3);

  // Not clamped: trunc(1.5 * 255) = 382 keeps its low byte 126; trunc(-127.5)
  // = -127 keeps 129.
  EXPECT_EQ(cmykToRgb(-0.5, 0.0, 1.5, 0.0), (Rgb{126, 255, 129}));

  for (int r = 0; r <= 255; ++r)
    for (int g = 0; g <= 255; g += 3)
      for (int b = 0; b <= 255; b += 7) {
        CMYToCMYK(1.0 - r * kInv255, 1.0 - g * kInv255, 1.0 - b * kInv255, &c, &m, &y, &k);
        expectTruncatedRoundTrip({r, g, b}, cmykToRgb(c, m, y, k), "cmyk");
      }
}

TEST(ColourModels, TruncationToIntegerIsDefinedEverywhere) {
  EXPECT_EQ(truncToInt(2.9), 2);
  EXPECT_EQ(truncToInt(-2.9), -2);
  EXPECT_EQ(truncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(truncToInt(1e300), INT64_MAX);
  EXPECT_EQ(truncToInt(-std::numeric_limits<double>::infinity()), INT64_MIN);
}

}  // namespace
}  // namespace mur
