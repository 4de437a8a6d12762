// Step 7 of the per-pixel blend (blend_kernel.h): the float blend of
// premultiplied fractions, one formula per mode, written over a value type so
// that one pixel (float) and a vector of pixels (blend_batch.h) share it.
// Kept apart from the integer steps so that the file compiled for AVX sees
// only these templates.
#pragma once

#include <cstdint>

#include "core/blend_mode_names.h"
#include "core/lanes.h"

namespace mur::blend {

struct Pixel {
  uint32_t r, g, b, a;
};

// The source of the float blend: its 16-bit values as V (exact in float).
template <class V>
struct SrcOf {
  V r, g, b, a;
};

// The destination as the float blend sees it: straight colour d (the texture
// modes read it), premultiplied colour dc and alpha ad, all fractions.
template <class V>
struct DstFracOf {
  V d[3];
  V dc[3];
  V ad;
};

// Result of the float blend: straight colour and alpha, each within 0-1.
template <class V>
struct BlendedOf {
  V c[3];
  V a;
};

using DstFrac = DstFracOf<float>;
using Blended = BlendedOf<float>;


// +inf (a division by zero) becomes 1; NaN, which no formula should produce, 0.
template <class V>
inline V clamp01(V v) {
  return lanes::select(v > 0.0f, lanes::select(v < 1.0f, v, lanes::splat<V>(1.0f)), lanes::splat<V>(0.0f));
}


// ---- Step 7 formulas ------------------------------------------------------
//
// co() gives the premultiplied result colour of one channel from the
// premultiplied source s, destination d and the alphas as, ad; ao() the
// result alpha. Modes without a row of their own blend as Normal.
//
// Each is written once over the value type V: float for one pixel, Float4 for
// four at a time. A choice evaluates both sides and selects, so one source
// text gives the same operations in the same order, and the same bits, for
// either V.

using lanes::select;

struct NormalF {  // s over d
  template <class V>
  static V co(V s, V d, V as, V) {
    return s + d * (1.0f - as);
  }
  template <class V>
  static V ao(V as, V ad) {
    return as + ad - as * ad;
  }
};

template <int M>
struct Formula : NormalF {};

template <>
struct Formula<kModeMultiply> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    return s * (1.0f - ad) + d * (1.0f - as) + s * d;
  }
};

template <>
struct Formula<kModeScreen> : NormalF {
  template <class V>
  static V co(V s, V d, V, V) {
    return s + d - s * d;
  }
};

// Darken and Lighten keep the darker (lighter) of the two colours, compared
// premultiplied by the other's alpha, and composite it over the other.
template <>
struct Formula<kModeDarken> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    return select(d * as <= s * ad, d + s * (1.0f - ad), s + d * (1.0f - as));
  }
};

template <>
struct Formula<kModeLighten> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    return select(d * as >= s * ad, d + s * (1.0f - ad), s + d * (1.0f - as));
  }
};

template <>
struct Formula<kModeDifference> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    const V a = s * ad, b = d * as;
    return s + d - 2.0f * select(a < b, a, b);
  }
};

// Negation and Exclusion share one formula.
struct ExclusionF : NormalF {
  template <class V>
  static V co(V s, V d, V, V) {
    return s + d - 2.0f * s * d;
  }
};
template <>
struct Formula<kModeNegation> : ExclusionF {};
template <>
struct Formula<kModeExclusion> : ExclusionF {};

// Overlay multiplies in the dark half of the destination and screens in the
// light half; Hard Light makes the same choice by the source.
template <class Mask, class V>
inline V overlayTerm(Mask multiply, V s, V d, V as, V ad) {
  const V rest = s * (1.0f - ad) + d * (1.0f - as);
  return select(multiply, 2.0f * s * d + rest, as * ad - 2.0f * (as - s) * (ad - d) + rest);
}

template <>
struct Formula<kModeOverlay> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    return overlayTerm(2.0f * d < ad, s, d, as, ad);
  }
};

template <>
struct Formula<kModeHardLight> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    return overlayTerm(2.0f * s < as, s, d, as, ad);
  }
};

// The W3C soft light with m the straight destination.
template <>
struct Formula<kModeSoftLight> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    const V m = d / ad;
    const V dark = d * (as + (2.0f * s - as) * (1.0f - m));
    const V deep = d * (as + (2.0f * s - as) * (1.0f - m) * (3.0f - 8.0f * m));
    const V light = d * as + (lanes::sqrtOf(m) * ad - d) * (2.0f * s - as);
    const V t = select(2.0f * s < as, dark, select(8.0f * d <= ad, deep, light));
    return t + s * (1.0f - ad) + d * (1.0f - as);
  }
};

template <>
struct Formula<kModeDodge> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    const V rest = s * (1.0f - ad) + d * (1.0f - as);
    return select(s * ad + d * as >= as * ad, as * ad + rest, d * as / (1.0f - s / as) + rest);
  }
};

// A black source (s = 0) over a destination above 65280 divides by zero:
// +inf, clamped to full colour.
template <>
struct Formula<kModeBurn> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    const V rest = s * (1.0f - ad) + d * (1.0f - as);
    return select(s * ad + d * as <= as * ad, rest, as * (s * ad + d * as - as * ad) / s + rest);
  }
};

// Add and Subtract let the alpha sum saturate instead of compositing it.
template <>
struct Formula<kModeAdd> : NormalF {
  template <class V>
  static V co(V s, V d, V, V) {
    return s + d;
  }
  template <class V>
  static V ao(V as, V ad) {
    return as + ad;
  }
};

template <>
struct Formula<kModeSubtract> : NormalF {
  template <class V>
  static V co(V s, V d, V as, V ad) {
    return s + d - as * ad;
  }
  template <class V>
  static V ao(V as, V ad) {
    return as + ad;
  }
};

// Texturize3 keeps the destination; only the clamp of the result touches it.
template <>
struct Formula<kModeTexturize3> : NormalF {
  template <class V>
  static V co(V, V d, V, V) {
    return d;
  }
  template <class V>
  static V ao(V, V ad) {
    return ad;
  }
};

// The float blend of mode M. Texturize and Texturize2 push the straight
// destination up or down by the source's level L around mid grey. The sum
// of three 16-bit values is exact in float, so summing the floats is the
// integer sum.
template <int M, class V>
inline BlendedOf<V> blendFloat(const SrcOf<V> &s, const DstFracOf<V> &d) {
  const V as = s.a / 65535.0f;
  const V ad = d.ad;
  BlendedOf<V> o;
  if constexpr (M == kModeTexturize || M == kModeTexturize2) {
    const V level = (s.r + s.g + s.b) / float(3 * 65280);
    V shift;
    if constexpr (M == kModeTexturize) {
      const V v = (d.d[0] + d.d[1] + d.d[2]) / 3.0f + (level - 0.5f) * as;
      shift = 1.75f * (v - 0.5f) * as;
    } else {
      shift = 1.75f * (level - 0.5f) * as;
    }
    for (int c = 0; c < 3; ++c) o.c[c] = clamp01(d.d[c] + shift);
    o.a = clamp01(ad);
  } else {
    const V sc[3] = {s.r * as / 65280.0f, s.g * as / 65280.0f, s.b * as / 65280.0f};
    const V ao = clamp01(Formula<M>::ao(as, ad));
    for (int c = 0; c < 3; ++c) o.c[c] = clamp01(Formula<M>::co(sc[c], d.dc[c], as, ad) / ao);
    o.a = ao;
  }
  return o;
}

// The destination fractions of a 16-bit pixel, its values given as V.
template <class V>
inline DstFracOf<V> fractionsOf(V r, V g, V b, V a) {
  DstFracOf<V> f;
  f.ad = a / 65535.0f;
  const V v[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    f.dc[c] = v[c] * f.ad / 65280.0f;
    f.d[c] = v[c] / 65280.0f;
  }
  return f;
}

// The destination fractions of an earlier float result (straight colour c
// and alpha a, as BlendedOf holds them).
template <class V>
inline DstFracOf<V> fractionsOfBlended(V r, V g, V b, V a) {
  DstFracOf<V> f;
  f.ad = a;
  const V v[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    f.d[c] = v[c];
    f.dc[c] = v[c] * a;
  }
  return f;
}

}  // namespace mur::blend
