// The mix types' per-channel targets and the weighted mixes a dab and the
// blend-buffer mixing share. Channels are 0-65535; every product of two
// channels fits 32 bits; divisions round down.
#pragma once

#include <cmath>
#include <cstdint>

namespace mur::mix {

inline uint32_t clamp16(int64_t v) { return uint32_t(v < 0 ? 0 : v > 65535 ? 65535 : v); }

// Target X(d, c) of mix type 32 + the blend mode of the same name; d is the
// destination channel, c the dab channel.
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
