// Conversions between 8-bit RGB and HSV, HSL, CIE XYZ, CIE L*a*b* and CMYK.
//
// Pure per-pixel routines: no state, no tables, no allocation. Everything is
// double precision; a channel enters as value * (1/255) and leaves as
// trunc(channel * 255) -- truncated toward zero, never rounded -- so callers
// that compare bytes get the same bytes on every machine.
#pragma once

#include <cstdint>

#include "core/numeric.h"

namespace mur {

// 1/255, written out so every caller scales by the same double.
constexpr double kInv255 = 0.00392156862745098;

// A truncated value stored as a byte keeps its low 8 bits.
inline uint8_t lowByte(int64_t v) { return uint8_t(uint64_t(v) & 0xFFu); }

// HSV: hue in degrees [0, 360), -1 for a grey; saturation and value 0-1.
void RGBToHSV(int32_t r, int32_t g, int32_t b, double *h, double *s, double *v);
// Hue 360 counts as 0; a hue outside [0, 360) is wrapped into it first.
void HSVToRGB(double h, double s, double v, uint8_t *r, uint8_t *g, uint8_t *b);

// HSL: hue in degrees 0-360 (0 for a grey); saturation and lightness 0-1.
void RGBToHSL(int32_t r, int32_t g, int32_t b, double *h, double *s, double *l);
void HSLToRGB(double h, double s, double l, uint8_t *r, uint8_t *g, uint8_t *b);
// One channel of HSLToRGB, 0-255 for levels in 0-1; h wraps once by 360.
int32_t HueToChannel(double lo, double hi, double h);

// sRGB primaries, D65; white is X 95.05, Y 100, Z 108.9.
void RGBToXYZ(int32_t r, int32_t g, int32_t b, double *x, double *y, double *z);
void XYZToRGB(double x, double y, double z, uint8_t *r, uint8_t *g, uint8_t *b);
// Reference white Xn 95.047, Yn 100, Zn 108.883.
void XYZToLab(double x, double y, double z, double *l, double *a, double *b);
void LabToXYZ(double l, double a, double b, double *x, double *y, double *z);
void LabToRGB(double l, double a, double b, uint8_t *r, uint8_t *g, uint8_t *bl);

// CMY (1 - channel / 255) to CMYK, and CMYK back to bytes (not clamped: the
// low 8 bits of each truncated channel are kept).
void CMYToCMYK(double c, double m, double y, double *oc, double *om, double *oy, double *ok);
void CMYKToRGB(double c, double m, double y, double k, uint8_t *r, uint8_t *g, uint8_t *b);

}  // namespace mur
