// Dabs: clipping and sampling, coverage, colour, compositing by mix type,
// remix, the write rules and locks, the mask dab, and the faults a dab must
// survive (stale sizes, missing tables, out-of-range weights).
#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/mix_channels.h"
#include "core/random.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kW = 32, kH = 24, kMaxBrush = 16;

// A value painted over k at full coverage.
uint32_t covered(uint32_t k, uint32_t c) { return mix::covered(k, c, 65535); }

class Dab : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, kW, kH, kMaxBrush, 0);
    ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
    MUR_SetLayer(2);
    MUR_SetAlpha(100);
    MUR_SetDensity(256);
    MUR_SetMixMode(32, 256);
  }
  // A square brush of side n whose every shape value is v.
  void flatShape(int32_t n, uint16_t v) {
    MUR_SetSize(n);
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < n; ++x) shape(x, y) = v;
  }
  uint16_t &shape(int32_t x, int32_t y) { return engine().brush.shape[size_t(y) * kMaxBrush + x]; }
  uint16_t *layer(int32_t slot, int32_t x, int32_t y) {
    return engine().layers.slots[slot].px() + (size_t(y) * kW + x) * 4;
  }
  std::vector<uint16_t> at(int32_t x, int32_t y, int32_t slot = 2) {
    const uint16_t *p = layer(slot, x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  void fill(int32_t slot, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        uint16_t *p = layer(slot, x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      }
  }
  std::vector<uint16_t> pixels(int32_t slot) {
    const LayerSlot &s = engine().layers.slots[slot];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(kW) * kH * 4);
  }
  uint16_t *blend(int32_t sx, int32_t sy) { return engine().brush.blend.data() + (size_t(sy) * kMaxBrush + sx) * 4; }
  BrushSettings &settings() { return engine().brush.settings; }
};

TEST_F(Dab, WhollyOutsidePaintsNothingButWidensAndClearsTheFlags) {
  flatShape(8, 65535);
  const auto before = pixels(2);
  MUR_SetEraseModeOn();
  MUR_TempDisableBlend();
  MUR_DrawDabGrit(-1000, -1000, 0xFF00, 0, 0);
  EXPECT_EQ(pixels(2), before);
  EXPECT_EQ(settings().eraseMode + settings().blendDisabled + settings().maskMaker, 0);
  EXPECT_EQ(settings().colour[0], 0xFF00);
  // The clipped extent (0, 0, -ish) lowers left and top of the undo rectangle.
  EXPECT_EQ(engine().undo.changed.left, 0);
  EXPECT_EQ(engine().undo.changed.top, 0);
  EXPECT_EQ(engine().undo.changed.right, 0);
}

TEST_F(Dab, CornerDabSamplesTheFarHalfOfTheShape) {
  MUR_SetSize(10);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) shape(x, y) = uint16_t(1000 * (x + 1) + 50 * (y + 1));
  MUR_DrawDabGrit(0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const uint32_t expected = x < 5 && y < 5 ? (uint32_t(shape(x + 5, y + 5)) * 65535) >> 16 : 0;
      ASSERT_EQ(at(x, y)[3], expected) << x << "," << y;
    }
  EXPECT_EQ(at(0, 0)[0], 0xFF00);  // a transparent pixel takes the dab colour
  EXPECT_EQ(engine().undo.changed.right, 5);
  EXPECT_EQ(engine().undo.changed.bottom, 5);
}

TEST_F(Dab, CoverageByOpacityTextureAndMask) {
  flatShape(1, 65535);
  struct Case {
    int32_t opacity;
    int texture;  // -1: no texture plane
    int32_t mask;
    uint16_t alpha;  // written onto a transparent pixel: (a * 65535) >> 16
  };
  const Case cases[] = {
      {50, -1, 65535, (32767u * 65535u) >> 16}, {100, -1, 65535, 65534}, {150, -1, 65535, 65534},
      {100, 255, 65535, 65534},                 {100, 128, 65535, (32767u * 65535u) >> 16},
      {100, 0, 65535, 0},                       {100, -1, 0, 0},
      {100, -1, 32768, (32767u * 65535u) >> 16}, {-20, -1, 65535, 0},
  };
  for (const Case &c : cases) {
    fill(2, 0, 0, 0, 0);
    MUR_SetAlpha(c.opacity);
    engine().texture.plane.release();
    if (c.texture >= 0) {
      engine().texture.plane.allocate(size_t(kW) * kH);
      engine().texture.plane.fill(uint8_t(c.texture));
    }
    engine().mask.plane.fill(uint16_t(c.mask));
    MUR_DrawDabGrit(5, 5, 0xFF00, 0xFF00, 0xFF00);
    EXPECT_EQ(at(5, 5)[3], c.alpha) << c.opacity << " " << c.texture << " " << c.mask;
  }
}

TEST_F(Dab, GritPassesWhereTheLevelIsAtMostDensityMinusOne) {
  flatShape(4, 65535);
  engine().brush.gritState = GritState{};
  engine().brush.gritState.dotSize = 1;
  engine().brush.settings.drawingLength = 5;  // no tile change
  uint8_t *tile = engine().brush.grit[0].data();
  std::memset(tile, 255, engine().brush.grit[0].size());
  tile[0] = 0;                  // shape (0, 0)
  tile[1 * kMaxBrush + 1] = 7;  // shape (1, 1)
  struct Case {
    int32_t density;
    bool p00, p11, p22;
  };
  for (const Case &c : {Case{256, true, true, true}, Case{8, true, true, false}, Case{1, true, false, false}}) {
    fill(2, 0, 0, 0, 0);
    MUR_SetDensity(c.density);
    MUR_DrawDabGrit(12, 12, 0xFF00, 0, 0);  // shape (0, 0) lands on (10, 10)
    EXPECT_EQ(at(10, 10)[3] != 0, c.p00) << c.density;
    EXPECT_EQ(at(11, 11)[3] != 0, c.p11) << c.density;
    EXPECT_EQ(at(12, 12)[3] != 0, c.p22) << c.density;
  }
}

TEST_F(Dab, NormalOverOpaqueAndOverTransparent) {
  flatShape(1, 65535);
  fill(2, 1000, 2000, 3000, 65535);
  MUR_DrawDabGrit(3, 3, 0xFF00, 0x8000, 0x0100);
  EXPECT_EQ(at(3, 3), (std::vector<uint16_t>{65279, 0x8000 - 1, 0x0100 - 1, 65535}));
  // Half coverage over a half-transparent pixel: unpremultiplied source-over.
  fill(2, 20000, 20000, 20000, 32768);
  shape(0, 0) = 32768;
  MUR_DrawDabGrit(3, 3, 0xFF00, 0xFF00, 0xFF00);
  const uint32_t sa = (32768u * 65535u) / 65535u, dA = 32768;
  const uint32_t oA = ((65535 - dA) * sa) / 65535 + dA;
  const uint32_t pd = (20000u * dA) >> 16, ps = (sa * 65280u) >> 16;
  const uint32_t o = uint32_t(uint64_t(((65535 - sa) * pd) / 65535 + ps) * 65535 / oA);
  EXPECT_EQ(at(3, 3), (std::vector<uint16_t>{uint16_t(o), uint16_t(o), uint16_t(o), uint16_t(oA)}));
  // Multiply (any other type up to 33) adds the product terms.
  fill(2, 20000, 20000, 20000, 32768);
  MUR_SetMixMode(33, 256);
  MUR_DrawDabGrit(3, 3, 0xFF00, 0xFF00, 0xFF00);
  const uint32_t m = uint32_t(uint64_t(((65535 - sa) * pd) / 65535 + ((65535 - dA) * ps) / 65535 + (pd * ps) / 65535) *
                              65535 / oA);
  EXPECT_EQ(at(3, 3)[0], m);
}

TEST_F(Dab, TypesAbove33PullPartTransparentPaintTowardTheDab) {
  flatShape(1, 40000);
  fill(2, 10000, 20000, 30000, 50000);
  MUR_SetMixMode(34, 200);  // Screen at mix value 200
  MUR_DrawDabGrit(3, 3, 0x8000, 0x4000, 0xC000);
  const uint32_t a = 40000, dA = 50000, c[3] = {0x8000, 0x4000, 0xC000}, d0[3] = {10000, 20000, 30000};
  const uint32_t q = std::min<uint32_t>(3 * (((65535 - dA) * a) >> 16), 65535);
  for (int k = 0; k < 3; ++k) {
    const uint32_t d = (((65535 - q) * d0[k] >> 8) + ((q * c[k]) >> 8)) >> 8;
    const uint32_t x = 65535 - (((65535 - d) * (65535 - c[k])) >> 16);
    const uint32_t xp = ((56 * c[k] >> 4) + (200 * x >> 4)) >> 4;
    const uint32_t o = ((((65536 - a) * d) >> 8) + ((xp * a) >> 8)) >> 8;
    EXPECT_EQ(at(3, 3)[k], o + 1) << k;
  }
  EXPECT_EQ(at(3, 3)[3], (((65535u * a) >> 8) + (((65536 - a) * dA) >> 8)) >> 8);
}

TEST_F(Dab, MixTypesAtTheirEdges) {
  flatShape(1, 65535);
  // Add: 40000 + 39936 saturates; Lighten keeps white under half coverage.
  fill(2, 40000, 40000, 40000, 65535);
  MUR_SetMixMode(47, 256);
  MUR_DrawDabGrit(1, 1, 40000, 40000, 40000);  // only the high byte counts: 39936
  EXPECT_EQ(at(1, 1), (std::vector<uint16_t>{65535, 65535, 65535, 65535}));
  fill(2, 65535, 65535, 65535, 65535);
  shape(0, 0) = 32768;
  MUR_SetMixMode(36, 256);
  MUR_DrawDabGrit(1, 1, 0x1000, 0x1000, 0x1000);
  EXPECT_EQ(at(1, 1), (std::vector<uint16_t>{65535, 65535, 65535, 65535}));
  // An unlisted type above 33 paints the dab colour.
  shape(0, 0) = 65535;
  MUR_SetMixMode(100, 256);
  MUR_DrawDabGrit(1, 1, 0x1200, 0x3400, 0x5600);
  EXPECT_EQ(at(1, 1), (std::vector<uint16_t>{0x1200, 0x3400, 0x5600, 65535}));
}

TEST_F(Dab, BankAndSpecialTypes) {
  flatShape(1, 65535);
  MUR_SetColorBanks(0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0);
  struct Case {
    int32_t type, mixValue;
    uint16_t colour;  // grey dab colour (high byte kept)
    std::vector<uint16_t> expected;
  };
  const std::vector<Case> cases = {
      {249, 256, 0x1000, {0x1000, 0x2000, 0x3000, 65535}},  // dark: bank 0
      {249, 256, 0xF000, {0x4000, 0x5000, 0x6000, 65535}},  // light: bank 1
      {251, 256, 0xC800, {0xA000, 0xB000, 0xC000, 65535}},  // L >= 49151: bank 3
      {256, 256, 0x1000, {5000, 6000, 7000, 65535}},        // dark: keep the destination
      {256, 256, 0x8000, {0x8000, 0x8000, 0x8000, 65535}},  // else the dab colour
      {295, 0, 0x8000, {0, 0, 0, 65535}},                   // shift -16: 0
      {295, 254, 0xFF00, {0, 0, 0, 65535}},                 // shift 16: 0
      {295, 127, 0xFF00, {0xFF00, 0xFF00, 0xFF00, 65535}},  // shift 0: unchanged
      {340, 256, 0x9000, {32767, 32767, 32767, 0x9000}},    // grey, base alpha L
      {387, 256, 0x8000, {5000, 6000, 7000, 65535}},        // the darker destination stays
      {388, 256, 0x8000, {0x8000, 0x8000, 0x8000, 65535}},  // the lighter dab wins
      {261, 256, 0x3000, {21845, 21845, 21845, 65535}},
  };
  for (const Case &c : cases) {
    fill(2, 5000, 6000, 7000, 65535);
    MUR_SetMixMode(c.type, c.mixValue);
    MUR_DrawDabGrit(1, 1, c.colour, c.colour, c.colour);
    EXPECT_EQ(at(1, 1), c.expected) << c.type << " " << c.colour;
  }
}

TEST_F(Dab, MixTypes253And254DrawOneDiscardedNumberPerPaintedPixel) {
  flatShape(3, 65535);
  const auto stateAfter = [](int draws) {
    seedRandom(9);
    for (int i = 0; i < draws; ++i) nextRandom();
    return engine().random.state;
  };
  for (int32_t type : {253, 254, 249}) {
    MUR_SetRandomSeed(9);
    MUR_SetMixMode(type, 256);
    MUR_DrawDabGrit(5, 5, 0x1000, 0x1000, 0x1000);
    const uint32_t after = engine().random.state;
    EXPECT_EQ(after, stateAfter(type == 249 ? 0 : 9)) << type;
  }
}

TEST_F(Dab, EraseAndBlobLock) {
  flatShape(1, 65535);
  fill(2, 100, 200, 300, 8000);
  MUR_SetBlobLocked(1);
  MUR_SetEraseModeOn();
  MUR_DrawDabGrit(2, 2, 0, 0, 0);
  EXPECT_EQ(at(2, 2), (std::vector<uint16_t>{100, 200, 300, 8000}));
  fill(2, 100, 200, 300, 10000);
  MUR_SetEraseModeOn();
  MUR_DrawDabGrit(2, 2, 0, 0, 0);
  EXPECT_EQ(at(2, 2), (std::vector<uint16_t>{100, 200, 300, 9215}));
  EXPECT_EQ(settings().eraseMode, 0);
  MUR_SetBlobLocked(0);
  MUR_SetEraseModeOn();
  MUR_DrawDabGrit(2, 2, 0, 0, 0);
  EXPECT_EQ(at(2, 2)[3], 0);
}

TEST_F(Dab, LocksAlphaLevelAndTheBackground) {
  flatShape(1, 65535);
  fill(2, 100, 200, 300, 40000);
  MUR_SetColorLocked(1);
  MUR_DrawDabGrit(2, 2, 0xFF00, 0xFF00, 0xFF00);
  EXPECT_EQ(at(2, 2)[0], 100);
  EXPECT_NE(at(2, 2)[3], 40000);
  MUR_SetColorLocked(0);
  fill(2, 100, 200, 300, 40000);
  MUR_SetAlphaLocked(1);
  MUR_DrawDabGrit(2, 2, 0xFF00, 0xFF00, 0xFF00);
  EXPECT_NE(at(2, 2)[0], 100);
  EXPECT_EQ(at(2, 2)[3], 40000);
  MUR_SetAlphaLocked(0);
  MUR_SetAlphaLevel(30000);
  shape(0, 0) = 1000;
  MUR_DrawDabGrit(4, 4, 0xFF00, 0xFF00, 0xFF00);
  EXPECT_EQ(at(4, 4)[3], 30000);
  MUR_SetAlphaLevel(0);
  // The background keeps its alpha without a paint layer.
  ASSERT_EQ(MUR_CreateLayer(1, kW, kH), 1);
  fill(1, 0, 0, 0, 20000);
  MUR_SetLayer(1);
  MUR_DrawDabGrit(4, 4, 0xFF00, 0xFF00, 0xFF00);
  EXPECT_EQ(at(4, 4, 1)[3], 20000);
  EXPECT_NE(at(4, 4, 1)[0], 0);
}

TEST_F(Dab, RotationByZeroSamplesTheUnrotatedShape) {
  MUR_SetSize(7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 7; ++x) shape(x, y) = uint16_t(900 * x + 7 * y + 1);
  MUR_DrawDabGrit(8, 8, 0xFF00, 0, 0);
  const auto plain = pixels(2);
  fill(2, 0, 0, 0, 0);
  MUR_SetRotateBrushMode(1, 0);
  MUR_DrawDabGrit(8, 8, 0xFF00, 0, 0);
  EXPECT_EQ(pixels(2), plain);
  // A quarter turn with the short pi: dab pixel (1, 0) of the square, at
  // dx = -2, dy = -3 from the centre 3, turns to 3 - 2.6e-6 and -2 - 4e-6,
  // which truncate to 2 and -2: shape column 5, row 1.
  fill(2, 0, 0, 0, 0);
  MUR_SetRotateBrushMode(1, 90);
  MUR_DrawDabGrit(8, 8, 0xFF00, 0, 0);
  EXPECT_EQ(at(5 + 1, 5 + 0)[3], (uint32_t(shape(5, 1)) * 65535) >> 16);
}

TEST_F(Dab, RemixCarriesPaintIntoTheBlendBuffer) {
  flatShape(2, 65535);
  fill(2, 1000, 2000, 3000, 65535);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) {
      uint16_t *b = blend(x, y);
      b[0] = 40000, b[1] = 50000, b[2] = 65535, b[3] = 30000;
    }
  MUR_SetBlendStrength(256);
  MUR_SetBlendRemix(1);
  MUR_DrawDabGrit(5, 5, 0, 0, 0);  // colour from the buffer, not the arguments
  const uint16_t *b = blend(0, 0);
  EXPECT_EQ(std::vector<uint16_t>(b, b + 4), (std::vector<uint16_t>{40001, 50001, 65535, 30000}));
  // Blended Normal: the straight blend of unpremultiplied values.
  const uint32_t a = 65535;
  EXPECT_EQ(at(4, 4)[0], ((((65536 - a) * 1000) >> 8) + ((a * 40000) >> 8)) >> 8);
  EXPECT_EQ(at(4, 4)[3], ((((65536 - a) * 65535) >> 8) + ((a * 30000) >> 8)) >> 8);
  // A disabled blend takes the current colour for one dab.
  MUR_TempDisableBlend();
  MUR_DrawDabGrit(5, 5, 0xFF00, 0, 0);
  EXPECT_EQ(at(4, 4)[0], 65279);
  EXPECT_EQ(settings().blendDisabled, 0);
  // Strength 0 is no blending at all.
  MUR_SetBlendStrength(0);
  blend(0, 0)[0] = 7;
  MUR_DrawDabGrit(5, 5, 0, 0, 0);
  EXPECT_EQ(blend(0, 0)[0], 7);
}

TEST_F(Dab, PaintLayerTakesTheStrokeAndAlwaysItsAlpha) {
  flatShape(3, 65535);
  engine().layers.slots[2].alphaLocked = 1;
  MUR_CreatePaintLayer(100, "Normal");
  MUR_SetAlphaLocked(1);
  const auto before = pixels(2);
  MUR_DrawDabGrit(10, 10, 0xFF00, 0, 0);
  EXPECT_EQ(pixels(2), before);
  const LayerSlot &p = engine().layers.paint;
  EXPECT_EQ(p.px()[(size_t(10) * kW + 10) * 4 + 3], 65534);
  EXPECT_EQ(p.rect.left, 9);
  EXPECT_EQ(p.rect.top, 9);
  EXPECT_EQ(p.rect.right, 12);
  EXPECT_EQ(p.rect.bottom, 12);
}

TEST_F(Dab, MaskMakerPaintsTheMaskUntilTheNextTool) {
  flatShape(1, 65535);
  engine().mask.plane.fill(30000);
  MUR_SetMaskMakerOn();
  for (int i = 0; i < 3; ++i) MUR_DrawDabGrit(2 + i, 2, 0, 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine().mask.plane[size_t(2) * kW + 2 + i], covered(30000, 65535)) << i;
  MUR_DrawDabGrit(8, 2, 0xFF00, 0xFF00, 0xFF00);  // 8-bit white paints 0
  EXPECT_EQ(engine().mask.plane[size_t(2) * kW + 8], covered(30000, 0));
  EXPECT_EQ(at(2, 2)[3], 0);  // the layer is untouched
  MUR_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", 0);
  MUR_DrawDabGrit(2, 2, 0, 0, 0);
  EXPECT_NE(at(2, 2)[3], 0);
}

TEST_F(Dab, MaskDabGreyValues) {
  flatShape(1, 65535);
  struct Case {
    int32_t r, g, b;
    uint32_t value;
  };
  for (const Case &c : {Case{0, 0, 0, 65535}, Case{255, 255, 255, 0}, Case{128, 128, 128, 65280 - 32768}}) {
    engine().mask.plane.fill(1000);
    MUR_SetColor(c.r, c.g, c.b);
    MUR_DrawDabGritMask(3, 3);
    EXPECT_EQ(engine().mask.plane[size_t(3) * kW + 3], covered(1000, c.value)) << c.r;
  }
  engine().mask.plane.fill(1000);
  MUR_SetColor16(65535, 65535, 65535);  // a grey above 65280 paints 0
  MUR_DrawDabGritMask(3, 3);
  EXPECT_EQ(engine().mask.plane[size_t(3) * kW + 3], covered(1000, 0));
}

TEST_F(Dab, StrokesRepeatForTheSameSeed) {
  MUR_SetSize(12);
  MUR_SetRandomSeed(31);
  MUR_CreateImage(nullptr, kW, kH, kMaxBrush, 0);  // tables for this seed
  ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
  MUR_SetLayer(2);
  MUR_SetPixColorVary(30);  // tables made once; tool set-up re-seeds for each stroke
  MUR_SetPixLumVary(60);
  auto stroke = [&] {
    fill(2, 0, 0, 0, 0);
    MUR_SetTool(1.0f, 2, 150, 200, 128, 40, 3, 0, 0, 0, 0, 0, 0, "", "", 0);
    MUR_SetMixMode(42, 200);
    MUR_SetDensity(200);
    MUR_SetAlpha(70);
    for (int i = 0; i < 12; ++i) {
      MUR_DrawDabGrit(4 + 2 * i, 6 + i, 0x8000, 0x4000, 0xC000);
      MUR_DecDrawingLength();
    }
    return pixels(2);
  };
  const auto first = stroke();
  EXPECT_EQ(stroke(), first);
  MUR_SetRandomSeed(32);
  EXPECT_NE(stroke(), first);
}

TEST_F(Dab, PerDabColourVariationShiftsTheWholeDab) {
  flatShape(1, 65535);
  MUR_SetColorVary(10);
  for (int32_t seed : {1, 2, 3, 4}) {
    fill(2, 0, 0, 0, 0);
    MUR_SetRandomSeed(seed);
    MUR_DrawDabGrit(3, 3, 0x8000, 0x4000, 0xFF00);
    seedRandom(uint32_t(seed));
    const int32_t k = 5 - nextRandom() % 10;
    const auto shifted = [&](int32_t c) { return uint16_t(std::clamp(c + k * 256, 0, 65535)); };
    // Onto a transparent pixel: the shifted colour, alpha (a * A) >> 16 of the shifted alpha.
    EXPECT_EQ(at(3, 3), (std::vector<uint16_t>{shifted(0x8000), shifted(0x4000), shifted(0xFF00),
                                               uint16_t((65535u * shifted(65535)) >> 16)}))
        << seed;
  }
}

TEST_F(Dab, ImageBrushAlphaShapesTheDabAndThePrimaryColourMixesIn) {
  flatShape(1, 40000);
  uint16_t *b = blend(0, 0);
  b[0] = 10000, b[1] = 20000, b[2] = 30000, b[3] = 16384;
  MUR_SetBlendStrength(200);
  MUR_SetImageBrushMode(1);
  MUR_DrawDabGrit(2, 2, 0, 0, 0);
  const uint32_t a = (40000u * 16384u) >> 16;  // the image's alpha thins the dab; A becomes full
  EXPECT_EQ(at(2, 2), (std::vector<uint16_t>{10000, 20000, 30000, uint16_t((a * 65535u) >> 16)}));
  // A primary colour strength of 128 takes half of the dab colour into the buffer's.
  fill(2, 0, 0, 0, 0);
  MUR_SetImageBrushMode(0);
  b[3] = 65535;
  MUR_SetBlendPrimaryColorStrength(128);
  MUR_DrawDabGrit(2, 2, 0xFF00, 0, 0);
  EXPECT_EQ(at(2, 2)[0], (128u * 10000 + 128u * 0xFF00) >> 8);
  EXPECT_EQ(at(2, 2)[1], (128u * 20000) >> 8);
}

TEST_F(Dab, MaskDabBlendsFromTheBufferAndRemixes) {
  flatShape(2, 65535);
  engine().mask.plane.fill(20000);
  // The mask pickup keeps one 16-bit value a pixel at (4 * max brush) * row + column.
  uint16_t *values = engine().brush.blend.data();
  values[0] = 50000, values[1] = 50000, values[4 * kMaxBrush] = 1000, values[4 * kMaxBrush + 1] = 1000;
  MUR_SetBlendStrength(256);
  MUR_SetBlendRemix(1);
  MUR_DrawDabGritMask(6, 6);  // rows 5-6, columns 5-6
  EXPECT_EQ(engine().mask.plane[size_t(5) * kW + 5], covered(20000, 50000));
  EXPECT_EQ(engine().mask.plane[size_t(6) * kW + 5], covered(20000, 1000));
  EXPECT_EQ(values[0], std::min<uint32_t>(((256u * 50000) >> 8) + 1, 65535));
  EXPECT_EQ(engine().undo.changed.left, 5);
  // Only the blend-disabled flag ends with a mask dab.
  const uint16_t before = engine().mask.plane[size_t(5) * kW + 5];
  MUR_SetEraseModeOn();
  MUR_TempDisableBlend();
  MUR_DrawDabGritMask(6, 6);
  EXPECT_EQ(settings().eraseMode, 1);
  EXPECT_EQ(settings().blendDisabled, 0);
  EXPECT_EQ(engine().mask.plane[size_t(5) * kW + 5], covered(before, 65535));  // erasing paints full selection
}

// The common dab (one colour, Normal, nothing per pixel) runs a row at a
// time in vector code; a per-pixel colour variation of 1 shifts nothing but
// takes the pixel-by-pixel path, so the two must agree bit for bit over
// every kind of destination.
TEST_F(Dab, RowAtATimeNormalMatchesThePixelRule) {
  MUR_SetSize(15);
  uint32_t seed = 12345;
  const auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x) shape(x, y) = uint16_t((x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 65535 : next());
  std::vector<uint16_t> start(size_t(kW) * kH * 4);
  for (size_t i = 0; i < start.size(); i += 4) {
    const uint32_t kind = next() % 4;  // transparent, opaque, faint or any alpha
    for (int k = 0; k < 3; ++k) start[i + k] = uint16_t(next());
    start[i + 3] = uint16_t(kind == 0 ? 0 : kind == 1 ? 65535 : kind == 2 ? next() % 8 : next());
  }
  const auto stroke = [&](int32_t opacity, int32_t variation) {
    std::memcpy(engine().layers.slots[2].px(), start.data(), start.size() * 2);
    MUR_SetAlpha(opacity);
    MUR_SetPixColorVary(variation);
    settings().pixColourVary = variation;
    for (int i = 0; i < 6; ++i) MUR_DrawDabGrit(3 + 5 * i, 4 + 3 * i, 0xA000 + 0x100 * i, 0x3000 * i, 0xFF00);
    return pixels(2);
  };
  for (int32_t opacity : {100, 37}) {
    const auto rowAtATime = stroke(opacity, 0);
    EXPECT_NE(rowAtATime, start);
    EXPECT_EQ(stroke(opacity, 1), rowAtATime) << "opacity " << opacity;
  }
}

// Faults a dab must survive, each with the sound outcome.
TEST_F(Dab, ClippedScaledDabsStayInsideTheShape) {
  MUR_SetSize(16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) shape(x, y) = 65535;
  MUR_SetScaleSize(8);  // map 1, 3, 5, ... 15
  MUR_DrawDabGrit(1, 1, 0xFF00, 0, 0);  // left = -3: columns sample map[i] + map[3] = map[i] + 7
  // Columns whose sample would pass the shape's last column are not painted.
  EXPECT_NE(at(0, 0)[3], 0);  // map[0] + 7 = 8
  EXPECT_NE(at(3, 0)[3], 0);  // map[3] + 7 = 14
  EXPECT_EQ(at(4, 0)[3], 0);  // map[4] + 7 = 16: outside
}

TEST_F(Dab, StaleDestinationsPaintNothing) {
  flatShape(2, 65535);
  MUR_SetEraseModeOn();
  MUR_NewSize(nullptr, kW * 2, kH, kMaxBrush, 0);  // layer 2 keeps its old size
  const auto before = pixels(2);
  MUR_DrawDabGrit(3, 3, 0x1200, 0, 0);
  EXPECT_EQ(pixels(2), before);
  EXPECT_EQ(settings().colour[0], 0x1200);
  EXPECT_EQ(settings().eraseMode, 0);
}

TEST_F(Dab, SettingsBeyondTheirRangesAreLimited) {
  // A brush size above the maximum, a primary strength above 256 and a
  // variation table made for a smaller document.
  MUR_SetSize(400);
  MUR_SetScaleSize(400);
  MUR_SetBrushShape("", 0);
  MUR_SetPixColorVary(9);  // table of 3 * 16
  MUR_NewSize(nullptr, kW, kH, 64, 0);
  ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
  MUR_SetPixLumVary(1000);
  MUR_SetBlendStrength(300);
  MUR_SetBlendPrimaryColorStrength(400);
  MUR_SetMixMode(40, 5000);
  MUR_SetBlendRemix(1);
  MUR_DrawDabGrit(10, 10, 0x8000, 0x8000, 0x8000);
  MUR_DrawDabGrit(INT32_MAX, INT32_MIN, 0x8000, 0x8000, 0x8000);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

}  // namespace
}  // namespace mur::test
