// The mix types' per-channel targets and the weighted mixes a dab and the
// blend-buffer mixing share. Channels are 0-65535; every product of two
// channels fits 32 bits; divisions round down.
#pragma once

#include <cmath>
#include <cstdint>

namespace mur::mix {

inline uint32_t clamp16(int64_t v) { return uint32_t(v < 0 ? 0 : v > 65535 ? 65535 : v); }

// x / 65535 rounded down, exact for every x up to 65535 * 65535.
inline uint32_t div65535(uint32_t x) { return (x + 1 + (x >> 16)) >> 16; }

// (n * 65535) / d rounded down, for n of 0-65535 and d of 1-65535, with one
// double reciprocal per divisor. n * (65535 / d) in doubles is within 2e-11
// of the quotient, while a quotient that is not an integer lies at least
// 1 / 65535 below the next one: adding 1e-7 before truncating lands on the
// right integer in both cases.
class ScaleDivisor {
 public:
  explicit ScaleDivisor(uint32_t d) : r_(65535.0 / double(d)) {}
  uint32_t scaledQuotient(uint32_t n) const { return uint32_t(double(n) * r_ + 1e-7); }

 private:
  double r_;
};

// Target X(d, c) of mix type 32 + the blend mode of the same name; d is the
// destination channel, c the dab channel. Multiply is a target only where
// the blend buffer mixes; a Multiply dab composites by its own rule.
struct Multiply {
  static uint32_t x(uint32_t d, uint32_t c) { return (d * c) >> 16; }
};
struct Screen {
  static uint32_t x(uint32_t d, uint32_t c) { return 65535 - (((65535 - d) * (65535 - c)) >> 16); }
};
struct Darken {
  static uint32_t x(uint32_t d, uint32_t c) { return d < c ? d : c; }
};
struct Lighten {
  static uint32_t x(uint32_t d, uint32_t c) { return d > c ? d : c; }
};
struct Difference {
  static uint32_t x(uint32_t d, uint32_t c) { return d > c ? d - c : c - d; }
};
struct Negation {
  static uint32_t x(uint32_t d, uint32_t c) {
    const int64_t t = 65535 - int64_t(d) - int64_t(c);
    return uint32_t(65535 - (t < 0 ? -t : t));
  }
};
struct Exclusion {
  static uint32_t x(uint32_t d, uint32_t c) { return clamp16(int64_t(d) + c - ((d * c) >> 15)); }
};
// Overlay looks at the destination, Hard Light at the dab.
struct Overlay {
  static uint32_t x(uint32_t d, uint32_t c) {
    return d < 32767 ? clamp16((d * c) >> 15) : clamp16(65535 - int64_t(((65535 - d) * (65535 - c)) >> 15));
  }
};
struct HardLight {
  static uint32_t x(uint32_t d, uint32_t c) {
    return c < 32767 ? clamp16((d * c) >> 15) : clamp16(65535 - int64_t(((65535 - d) * (65535 - c)) >> 15));
  }
};
// The W3C soft light on unit values, the destination in single precision.
struct SoftLight {
  static uint32_t x(uint32_t d, uint32_t c) {
    const double cs = double(c) / 65535.0;
    const double cd = double(float(double(d) / 65535.0));
    const double r = cs < 0.5 ? 2.0 * cs * cd + cd * cd * (1.0 - 2.0 * cs)
                              : std::sqrt(cd) * (2.0 * cs - 1.0) + 2.0 * cd * (1.0 - cs);
    return clamp16(int64_t(r * 65535.0));
  }
};
struct Dodge {
  static uint32_t x(uint32_t d, uint32_t c) {
    if (c == 65535) return 65535;
    const uint32_t v = (d * 65536u) / (65535 - c);
    return v < 65535 ? v : 65535;
  }
};
struct Burn {
  static uint32_t x(uint32_t d, uint32_t c) {
    if (c == 0) return 0;
    return clamp16(65535 - int64_t((uint64_t(65535 - d) * 65536u) / c));
  }
};
struct Reflect {
  static uint32_t x(uint32_t d, uint32_t c) {
    if (c == 65535) return 65535;
    const uint32_t v = (d * d) / (65535 - c);
    return v < 65535 ? v : 65535;
  }
};
struct Glow {
  static uint32_t x(uint32_t d, uint32_t c) {
    if (d == 65535) return 65535;
    const uint32_t v = (c * c) / (65535 - d);
    return v < 65535 ? v : 65535;
  }
};
struct Add {
  static uint32_t x(uint32_t d, uint32_t c) { return d + c < 65535 ? d + c : 65535; }
};
struct Subtract {
  static uint32_t x(uint32_t d, uint32_t c) { return d + c > 65535 ? d + c - 65535 : 0; }
};

// The mask grey of a colour: black selects fully, 8-bit white (65280) not
// at all; a grey above 65280 (a 16-bit colour) selects nothing rather than
// wrapping.
inline uint32_t maskGrey(const uint16_t *rgb) {
  const uint32_t g = (uint32_t(rgb[0]) + rgb[1] + rgb[2]) / 3;
  return g <= 255 ? 65535 : clamp16(65280 - int64_t(g));
}

// The target mixed with the plain colour by the mix value m (complement
// m' = 256 - m): ((m' c) >> 4 + (m X) >> 4) >> 4.
inline uint32_t withMixValue(uint32_t c, uint32_t x, int32_t m, int32_t mc) {
  return clamp16((((int64_t(mc) * c) >> 4) + ((int64_t(m) * x) >> 4)) >> 4);
}

// A weight out of 256 of b over a: (w' a + w b) >> 8.
inline uint32_t weighted256(uint32_t a, uint32_t b, int32_t w, int32_t wc) {
  return clamp16((int64_t(wc) * a + int64_t(w) * b) >> 8);
}

// Coverage a (0-65535) of b over a: (((65536 - a) d) >> 8 + (a c) >> 8) >> 8.
inline uint32_t covered(uint32_t d, uint32_t c, uint32_t a) {
  return (((65536u - a) * d >> 8) + ((a * c) >> 8)) >> 8;
}

}  // namespace mur::mix
