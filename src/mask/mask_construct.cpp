/*
 * Builds masks by testing document pixels one at a time and writing a single value into the plane
 * where the test passes. Each function prepares its limits and reference once, then hands a small
 * test to selectPixels or selectImagePixels, which skip null images and a missing plane and run
 * the rows in parallel. The tests therefore only read what they capture. Apart from the difference
 * mask, which takes a raw plane value, the functions turn a strength into that value with
 * maskFromStrength.
 */
#include "mask/mask_construct.h"

#include <cstdlib>

#include "imaging/colour_models.h"

namespace mur {
namespace {

// Byte differences in 64 bits: the reference components come from the host
// as any int32.
inline int64_t distance(uint8_t byte, int32_t reference) { return std::llabs(int64_t(byte) - reference); }

// The bytes are compared as ints, so a reference component outside 0-255 matches no pixel instead
// of wrapping onto one.
inline bool sameColour(const uint8_t *p, int32_t r, int32_t g, int32_t b) {
  return p[0] == r && p[1] == g && p[2] == b;
}

inline double hsvHue(int32_t r, int32_t g, int32_t b) {
  double h, s, v;
  RGBToHSV(r, g, b, &h, &s, &v);
  return h;
}

}  // namespace

void createMaskFromDiffRGBA32(const uint8_t *a, const uint8_t *b, int32_t value) {
  if (!a || !b) return;
  // The value goes into the plane as its low 16 bits, with no strength conversion.
  selectPixels(uint16_t(value), [&](size_t i) {
    const uint8_t *pa = a + i * 4, *pb = b + i * 4;
    return pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2] || pa[3] != pb[3];
  });
}

void createMaskFromRGBA32Colour(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t strength) {
  selectImagePixels<4>(rgba32, maskFromStrength(strength), [&](const uint8_t *p) { return sameColour(p, r, g, b); });
}

void createMaskFromRGB24Colour(const uint8_t *rgb24, int32_t r, int32_t g, int32_t b, int32_t strength) {
  selectImagePixels<3>(rgb24, maskFromStrength(strength), [&](const uint8_t *p) { return sameColour(p, r, g, b); });
}

void createMaskFromFloodMask(const uint8_t *flood, int32_t strength) {
  // Only a flag of exactly 1 selects; any other non-zero byte is ignored.
  selectImagePixels<1>(flood, maskFromStrength(strength), [](const uint8_t *p) { return *p == 1; });
}

void createMaskFromColourRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t tolerance,
                               int32_t strength) {
  // Tolerance 10 gives trunc(25.6) = 25, so a channel 25 away passes and one 26 away fails. All
  // three channels must pass.
  const int64_t t = rangeLimit(tolerance);
  selectImagePixels<4>(rgba32, maskFromStrength(strength), [&](const uint8_t *p) {
    return distance(p[0], r) <= t && distance(p[1], g) <= t && distance(p[2], b) <= t;
  });
}

void createMaskFromAlphaRange(const uint8_t *rgba32, int32_t alpha, int32_t tolerance, int32_t strength) {
  const int64_t t = rangeLimit(tolerance);
  selectImagePixels<4>(rgba32, maskFromStrength(strength), [&](const uint8_t *p) { return distance(p[3], alpha) <= t; });
}

void createMaskFromLuminanceRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t tolerance,
                                  int32_t strength) {
  const int64_t t = rangeLimit(tolerance);
  // Both means drop their remainder, so (10, 20, 31) counts as 20. The sum is 64-bit because three
  // large references could overflow an int32.
  const int64_t reference = (int64_t(r) + g + b) / 3;
  selectImagePixels<4>(rgba32, maskFromStrength(strength), [&](const uint8_t *p) {
    const int64_t mean = (int64_t(p[0]) + p[1] + p[2]) / 3;
    return std::llabs(mean - reference) <= t;
  });
}

void createMaskFromHueRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, int32_t tolerance,
                            int32_t strength) {
  // Greys have hue -1 on both sides, so a grey reference picks every grey.
  const double h0 = hsvHue(r, g, b);
  // Tolerance 10 gives a limit of 18. Hue 350 against reference 5 then passes, since moving the
  // pixel down a turn leaves a difference of 15.
  const double d = std::trunc(double(tolerance) * 1.8);
  selectImagePixels<4>(rgba32, maskFromStrength(strength),
                       [&](const uint8_t *p) { return hueWithin(hsvHue(p[0], p[1], p[2]), h0, d); });
}

void createMaskFromHSLRange(const uint8_t *rgba32, int32_t r, int32_t g, int32_t b, double hueTolerance,
                            double saturationTolerance, double lightnessTolerance, int32_t strength) {
  double h0, s0, l0;
  RGBToHSL(r, g, b, &h0, &s0, &l0);
  // Compared as a real, not truncated; NaN tolerances fail every comparison.
  const double hueLimit = hueTolerance * 180.0;
  selectImagePixels<4>(rgba32, maskFromStrength(strength), [&](const uint8_t *p) {
    // Locals of each call, so threads testing different rows share no results.
    double h, s, l;
    RGBToHSL(p[0], p[1], p[2], &h, &s, &l);
    return hueWithin(h, h0, hueLimit) && std::fabs(s - s0) <= saturationTolerance &&
           std::fabs(l - l0) <= lightnessTolerance;
  });
}

}  // namespace mur
