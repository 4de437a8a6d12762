// The per-pixel blend: one source pixel onto one destination, shared by the
// layer merges (16-bit destinations) and the view compositor (a composite
// carried between layers). Each mode's formula of step 7 is written once, in
// blend_formulas.h.
//
// A pixel goes through
//   1. skip a transparent source in the colour and texture modes,
//   2. scale the source alpha by the layer mask's grey,
//   3. scale it by the opacity,
//   4. the alpha family's integer rewrite of the source (table below),
//   5. copy onto a transparent destination (texture modes give nothing),
//   6. leave the destination for a transparent source; copy an opaque
//      Normal source,
//   7. otherwise the float blend of premultiplied fractions:
//      As = sa/65535, Sc = sc*As/65280, Ad and Dc likewise; result colour
//      Co/Ao clamped to 0-1, stored as trunc(c*65280), trunc(Ao*65535).
// Steps 5 and 6 keep the float blend off the common paths.
#pragma once

#include <cstdint>

#include "core/blend_formulas.h"
#include "core/blend_mode_names.h"

namespace mur::blend {

struct Params {
  uint32_t opacity;  // 0-256; 255 and above is full strength
  uint32_t ao;       // the alpha-layer opacity the alpha family gives kept pixels
  bool sameMode;     // source and destination layers share an alpha-family mode
};

inline bool isTextureMode(int32_t mode) {
  return mode == kModeTexturize || mode == kModeTexturize2 || mode == kModeTexturize3;
}

// The one-pixel forms of step 7.
inline DstFrac fractionsOf(const uint16_t *p) { return fractionsOf<float>(p[0], p[1], p[2], p[3]); }

inline SrcOf<float> valuesOf(const Pixel &s) { return {float(s.r), float(s.g), float(s.b), float(s.a)}; }

template <int M>
inline Blended blendFloat(const Pixel &s, const DstFrac &d) {
  return blendFloat<M, float>(valuesOf(s), d);
}

inline uint16_t colourOf(float c) { return uint16_t(c * 65280.0f); }
inline uint16_t alphaOf(float a) { return uint16_t(a * 65535.0f); }

// ---- Step 4: the alpha family's integer rules ----------------------------
//
// Each rule rewrites the source (already scaled by mask and opacity) and may
// send the pixel on as another mode. kAlphaRules is indexed by mode - 21.

enum class SameRule : uint8_t {
  kReplace,    // with the same-mode flag: a visible source replaces the destination
  kLum,        // sa >= 8191 replaces, fainter goes
  kLum4,       // < 8191 goes, < 9215 multiplies, the rest replaces
  kHighlight,  // <= 32512 goes, the rest replaces
  kNone,       // the flag changes nothing: the ordinary rule applies
};

using ColourRule = void (*)(Pixel &s, int32_t &mode, uint32_t ao);

struct AlphaRule {
  ColourRule clear;  // the rule while the same-mode flag is clear
  SameRule same;
};

inline void setColour(Pixel &s, uint32_t v) { s.r = s.g = s.b = v; }

inline void ruleAlphaNormal(Pixel &s, int32_t &, uint32_t ao) {
  if (s.a > 0) s.a = ao;
}

// Transparent source pixels become opaque white.
inline void ruleAlphaFilter(Pixel &s, int32_t &, uint32_t) {
  setColour(s, 65535);
  s.a = 65535 - s.a;
}

// Only the soft rim of the source is kept, in black.
inline void ruleBlackOutline(Pixel &s, int32_t &, uint32_t ao) {
  if (s.a > 0 && s.a < 65280) {
    setColour(s, 0);
    s.a = ao;
  }
}

inline void ruleOutlineTint(Pixel &s, int32_t &, uint32_t ao) {
  if (s.a > 0) s.a = s.a >= 12287 ? ao : 65535 - s.a;
}

inline void ruleAlphaInvert(Pixel &s, int32_t &, uint32_t) {
  if (s.a > 0) s.a = 65535 - s.a;
}

inline void ruleShader(Pixel &s, int32_t &, uint32_t ao) {
  if (s.a > 0) {
    setColour(s, s.a);
    s.a = ao;
  }
}

// Below half alpha darkens by twice the shortfall, above lightens by twice the excess.
inline uint32_t shaderDarken(uint32_t c, uint32_t sa) {
  const int32_t v = int32_t(c) - 2 * (32767 - int32_t(sa));
  return v > 0 ? uint32_t(v) : 0;
}
inline uint32_t shaderLighten(uint32_t c, uint32_t sa) {
  const uint32_t v = c + (2 * sa - 65534);
  return v < 65535 ? v : 65535;
}

inline void ruleShaderColour(Pixel &s, int32_t &, uint32_t ao) {
  if (s.a == 0) return;
  if (s.a < 32767) {
    s.r = shaderDarken(s.r, s.a), s.g = shaderDarken(s.g, s.a), s.b = shaderDarken(s.b, s.a);
  } else {
    s.r = shaderLighten(s.r, s.a), s.g = shaderLighten(s.g, s.a), s.b = shaderLighten(s.b, s.a);
  }
  s.a = ao;
}

inline void ruleShaderTexture2(Pixel &s, int32_t &mode, uint32_t ao) {
  ruleShaderColour(s, mode, ao);
  mode = kModeTexturize2;
}

inline void ruleHighlightTexture2(Pixel &s, int32_t &mode, uint32_t ao) {
  if (s.a == 0) return;
  if (s.a < 32767) {
    const int32_t v = int32_t(s.a) - 2 * (32767 - int32_t(s.a));
    s.a = v > 0 ? uint32_t(v) : 0;
  } else {
    s.r = shaderLighten(s.r, s.a), s.g = shaderLighten(s.g, s.a), s.b = shaderLighten(s.b, s.a);
    s.a = ao;
  }
  mode = kModeTexturize2;
}

inline void ruleSmooth(Pixel &s, int32_t &, uint32_t ao) {
  if (s.a == 0) return;
  if (s.a >= 32767) {
    s.a = ao;
  } else {
    const uint32_t k = 4 * (32767 - s.a);
    s.a = s.a >= k ? s.a - k : 0;
  }
}

// Smooth Lum: above the pivot the colour moves towards white by
// t = (sa - pivot) / lightenSpan, below it towards black by
// t = (pivot - sa) / darkenSpan. Opaque sources give t a little above 1 and
// the faintest ones (Lum3, Lum4) a darkening t above 1, so both ends saturate
// to 0-65535 instead of wrapping.
template <uint32_t Pivot, uint32_t LightenSpan, uint32_t DarkenSpan>
inline void smoothLumColour(Pixel &s) {
  auto saturate = [](float v) -> uint32_t {
    const int32_t i = int32_t(v);  // truncation toward zero
    return i < 0 ? 0u : i > 65535 ? 65535u : uint32_t(i);
  };
  uint32_t *ch[3] = {&s.r, &s.g, &s.b};
  if (s.a > Pivot) {
    const float t = float(s.a - Pivot) / float(LightenSpan);
    for (uint32_t *c : ch) *c = saturate(float(65535 - *c) * t + float(*c));
  } else {
    const float t = float(Pivot - s.a) / float(DarkenSpan);
    for (uint32_t *c : ch) *c = saturate(float(*c) - float(*c) * t);
  }
}

inline void lumAlpha(Pixel &s, uint32_t ao) {
  if (s.a > 0) s.a = s.a >= 8191 ? ao : 0;
}

// Lum4 and Lum5 fade the alpha in over 8191-9215 instead of cutting it at 8191.
inline void lum4Alpha(Pixel &s, uint32_t ao) {
  if (s.a == 0) return;
  if (s.a < 8191) {
    s.a = 0;
  } else if (s.a < 9215) {
    const uint32_t k = (9215 - s.a) * 64;
    s.a = 65535 - (k < 65535 ? k : 65535);
  } else {
    s.a = ao;
  }
}

using LumColour = void (*)(Pixel &);
constexpr LumColour kLum1Colour = smoothLumColour<32767, 32767, 32767>;
constexpr LumColour kLum2Colour = smoothLumColour<32767, 32767, 65535>;
constexpr LumColour kLum3Colour = smoothLumColour<36862, 28672, 30000>;

template <LumColour Colour>
inline void ruleLum(Pixel &s, int32_t &, uint32_t ao) {
  Colour(s);
  lumAlpha(s, ao);
}

template <LumColour Colour>
inline void ruleLum4(Pixel &s, int32_t &, uint32_t ao) {
  Colour(s);
  lum4Alpha(s, ao);
}

inline void ruleHighlight(Pixel &s, int32_t &, uint32_t) {
  if (s.a > 32512) s.a = 0;
}

// The mask layer adds nothing itself; it acts through step 2 on the layer below.
inline void ruleLayerMask(Pixel &s, int32_t &, uint32_t) { s.a = 0; }

inline void ruleLuminanceAlpha(Pixel &s, int32_t &, uint32_t) {
  s.a = (s.r + s.g + s.b) / 3;
  setColour(s, 65535);
}

inline void ruleLuminanceAlphaInvert(Pixel &s, int32_t &, uint32_t) {
  s.a = 65535 - (s.r + s.g + s.b) / 3;
  setColour(s, 0);
}

constexpr AlphaRule kAlphaRules[kBlendModeCount - kModeAlphaNormal] = {
    {ruleAlphaNormal, SameRule::kReplace},             // 21 Alpha Normal
    {ruleAlphaFilter, SameRule::kReplace},             // 22 Alpha Filter
    {ruleBlackOutline, SameRule::kReplace},            // 23 Alpha Black Outline
    {ruleOutlineTint, SameRule::kReplace},             // 24 Alpha Outline Tint 1
    {ruleOutlineTint, SameRule::kReplace},             // 25 Alpha Outline Tint 2
    {ruleAlphaInvert, SameRule::kReplace},             // 26 Alpha Invert
    {ruleShader, SameRule::kReplace},                  // 27 Alpha Shader
    {ruleShaderColour, SameRule::kReplace},            // 28 Alpha Shader Color
    {ruleShaderTexture2, SameRule::kReplace},          // 29 Alpha Shader Texture2
    {ruleHighlightTexture2, SameRule::kReplace},       // 30 Alpha Highlight Texture2
    {ruleSmooth, SameRule::kReplace},                  // 31 Alpha Smooth
    {ruleLum<kLum1Colour>, SameRule::kLum},            // 32 Alpha Smooth Lum
    {ruleLum<kLum2Colour>, SameRule::kLum},            // 33 Alpha Smooth Lum2
    {ruleLum<kLum3Colour>, SameRule::kLum},            // 34 Alpha Smooth Lum3
    {ruleLum4<kLum3Colour>, SameRule::kLum4},          // 35 Alpha Smooth Lum4
    {ruleLum4<kLum1Colour>, SameRule::kLum4},          // 36 Alpha Smooth Lum5
    {ruleBlackOutline, SameRule::kReplace},            // 37 Alpha Overlay Outline
    {ruleHighlight, SameRule::kHighlight},             // 38 Alpha Highlight
    {ruleLayerMask, SameRule::kNone},                  // 39 Layer Mask
    {ruleLuminanceAlpha, SameRule::kNone},             // 40 Luminance Alpha
    {ruleLuminanceAlphaInvert, SameRule::kNone},       // 41 Luminance Alpha Invert
};

// Step 4 for mode M; replace asks step 5 to treat the destination as empty.
template <int M>
inline void alphaStage(Pixel &s, const Params &p, int32_t &mode, bool &replace) {
  constexpr AlphaRule rule = kAlphaRules[M - kModeAlphaNormal];
  if (!p.sameMode || rule.same == SameRule::kNone) {
    rule.clear(s, mode, p.ao);
    return;
  }
  switch (rule.same) {
    case SameRule::kReplace: break;
    case SameRule::kLum:
      if (s.a < 8191) s.a = 0;
      break;
    case SameRule::kLum4:
      if (s.a < 8191) s.a = 0;
      else if (s.a < 9215) mode = kModeMultiply;
      break;
    case SameRule::kHighlight:
      if (s.a <= 32512) s.a = 0;
      break;
    case SameRule::kNone: break;
  }
  if (mode != kModeMultiply && s.a > 0) replace = true;
}

// Step 7 for a pixel that started as mode M; a few alpha modes go on as
// Texturize2 or Multiply.
template <int M>
inline Blended blendFloatAs(int32_t mode, const Pixel &s, const DstFrac &d) {
  if constexpr (M == kModeAlphaShaderTexture2 || M == kModeAlphaHighlightTexture2) {
    if (mode == kModeTexturize2) return blendFloat<kModeTexturize2>(s, d);
  } else if constexpr (M == kModeAlphaSmoothLum4 || M == kModeAlphaSmoothLum5) {
    if (mode == kModeMultiply) return blendFloat<kModeMultiply>(s, d);
  }
  return blendFloat<M>(s, d);
}

// Step 7 into the destination, out of line: the per-pixel loops stay small
// on the integer paths. Source and destination go by value so that those
// loops never need them in memory.
template <int M, class Dst>
[[gnu::noinline]] void blendFloatInto(int32_t mode, Pixel s, Dst dst) {
  dst.put(blendFloatAs<M>(mode, s, dst.fractions()));
}

// One pixel through steps 1-7. Dst is the destination: alphaIsZero(),
// put(Pixel) for the integer copies, putOpaqueNormal(Pixel), and
// floatBlend<M>(mode, Pixel) for the float blend, which may blend at once
// or leave the pixel in a batch. mask is the layer-mask pixel, or null
// when no mask applies. Always inlined: the loops are instantiated per mode
// so that these tests fold into them.
template <int M, class Dst>
[[gnu::always_inline]] inline void blendPixel(Pixel s, const uint16_t *mask, const Params &p, Dst &dst) {
  if constexpr (M <= kModeUnnamed20) {
    if (s.a == 0) return;
  }
  if (mask && mask[3] > 0) s.a = ((uint32_t(mask[0]) + mask[1] + mask[2]) / 3 * s.a) >> 16;
  if (p.opacity < 255) s.a = ((p.opacity + 1) * s.a) >> 8;
  int32_t mode = M;
  bool replace = false;
  if constexpr (M >= kModeAlphaNormal) alphaStage<M>(s, p, mode, replace);

  if (replace || dst.alphaIsZero()) {
    if (isTextureMode(mode))
      dst.put(Pixel{0, 0, 0, 0});
    else
      dst.put(s);
    return;
  }
  if (s.a == 0) return;
  if constexpr (M == kModeNormal) {
    if (s.a >= 65280) {
      dst.putOpaqueNormal(s);
      return;
    }
  }
  dst.template floatBlend<M>(mode, s);
}

// A 16-bit RGBA64 destination pixel; the alpha lock keeps its alpha.
struct Dst16 {
  uint16_t *p;
  bool alphaLock;

  bool alphaIsZero() const { return p[3] == 0; }
  void put(const Pixel &s) {
    p[0] = uint16_t(s.r), p[1] = uint16_t(s.g), p[2] = uint16_t(s.b);
    if (!alphaLock) p[3] = uint16_t(s.a);
  }
  void putOpaqueNormal(const Pixel &s) { put(s); }
  DstFrac fractions() const { return fractionsOf(p); }
  void put(const Blended &o) {
    p[0] = colourOf(o.c[0]), p[1] = colourOf(o.c[1]), p[2] = colourOf(o.c[2]);
    if (!alphaLock) p[3] = alphaOf(o.a);
  }
  template <int M>
  void floatBlend(int32_t mode, const Pixel &s) {
    blendFloatInto<M>(mode, s, *this);
  }
};

inline Pixel load(const uint16_t *p) { return Pixel{p[0], p[1], p[2], p[3]}; }

}  // namespace mur::blend
