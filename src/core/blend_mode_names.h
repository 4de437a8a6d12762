// Blend mode numbers and the names the host selects them by.
#pragma once

#include <cstdint>

namespace mur {

enum BlendMode : int32_t {
  kModeNormal = 0,
  kModeMultiply = 1,
  kModeScreen = 2,
  kModeDarken = 3,
  kModeLighten = 4,
  kModeDifference = 5,
  kModeNegation = 6,
  kModeExclusion = 7,
  kModeOverlay = 8,
  kModeHardLight = 9,
  kModeSoftLight = 10,
  kModeDodge = 11,
  kModeBurn = 12,
  kModeReflect = 13,
  kModeGlow = 14,
  kModeAdd = 15,
  kModeSubtract = 16,
  kModeTexturize = 17,
  kModeTexturize2 = 18,
  kModeTexturize3 = 19,  // a slot in this mode is the texture layer
  kModeUnnamed20 = 20,
  kModeAlphaNormal = 21,
  kModeAlphaFilter = 22,
  kModeAlphaBlackOutline = 23,
  kModeAlphaOutlineTint1 = 24,
  kModeAlphaOutlineTint2 = 25,
  kModeAlphaInvert = 26,
  kModeAlphaShader = 27,
  kModeAlphaShaderColor = 28,
  kModeAlphaShaderTexture2 = 29,
  kModeAlphaHighlightTexture2 = 30,
  kModeAlphaSmooth = 31,
  kModeAlphaSmoothLum = 32,
  kModeAlphaSmoothLum2 = 33,
  kModeAlphaSmoothLum3 = 34,
  kModeAlphaSmoothLum4 = 35,
  kModeAlphaSmoothLum5 = 36,
  kModeAlphaOverlayOutline = 37,
  kModeAlphaHighlight = 38,
  kModeLayerMask = 39,  // masks the nearest visible layer below
  kModeLuminanceAlpha = 40,
  kModeLuminanceAlphaInvert = 41,
};

constexpr int kBlendModeCount = 42;

// Name of each mode; mode 20 has none (null).
extern const char *const kBlendModeNames[kBlendModeCount];

// Exact, case-sensitive match; null or any other text gives Normal.
int32_t resolveBlendMode(const char *name) noexcept;

}  // namespace mur
