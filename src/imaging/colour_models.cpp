/*
 * Converts single colours between bytes and floating-point models. The hue and CMYK conversions
 * return to bytes by truncating and keeping the low 8 bits, while the XYZ route clamps. Lab
 * reaches bytes only through XYZ, with LabToRGB chaining the two steps. Inputs that would make a
 * divisor zero, such as greys and full black, are answered before the division.
 */
#include "imaging/colour_models.h"

#include <cmath>

namespace mur {
namespace {

constexpr double kInv60 = 0.016666666666666666;

// Wraps instead of clamping: 1.0 gives 255, but 1.01 gives 257.55, which truncates to 257 and is
// stored as 1.
inline uint8_t toByte(double channel) { return lowByte(truncToInt(channel * 255.0)); }

inline double max3(double a, double b, double c) {
  double m = a;
  if (b > m) m = b;
  if (c > m) m = c;
  return m;
}
inline double min3(double a, double b, double c) {
  double m = a;
  if (b < m) m = b;
  if (c < m) m = c;
  return m;
}

// sRGB companding, both ways.
inline double linearise(int32_t value) {
  const double c = value * kInv255;
  // The factors here and below are 1/1.055 and 1/12.92, undoing compand. Byte 10 (0.0392) still
  // takes the linear part and byte 11 (0.0431) the power curve.
  if (c > 0.04045) return std::pow((c + 0.055) * 0.9478672985781991, 2.4);
  return c * 0.07739938080495357;
}
inline double compand(double c) {
  if (c > 0.0031308) return 1.055 * std::pow(c, 0.4166666666666667) - 0.055;
  return 12.92 * c;
}

// Lab's cube-root function with its linear toe, and its inverse.
inline double labF(double t) {
  if (t > 0.008856) return std::pow(t, 0.3333333333333333);
  return 7.787 * t + 0.13793103448275862;
}
inline double labFInverse(double f) {
  const double c = f * f * f;
  // The cube is compared, not f, so the same threshold as in labF picks the branch in both
  // directions.
  if (c > 0.008856) return c;
  return (f - 0.13793103448275862) * 0.1284191601386927;
}

inline double notNegative(double v) { return v < 0.0 ? 0.0 : v; }

}  // namespace

void RGBToHSV(int32_t red, int32_t green, int32_t blue, double *h, double *s, double *v) {
  const double r = red * kInv255, g = green * kInv255, b = blue * kInv255;
  const double max = max3(r, g, b), min = min3(r, g, b);
  const double delta = max - min;
  *v = max;
  // Equal bytes scale to identical doubles, so the exact comparison catches every grey. Black
  // leaves here too, which keeps the division by max below from being 0 / 0.
  if (delta == 0.0) {
    *h = -1.0;
    *s = 0.0;
    return;
  }
  *s = delta / max;
  // Tested in this order, so red wins its ties and green wins against blue.
  double hue;
  if (r == max) hue = (g - b) / delta;
  else if (g == max) hue = (b - r) / delta + 2.0;
  else hue = (r - g) / delta + 4.0;
  hue *= 60.0;
  // Reds leaning towards blue come out negative: (255, 0, 128) gives about -30.1, which becomes
  // 329.9.
  if (hue < 0.0) hue += 360.0;
  *h = hue;
}

void HSVToRGB(double hue, double s, double v, uint8_t *r, uint8_t *g, uint8_t *b) {
  // The hue is not looked at for a grey, so the -1 from RGBToHSV can be passed straight in.
  if (s == 0.0) {
    *r = *g = *b = toByte(v);
    return;
  }
  // Callers wrap or clamp the hue; anything else (NaN included) is wrapped
  // here so the sector below is always one of the six.
  if (!(hue >= 0.0 && hue < 360.0)) {
    hue = std::fmod(hue, 360.0);
    // fmod of an infinity or a NaN is NaN, the one value unequal to itself.
    if (!(hue == hue)) hue = 0.0;
    if (hue < 0.0) hue += 360.0;
    // A tiny negative hue plus 360 can round to exactly 360.
    if (hue >= 360.0) hue = 0.0;
  }
  const double h = hue * kInv60;
  const double fl = std::floor(h);
  const double f = h - fl;
  // A hue a hair below 360 can still scale to exactly 6: that is sector 0.
  const int sector = int(fl) % 6;
  // p is the lowest channel, q falls across a sector and t rises. Hue 90 with s and v at 1 lands
  // halfway through sector 1, so q is 0.5 and the bytes are 127, 255, 0.
  const double p = (1.0 - s) * v;
  const double q = (1.0 - s * f) * v;
  const double t = (1.0 - s * (1.0 - f)) * v;
  double rr, gg, bb;
  switch (sector) {
    case 0: rr = v, gg = t, bb = p; break;
    case 1: rr = q, gg = v, bb = p; break;
    case 2: rr = p, gg = v, bb = t; break;
    case 3: rr = p, gg = q, bb = v; break;
    case 4: rr = t, gg = p, bb = v; break;
    default: rr = v, gg = p, bb = q; break;
  }
  *r = toByte(rr);
  *g = toByte(gg);
  *b = toByte(bb);
}

void RGBToHSL(int32_t red, int32_t green, int32_t blue, double *h, double *s, double *l) {
  const double r = red * kInv255, g = green * kInv255, b = blue * kInv255;
  const double max = max3(r, g, b), min = min3(r, g, b);
  const double lightness = (max + min) * 0.5;
  const double delta = max - min;
  *l = lightness;
  if (delta == 0.0) {
    *h = 0.0;
    *s = 0.0;
    return;
  }
  *s = lightness < 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
  const double inv = 1.0 / delta;
  // Each term is the channel's distance below max in sixths of the circle plus a half, and the
  // halves cancel in the differences below. Pure green has dr equal to db, leaving 1/3, or 120
  // degrees.
  const double dr = ((max - r) * 0.16666666666666666 + delta * 0.5) * inv;
  const double dg = ((max - g) * 0.16666666666666666 + delta * 0.5) * inv;
  const double db = ((max - b) * 0.16666666666666666 + delta * 0.5) * inv;
  double fraction;
  if (r == max) fraction = db - dg;
  else if (g == max) fraction = 0.3333333333333333 + dr - db;
  else fraction = 0.6666666666666666 + dg - dr;
  if (fraction < 0.0) fraction += 1.0;
  if (fraction > 1.0) fraction -= 1.0;
  *h = fraction * 360.0;
}

// The level climbs from lo to hi over 0-60, holds to 180, falls back by 240 and then stays at lo.
// HSLToRGB reads this one curve at three hues 120 degrees apart, so hues of 0-360 arrive as -120
// to 480 and one wrap is enough.
int32_t HueToChannel(double lo, double hi, double h) {
  if (h > 360.0) h -= 360.0;
  else if (h < 0.0) h += 360.0;
  double level;
  if (h < 60.0) level = lo + (hi - lo) * h * kInv60;
  else if (h < 180.0) level = hi;
  else if (h < 240.0) level = lo + (hi - lo) * (240.0 - h) * kInv60;
  else level = lo;
  const int64_t v = truncToInt(level * 255.0);
  // Levels outside 0-1 are the caller's; keep the result inside int32.
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

void HSLToRGB(double h, double s, double l, uint8_t *r, uint8_t *g, uint8_t *b) {
  if (s == 0.0) {
    *r = *g = *b = toByte(l);
    return;
  }
  // hi and lo lie evenly around the lightness: l 0.25 with s 0.5 gives 0.375 and 0.125.
  const double hi = l < 0.5 ? l * (1.0 + s) : (s + l) - s * l;
  const double lo = 2.0 * l - hi;
  *r = lowByte(HueToChannel(lo, hi, h + 120.0));
  *g = lowByte(HueToChannel(lo, hi, h));
  *b = lowByte(HueToChannel(lo, hi, h - 120.0));
}

void RGBToXYZ(int32_t red, int32_t green, int32_t blue, double *x, double *y, double *z) {
  const double r = linearise(red) * 100.0;
  const double g = linearise(green) * 100.0;
  const double b = linearise(blue) * 100.0;
  *x = notNegative(0.4124 * r + 0.3576 * g + 0.1805 * b);
  *y = notNegative(0.2126 * r + 0.7152 * g + 0.0722 * b);
  *z = notNegative(0.0193 * r + 0.1192 * g + 0.9505 * b);
}

void XYZToRGB(double X, double Y, double Z, uint8_t *r, uint8_t *g, uint8_t *b) {
  const double x = X * 0.01, y = Y * 0.01, z = Z * 0.01;
  const double rl = 3.2406 * x - 1.5372 * y - 0.4986 * z;
  const double gl = -0.9689 * x + 1.8758 * y + 0.0415 * z;
  const double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
  // Truncate first, then clamp: out-of-gamut colours pin to 0 or 255.
  auto channel = [](double c) {
    // Negative values stay on compand's linear branch, so pow is not given a negative base: -0.01
    // becomes -32 and is pinned to 0.
    const int64_t v = truncToInt(compand(c) * 255.0);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  *r = channel(rl);
  *g = channel(gl);
  *b = channel(bl);
}

void XYZToLab(double x, double y, double z, double *l, double *a, double *b) {
  // These factors are the reciprocals of the reference white that LabToXYZ multiplies back in, so
  // white itself gives l 100 with a and b at 0, up to rounding.
  const double fx = labF(x * 0.010521110608435826);
  const double fy = labF(y * 0.01);
  const double fz = labF(z * 0.009184170164304804);
  *l = 116.0 * fy - 16.0;
  *a = 500.0 * (fx - fy);
  *b = 200.0 * (fy - fz);
}

void LabToXYZ(double l, double a, double b, double *x, double *y, double *z) {
  const double fy = (l + 16.0) * 0.008620689655172414;
  const double fx = fy + a * 0.002;
  const double fz = fy - b * 0.005;
  *x = notNegative(95.047 * labFInverse(fx));
  *y = notNegative(100.0 * labFInverse(fy));
  *z = notNegative(108.883 * labFInverse(fz));
}

void LabToRGB(double l, double a, double b, uint8_t *r, uint8_t *g, uint8_t *bl) {
  double x, y, z;
  LabToXYZ(l, a, b, &x, &y, &z);
  XYZToRGB(x, y, z, r, g, bl);
}

void CMYToCMYK(double c, double m, double y, double *oc, double *om, double *oy, double *ok) {
  double k = 1.0;
  if (c < k) k = c;
  if (m < k) k = m;
  if (y < k) k = y;
  // Full black would divide by 1 - k = 0 below. Otherwise the shared part moves into k: 0.2, 0.5,
  // 0.6 gives k 0.2 and 0, 0.375, 0.5.
  if (k == 1.0) {
    *oc = *om = *oy = 0.0;
    *ok = 1.0;
    return;
  }
  *oc = (c - k) / (1.0 - k);
  *om = (m - k) / (1.0 - k);
  *oy = (y - k) / (1.0 - k);
  *ok = k;
}

// Puts k back into each ink before inverting: 0.375 with k 0.2 returns to 0.5, which is stored as
// 127.
void CMYKToRGB(double c, double m, double y, double k, uint8_t *r, uint8_t *g, uint8_t *b) {
  *r = toByte(1.0 - (c * (1.0 - k) + k));
  *g = toByte(1.0 - (m * (1.0 - k) + k));
  *b = toByte(1.0 - (y * (1.0 - k) + k));
}

}  // namespace mur
