// The blend of one image into another: every mode's formula, the alpha
// family's integer rules, the shortcuts, opacity, layer mask and alpha lock.
//
// Expected values are worked from the formulas: the opaque cases by hand
// (fractions of 65280 chosen to be exact: 16320 = 1/4, 32640 = 1/2), the
// others evaluated step by step in 32-bit floats as the formulas are written.
#include <array>
#include <vector>

#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Px = std::array<uint16_t, 4>;

struct Blend : FreshEngine {
  // One source pixel blended onto one destination pixel.
  static Px blendOne(int32_t mode, Px src, Px dst, uint32_t opacity = 256, bool alphaLock = false,
                     bool sameMode = false, const Px *mask = nullptr, int32_t maskMode = kModeLayerMask) {
    BlendJob j;
    j.src = src.data();
    j.width = j.height = 1;
    j.srcStride = j.dstStride = 4;
    j.mask = mask ? mask->data() : nullptr;
    j.maskMode = maskMode;
    j.dst = dst.data();
    j.mode = mode;
    j.opacity = opacity;
    j.alphaLock = alphaLock;
    j.sameMode = sameMode;
    blendRect(j);
    return dst;
  }
};

// ---- Step 7 formulas ------------------------------------------------------

struct FormulaCase {
  int32_t mode;
  Px src, dst, expected;
};

// Opaque over opaque with As = Ad = 1: source (1/2, 1/4, 1), destination (1/4, 1/2, 0).
constexpr Px kOpSrc{32640, 16320, 65280, 65535}, kOpDst{16320, 32640, 0, 65535};
// Partial alphas: As = 40000/65535, Ad = 30000/65535; Ao = As + Ad - As*Ad gives 51689.
constexpr Px kPtSrc{50000, 12000, 30000, 40000}, kPtDst{20000, 60000, 45000, 30000};

const FormulaCase kFormulaCases[] = {
    // Normal: opaque is the copy shortcut; partial is Sc + Dc(1 - As) over Ao.
    {kModeNormal, kPtSrc, kPtDst, {43215, 22854, 33392, 51689}},
    // Multiply: Sc*Dc = 1/8, 1/8, 0.
    {kModeMultiply, kOpSrc, kOpDst, {8160, 8160, 0, 65535}},
    {kModeMultiply, kPtSrc, kPtDst, {30929, 22511, 30090, 51689}},
    // Screen: S + D - SD = 5/8, 5/8, 1.
    {kModeScreen, kOpSrc, kOpDst, {40800, 40800, 65280, 65535}},
    {kModeScreen, kPtSrc, kPtDst, {44874, 40202, 42007, 51689}},
    // Darken / Lighten: the smaller / larger of 1/2-1/4, 1/4-1/2, 1-0.
    {kModeDarken, kOpSrc, kOpDst, {16320, 16320, 0, 65535}},
    {kModeDarken, kPtSrc, kPtDst, {32588, 22854, 33392, 51689}},
    {kModeLighten, kOpSrc, kOpDst, {32640, 32640, 65280, 65535}},
    {kModeLighten, kPtSrc, kPtDst, {43215, 39858, 38705, 51689}},
    // Difference: |S - D| = 1/4, 1/4, 1.
    {kModeDifference, kOpSrc, kOpDst, {16320, 16320, 65280, 65535}},
    {kModeDifference, kPtSrc, kPtDst, {36130, 35607, 28078, 51689}},
    // Negation and Exclusion: S + D - 2SD = 1/2, 1/2, 1.
    {kModeNegation, kOpSrc, kOpDst, {32640, 32640, 65280, 65535}},
    {kModeExclusion, kOpSrc, kOpDst, {32640, 32640, 65280, 65535}},
    {kModeNegation, kPtSrc, kPtDst, {39447, 36295, 34681, 51689}},
    {kModeExclusion, kPtSrc, kPtDst, {39447, 36295, 34681, 51689}},
    // Overlay: red 2D < 1 gives 2SD = 1/4; green screens: 1 - 2(1/2)(3/4)... = 1/4; blue 0.
    {kModeOverlay, kOpSrc, kOpDst, {16320, 16320, 0, 65535}},
    {kModeOverlay, kPtSrc, kPtDst, {36356, 38676, 38124, 51689}},
    // Hard Light decides by the source: red screens 1 - 2(1/2)(3/4) = 1/4, green 2SD = 1/4, blue 1.
    {kModeHardLight, kOpSrc, kOpDst, {16320, 16320, 65280, 65535}},
    {kModeHardLight, kPtSrc, kPtDst, {41119, 26418, 37416, 51689}},
    // Soft Light: red third branch D = 1/4; green first branch 1/2 (1 - 1/2 * 1/2) = 3/8; blue 0.
    {kModeSoftLight, kOpSrc, kOpDst, {16320, 24480, 0, 65535}},
    {kModeSoftLight, kPtSrc, kPtDst, {35627, 38771, 38305, 51689}},
    // Dodge: D / (1 - S) = 1/2 and 2/3; blue S + D >= 1 gives 1.
    {kModeDodge, kOpSrc, kOpDst, {32640, 43520, 65280, 65535}},
    {kModeDodge, kPtSrc, kPtDst, {48628, 41729, 45890, 51689}},
    // Burn: S + D <= 1 everywhere gives 0; then (S + D - 1) / S = 1/2, 2/3, 1/2.
    {kModeBurn, kOpSrc, kOpDst, {0, 0, 0, 65535}},
    {kModeBurn, {32640, 48960, 65280, 65535}, {48960, 48960, 32640, 65535}, {32640, 43520, 32640, 65535}},
    {kModeBurn, kPtSrc, kPtDst, {27686, 31554, 30257, 51689}},
    // Add: S + D clamped, alpha As + Ad clamped.
    {kModeAdd, kOpSrc, kOpDst, {48960, 48960, 65280, 65535}},
    {kModeAdd, kPtSrc, kPtDst, {39673, 34790, 38910, 65535}},
    // Subtract: S + D - 1 = 1/4, below 0, 0.
    {kModeSubtract, {48960, 16320, 65280, 65535}, {32640, 32640, 0, 65535}, {16320, 0, 0, 65535}},
    {kModeSubtract, kPtSrc, kPtDst, {21433, 16550, 20670, 65535}},
    // Texturize: level L = 7/12, v = 1/4 + 1/12; d + 1.75 (v - 1/2) is below 0, 0.2083, below 0.
    {kModeTexturize, kOpSrc, kOpDst, {0, 13599, 0, 65535}},
    {kModeTexturize, kPtSrc, kPtDst, {28355, 65280, 53355, 30000}},
    // Texturize2: d + 1.75 (L - 1/2) = d + 0.14583.
    {kModeTexturize2, kOpSrc, kOpDst, {25839, 42160, 9519, 65535}},
    {kModeTexturize2, kPtSrc, kPtDst, {17892, 57892, 42892, 30000}},
    // Texturize3 keeps the destination.
    {kModeTexturize3, kOpSrc, kOpDst, {16320, 32640, 0, 65535}},
    {kModeTexturize3, kPtSrc, kPtDst, {20000, 60000, 45000, 30000}},
    // Reflect, Glow and the unnamed mode 20 blend as Normal.
    {kModeReflect, kPtSrc, kPtDst, {43215, 22854, 33392, 51689}},
    {kModeGlow, kPtSrc, kPtDst, {43215, 22854, 33392, 51689}},
    {kModeUnnamed20, kPtSrc, kPtDst, {43215, 22854, 33392, 51689}},
    // Edge cases: Add of opaque reds 40000 + 30000 saturates; Burn of black over
    // a channel above 65280 divides by zero and gives full colour.
    {kModeAdd, {40000, 0, 0, 65535}, {30000, 0, 0, 65535}, {65280, 0, 0, 65535}},
    {kModeBurn, {0, 0, 0, 65535}, {65535, 30000, 65280, 65535}, {65280, 0, 0, 65535}},
};

TEST_F(Blend, EachModeGivesItsFormulasResult) {
  for (const auto &c : kFormulaCases)
    EXPECT_EQ(blendOne(c.mode, c.src, c.dst), c.expected) << kBlendModeNames[c.mode] << " over " << c.dst[3];
}

// ---- Steps 1, 3, 5, 6 and 8 ----------------------------------------------

TEST_F(Blend, OpaqueNormalReplacesTheDestinationExactlyWhateverItsAlpha) {
  const Px src{12345, 23456, 65535, 65280};  // 65535 survives: no float round trip
  for (uint16_t da : {uint16_t(1), uint16_t(30000), uint16_t(65535)})
    EXPECT_EQ(blendOne(kModeNormal, src, {9, 9, 9, da}), src) << da;
}

TEST_F(Blend, TransparentSourceLeavesTheDestinationInColourModesEvenWhenItIsTransparent) {
  for (int32_t mode : {kModeNormal, kModeMultiply, kModeTexturize, kModeUnnamed20}) {
    EXPECT_EQ(blendOne(mode, {500, 600, 700, 0}, {1, 2, 3, 0}), (Px{1, 2, 3, 0})) << mode;
    EXPECT_EQ(blendOne(mode, {500, 600, 700, 0}, kPtDst), kPtDst) << mode;
  }
}

TEST_F(Blend, TransparentDestinationTakesTheSourceWithItsScaledAlphaButTextureModesClearIt) {
  // opacity 128: sa = (129 * 65535) >> 8 = 33023
  for (int32_t mode : {kModeNormal, kModeMultiply, kModeBurn, kModeAdd, kModeReflect})
    EXPECT_EQ(blendOne(mode, {100, 200, 65535, 65535}, {7, 8, 9, 0}, 128), (Px{100, 200, 65535, 33023})) << mode;
  for (int32_t mode : {kModeTexturize, kModeTexturize2, kModeTexturize3})
    EXPECT_EQ(blendOne(mode, {100, 200, 300, 65535}, {7, 8, 9, 0}), (Px{0, 0, 0, 0})) << mode;
}

TEST_F(Blend, Opacity255And256AreFullAndBelowScalesTheSourceAlphaByOpacityPlusOne) {
  const Px full = blendOne(kModeMultiply, kPtSrc, kPtDst, 256);
  EXPECT_EQ(blendOne(kModeMultiply, kPtSrc, kPtDst, 255), full);
  EXPECT_EQ(blendOne(kModeMultiply, kPtSrc, kPtDst, 1000), full);
  // 254: sa = (255 * 40000) >> 8 = 39843
  EXPECT_EQ(blendOne(kModeMultiply, kPtSrc, kPtDst, 254), (Px{30904, 22596, 30124, 51604}));
  // Opacity 0 still lets (1 * sa) >> 8 through.
  EXPECT_EQ(blendOne(kModeNormal, {1, 2, 3, 65535}, {0, 0, 0, 0}, 0), (Px{1, 2, 3, 255}));
}

TEST_F(Blend, AlphaLockWritesColourButKeepsTheDestinationAlphaOnEveryPath) {
  EXPECT_EQ(blendOne(kModeNormal, {100, 200, 300, 65535}, {0, 0, 0, 0}, 256, true), (Px{100, 200, 300, 0}));
  EXPECT_EQ(blendOne(kModeNormal, {100, 200, 300, 65535}, {1, 1, 1, 40000}, 256, true), (Px{100, 200, 300, 40000}));
  EXPECT_EQ(blendOne(kModeMultiply, kOpSrc, {16320, 32640, 0, 123}, 256, true)[3], 123);
  EXPECT_EQ(blendOne(kModeTexturize, kOpSrc, {5, 5, 5, 0}, 256, true), (Px{0, 0, 0, 0}));
}

TEST_F(Blend, LayerMaskGreyScalesTheSourceAlphaBeforeTheOpacity) {
  const Px grey{30000, 30000, 30003, 65535};  // (90003 / 3) = 30001
  const Px src{100, 200, 300, 65535}, clear{0, 0, 0, 0};
  // (30001 * 65535) >> 16 = 30000
  EXPECT_EQ(blendOne(kModeNormal, src, clear, 256, false, false, &grey), (Px{100, 200, 300, 30000}));
  // then opacity 128: (129 * 30000) >> 8 = 15117
  EXPECT_EQ(blendOne(kModeNormal, src, clear, 128, false, false, &grey)[3], 15117);
  // A fully transparent mask pixel, or a mask mode other than Layer Mask, changes nothing.
  const Px hole{30000, 30000, 30000, 0};
  EXPECT_EQ(blendOne(kModeNormal, src, clear, 256, false, false, &hole)[3], 65535);
  EXPECT_EQ(blendOne(kModeNormal, src, clear, 256, false, false, &grey, kModeNormal)[3], 65535);
  // A black mask removes the source completely: the destination stays.
  const Px black{0, 0, 0, 65535};
  EXPECT_EQ(blendOne(kModeNormal, src, kPtDst, 256, false, false, &black), kPtDst);
}

TEST_F(Blend, UnknownModesBlendNothing) {
  for (int32_t mode : {-1, kBlendModeCount, 1000})
    EXPECT_EQ(blendOne(mode, kOpSrc, kPtDst), kPtDst) << mode;
}

// ---- Step 4: the alpha family ---------------------------------------------

struct AlphaCase {
  int32_t mode;
  bool same;
  Px src, dst, expected;
};

constexpr uint16_t kAO = 50000;  // the alpha-layer opacity during these tests
constexpr Px kClear{0, 0, 0, 0};

// Over a transparent destination step 5 copies the rewritten source, so the
// result is the rule's own output.
const AlphaCase kAlphaCases[] = {
    {kModeAlphaNormal, false, {100, 200, 300, 1000}, kClear, {100, 200, 300, kAO}},
    {kModeAlphaNormal, false, {100, 200, 300, 0}, kClear, {100, 200, 300, 0}},
    {kModeAlphaFilter, false, {1, 2, 3, 20000}, kClear, {65535, 65535, 65535, 45535}},
    {kModeAlphaFilter, false, {1, 2, 3, 0}, kClear, {65535, 65535, 65535, 65535}},
    // Opaque white over an opaque pixel: the float blend clamps 65535 to 65280.
    {kModeAlphaFilter, false, {1, 2, 3, 0}, kOpDst, {65280, 65280, 65280, 65535}},
    {kModeAlphaBlackOutline, false, {5000, 6000, 7000, 30000}, kClear, {0, 0, 0, kAO}},
    {kModeAlphaBlackOutline, false, {5000, 6000, 7000, 65280}, kClear, {5000, 6000, 7000, 65280}},
    {kModeAlphaOverlayOutline, false, {5000, 6000, 7000, 1}, kClear, {0, 0, 0, kAO}},
    {kModeAlphaOutlineTint1, false, {1, 2, 3, 12287}, kClear, {1, 2, 3, kAO}},
    {kModeAlphaOutlineTint1, false, {1, 2, 3, 12286}, kClear, {1, 2, 3, 53249}},
    {kModeAlphaOutlineTint2, false, {1, 2, 3, 12286}, kClear, {1, 2, 3, 53249}},
    {kModeAlphaInvert, false, {1, 2, 3, 1000}, kClear, {1, 2, 3, 64535}},
    {kModeAlphaInvert, false, {1, 2, 3, 0}, kClear, {1, 2, 3, 0}},
    {kModeAlphaShader, false, {1, 2, 3, 1234}, kClear, {1234, 1234, 1234, kAO}},
    // Shader Color: below 32767 each channel drops by 2 (32767 - 30000) = 5534,
    // above it rises by 2 * 40000 - 65534 = 14466, within 0-65535.
    {kModeAlphaShaderColor, false, {10000, 5000, 60000, 30000}, kClear, {4466, 0, 54466, kAO}},
    {kModeAlphaShaderColor, false, {10000, 5000, 60000, 40000}, kClear, {24466, 19466, 65535, kAO}},
    // The texture continuations end as Texturize2, which clears a transparent destination.
    {kModeAlphaShaderTexture2, false, {10000, 5000, 60000, 30000}, kClear, kClear},
    {kModeAlphaShaderTexture2, false, {10000, 5000, 60000, 30000}, kOpDst, {0, 15288, 0, 65535}},
    {kModeAlphaHighlightTexture2, false, {10000, 5000, 60000, 30000}, kOpDst, {11328, 27648, 0, 65535}},
    {kModeAlphaHighlightTexture2, false, {10000, 5000, 60000, 40000}, kOpDst, {21459, 37779, 5139, 65535}},
    {kModeAlphaHighlightTexture2, false, {10000, 5000, 60000, 20000}, kOpDst, kOpDst},  // sa drops to 0
    // Smooth: k = 4 (32767 - sa) taken off, at least 0.
    {kModeAlphaSmooth, false, {1, 2, 3, 40000}, kClear, {1, 2, 3, kAO}},
    {kModeAlphaSmooth, false, {1, 2, 3, 30000}, kClear, {1, 2, 3, 18932}},
    {kModeAlphaSmooth, false, {1, 2, 3, 20000}, kClear, {1, 2, 3, 0}},
    // Smooth Lum: half way up lightens by t = 16384/32767, half way down darkens by it.
    {kModeAlphaSmoothLum, false, {0, 10000, 40000, 49151}, kClear, {32768, 37768, 52767, kAO}},
    {kModeAlphaSmoothLum, false, {40000, 10000, 65535, 16383}, kClear, {19999, 4999, 32766, kAO}},
    {kModeAlphaSmoothLum, false, {40000, 10000, 65535, 9000}, kClear, {10986, 2746, 18000, kAO}},
    {kModeAlphaSmoothLum, false, {40000, 10000, 65535, 8190}, kClear, {9997, 2499, 16380, 0}},  // alpha cut below 8191
    // An opaque source gives t = 32768/32767: 65537 and 65536 saturate instead of wrapping.
    {kModeAlphaSmoothLum, false, {0, 30000, 40000, 65535}, kClear, {65535, 65535, 65535, kAO}},
    {kModeAlphaSmoothLum2, false, {40000, 10000, 65535, 16383}, kClear, {29999, 7499, 49151, kAO}},
    {kModeAlphaSmoothLum2, false, {40000, 10000, 65535, 0}, kClear, {20000, 5000, 32768, 0}},
    {kModeAlphaSmoothLum2, false, {0, 30000, 65535, 65535}, kClear, {65535, 65535, 65535, kAO}},
    // Lum3 pivots at 36862; below about 7000 the darkening t exceeds 1 and the
    // colour saturates at 0, an opaque source saturates at 65535.
    {kModeAlphaSmoothLum3, false, {40000, 10000, 65535, 8000}, kClear, {1517, 379, 2485, 0}},
    {kModeAlphaSmoothLum3, false, {40000, 10000, 65535, 9000}, kClear, {2850, 712, 4670, kAO}},
    {kModeAlphaSmoothLum3, false, {40000, 10000, 0, 50000}, kClear, {51700, 35447, 30029, kAO}},
    {kModeAlphaSmoothLum3, false, {40000, 10000, 65535, 1000}, kClear, {0, 0, 0, 0}},
    {kModeAlphaSmoothLum3, false, {0, 10000, 65535, 65535}, kClear, {65535, 65535, 65535, kAO}},
    // Lum4: colour as Lum3; alpha fades in over 8191-9215 by 64 per step.
    {kModeAlphaSmoothLum4, false, {40000, 10000, 65535, 9000}, kClear, {2850, 712, 4670, 51775}},
    {kModeAlphaSmoothLum4, false, {40000, 10000, 65535, 8000}, kClear, {1517, 379, 2485, 0}},
    {kModeAlphaSmoothLum4, false, {1, 2, 3, 8191}, kClear, {0, 0, 0, 0}},  // 65535 - min(65536, 65535)
    {kModeAlphaSmoothLum4, false, {40000, 10000, 65535, 0}, kClear, {0, 0, 0, 0}},
    {kModeAlphaSmoothLum4, false, {0, 10000, 65535, 65535}, kClear, {65535, 65535, 65535, kAO}},
    // Lum5: colour as Lum, alpha as Lum4.
    {kModeAlphaSmoothLum5, false, {40000, 10000, 65535, 9000}, kClear, {10986, 2746, 18000, 51775}},
    {kModeAlphaSmoothLum5, false, {0, 10000, 40000, 49151}, kClear, {32768, 37768, 52767, kAO}},
    // Highlight drops the upper half and blends the rest as Normal.
    {kModeAlphaHighlight, false, {1, 2, 3, 32513}, kOpDst, kOpDst},
    {kModeAlphaHighlight, false, {1, 2, 3, 32512}, kClear, {1, 2, 3, 32512}},
    {kModeAlphaHighlight, false, {10000, 5000, 60000, 30000}, kOpDst, {13426, 19987, 27466, 65534}},
    {kModeLayerMask, false, {1, 2, 3, 65535}, kOpDst, kOpDst},
    {kModeLayerMask, false, {1, 2, 3, 65535}, kClear, {1, 2, 3, 0}},
    {kModeLuminanceAlpha, false, {30000, 30001, 30002, 100}, kClear, {65535, 65535, 65535, 30001}},
    {kModeLuminanceAlphaInvert, false, {30000, 30001, 30002, 100}, kClear, {0, 0, 0, 35534}},

    // The same-mode flag: a visible source replaces the destination untouched.
    {kModeAlphaNormal, true, {100, 200, 300, 1000}, kOpDst, {100, 200, 300, 1000}},
    {kModeAlphaFilter, true, {1, 2, 3, 0}, kOpDst, kOpDst},
    {kModeAlphaShaderTexture2, true, {10000, 5000, 60000, 30000}, kOpDst, {10000, 5000, 60000, 30000}},
    {kModeAlphaSmoothLum, true, {40000, 10000, 65535, 8191}, kOpDst, {40000, 10000, 65535, 8191}},
    {kModeAlphaSmoothLum, true, {40000, 10000, 65535, 8190}, kOpDst, kOpDst},
    {kModeAlphaSmoothLum3, true, {40000, 10000, 65535, 8190}, kClear, {40000, 10000, 65535, 0}},
    {kModeAlphaSmoothLum4, true, {40000, 10000, 65535, 8190}, kOpDst, kOpDst},
    {kModeAlphaSmoothLum4, true, {10000, 5000, 60000, 9000}, kOpDst, {14422, 28500, 0, 65535}},  // Multiply
    {kModeAlphaSmoothLum5, true, {10000, 5000, 60000, 9215}, kOpDst, {10000, 5000, 60000, 9215}},
    {kModeAlphaHighlight, true, {1, 2, 3, 32512}, kOpDst, kOpDst},
    {kModeAlphaHighlight, true, {1, 2, 3, 32513}, kOpDst, {1, 2, 3, 32513}},
    // ... except where the flag has no effect.
    {kModeLayerMask, true, {1, 2, 3, 65535}, kOpDst, kOpDst},
    {kModeLuminanceAlpha, true, {30000, 30001, 30002, 100}, kOpDst, {38849, 47698, 30001, 65534}},
    {kModeLuminanceAlphaInvert, true, {30000, 30001, 30002, 100}, kClear, {0, 0, 0, 35534}},
};

TEST_F(Blend, EachAlphaRuleRewritesTheSourceAsItsRowSays) {
  engine().layers.alphaLayerOpacity = kAO;
  for (const auto &c : kAlphaCases)
    EXPECT_EQ(blendOne(c.mode, c.src, c.dst, 256, false, c.same), c.expected)
        << kBlendModeNames[c.mode] << (c.same ? " same" : "") << " sa " << c.src[3] << " da " << c.dst[3];
}

// ---- The rectangle, the mask lookup and the RGBA32 merge -------------------

TEST_F(Blend, OnlyTheRectangleIsBlendedBetweenImagesOfDifferentStrides) {
  // 3 x 2 rectangle from (1, 1) of a 5 x 4 source into (2, 0) of a 6 x 3 destination.
  std::vector<uint16_t> src(5 * 4 * 4), dst(6 * 3 * 4, 7);
  for (size_t i = 0; i < src.size(); i += 4) src[i] = uint16_t(i), src[i + 3] = 65535;
  BlendJob j;
  j.src = src.data(), j.srcX = 1, j.srcY = 1, j.width = 3, j.height = 2, j.srcStride = 20;
  j.dst = dst.data(), j.dstX = 2, j.dstY = 0, j.dstStride = 24;
  blendRect(j);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      const uint16_t *d = &dst[size_t(y * 6 + x) * 4];
      if (x >= 2 && x < 5 && y < 2) {
        EXPECT_EQ(d[0], src[size_t((y + 1) * 5 + (x - 1)) * 4]) << x << "," << y;
        EXPECT_EQ(d[3], 65535);
      } else {
        EXPECT_EQ(d[0], 7) << x << "," << y;
        EXPECT_EQ(d[3], 7);
      }
    }
}

struct MaskLookup : Document {
  void layer(int32_t slot, bool visible, const char *mode) {
    ASSERT_EQ(MUR_CreateLayer(slot, W, H), 1);
    MUR_SetLayerOptions(slot, visible, 0, 100, mode);
  }
};

TEST_F(MaskLookup, TheMaskIsTheFirstVisibleLayerAboveWhenItIsInLayerMaskMode) {
  layer(3, true, "Normal");
  layer(4, false, "Normal");  // hidden layers are passed over
  layer(6, true, "Layer Mask");
  EXPECT_EQ(findLayerMaskAbove(3), &engine().layers.slots[6]);
  EXPECT_EQ(findLayerMaskAbove(2), nullptr);  // slot 3 comes first and is no mask
  EXPECT_EQ(findLayerMaskAbove(6), nullptr);  // at the top slot
  layer(5, true, "Multiply");                 // a visible layer in between
  EXPECT_EQ(findLayerMaskAbove(3), nullptr);
  EXPECT_EQ(findLayerMaskAbove(5), &engine().layers.slots[6]);
  for (int32_t bad : {-1, 63, 64}) EXPECT_EQ(findLayerMaskAbove(bad), nullptr);
}

TEST_F(MaskLookup, TheMaskIsSoughtOnlyUpToTheRecordedTopSlot) {
  layer(3, true, "Normal");
  layer(9, true, "Layer Mask");
  engine().layers.topSlot = 8;  // as if slot 9 were created after the last option change
  EXPECT_EQ(findLayerMaskAbove(3), nullptr);
}

using Rgba32Merge = Document;

TEST_F(Rgba32Merge, TheBufferIsWidenedAndBlendedOverTheWholeLayer) {
  makeCurrent(2);
  std::vector<uint8_t> rgba(size_t(W) * H * 4, 0);
  rgba[0] = 255, rgba[1] = 128, rgba[2] = 1, rgba[3] = 255;       // opaque: copied as bytes * 256
  const size_t last = (size_t(W) * H - 1) * 4;
  rgba[last] = 10, rgba[last + 3] = 128;                           // half: onto transparent, copied
  setPx(2, 1, 0, 1, 2, 3, 4);                                      // under a transparent pixel: kept
  EXPECT_TRUE(mergeRGBA32IntoLayer(rgba.data(), engine().layers.slots[2].px(), kModeNormal, 0, 256, false));
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{65280, 32768, 256, 65280}));
  EXPECT_EQ(pxv(2, W - 1, H - 1), (std::vector<uint16_t>{2560, 0, 0, 32768}));
  EXPECT_EQ(pxv(2, 1, 0), (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST_F(Rgba32Merge, WithoutTheTemporaryNothingIsDone) {
  makeCurrent(2);
  std::vector<uint8_t> rgba(size_t(W) * H * 4, 200);
  alloc_seam::failAllocation(1);
  EXPECT_FALSE(mergeRGBA32IntoLayer(rgba.data(), engine().layers.slots[2].px(), kModeNormal, 0, 256, false));
  EXPECT_EQ(pxv(2, 5, 5), (std::vector<uint16_t>{0, 0, 0, 0}));
  EXPECT_STREQ(MUR_GetLastError(), "");
}

}  // namespace
}  // namespace mur::test
