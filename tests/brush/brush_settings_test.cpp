// Brush and colour settings: what each setter stores and derives.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// Checks how brush and colour setters turn their arguments into stored and derived values: 16-bit
// channels, complements, blend weights, rotation terms, the size map and the random variation
// tables. Tests call the public MUR_ setters, then read the engine's settings directly through
// settings(). State persists between calls inside a test, so many expectations depend on what an
// earlier setter left behind. Tests that need a maximum brush size use the ScaleMap fixture, which
// creates a document first.
BrushSettings &settings() { return engine().brush.settings; }

// Copies just the first n entries, since a smaller scaled size leaves older values further along
// the map.
std::vector<int32_t> scaleMap(int32_t n) {
  return std::vector<int32_t>(settings().scaleMap, settings().scaleMap + n);
}

TEST_F(FreshEngine, ColoursUseTheLowBitsAndFullAlpha) {
  MUR_SetColor(255, 255, 255);
  EXPECT_EQ(std::vector<uint16_t>(settings().colour, settings().colour + 4),
            (std::vector<uint16_t>{65280, 65280, 65280, 65535}));
  // Just the low 8 bits count, moved to the high byte: 256 becomes 0, while 0x1FF and -1 both
  // become 255, stored as 255 * 256 = 65280.
  MUR_SetColor(256, 0x1FF, -1);
  EXPECT_EQ(std::vector<uint16_t>(settings().colour, settings().colour + 4),
            (std::vector<uint16_t>{0, 65280, 65280, 65535}));
  MUR_SetColor16(0x12345, 65535, 7);
  EXPECT_EQ(std::vector<uint16_t>(settings().colour, settings().colour + 4),
            (std::vector<uint16_t>{0x2345, 65535, 7, 65535}));
  MUR_SetColorBanks(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x10C);
  EXPECT_EQ(std::vector<uint16_t>(settings().banks[0], settings().banks[0] + 4),
            (std::vector<uint16_t>{256, 512, 768, 65535}));
  EXPECT_EQ(std::vector<uint16_t>(settings().banks[3], settings().banks[3] + 4),
            (std::vector<uint16_t>{2560, 2816, 3072, 65535}));
}

TEST_F(FreshEngine, ComplementsAreOnlyRecomputedForStrengthsAbove0) {
  MUR_SetBlendStrength(100);
  // Strength 0 is stored, but the complement keeps 256 - 100 = 156 from the call before.
  MUR_SetBlendStrength(0);
  EXPECT_EQ(settings().blendStrength, 0);
  EXPECT_EQ(settings().blendComplement, 156);
  MUR_SetBlendPrimaryColorStrength(56);
  MUR_SetBlendPrimaryColorStrength(-3);
  EXPECT_EQ(settings().primaryStrength, -3);
  EXPECT_EQ(settings().primaryComplement, 200);
}

TEST_F(FreshEngine, DerivedWeights) {
  struct Case {
    int32_t percent, factor;
  };
  // The factor is percent * 128 / 100 cut toward zero: 99 gives 126.72, so 126, and -10 gives
  // -12.8, so -12.
  for (const Case &c : {Case{100, 128}, Case{50, 64}, Case{99, 126}, Case{0, 0}, Case{-10, -12}}) {
    MUR_SetAlpha(c.percent);
    EXPECT_EQ(settings().opacityPercent, c.percent);
    EXPECT_EQ(settings().opacityFactor, c.factor) << c.percent;
  }
  struct Mix {
    int32_t value, complement, shift;
  };
  // The complement is 256 - value. The shifts fit (value - 128) / 8 rounded to nearest: 254 gives
  // 15.75, so 16, and 127 gives -0.125, so 0.
  for (const Mix &m : {Mix{0, 256, -16}, Mix{256, 0, 16}, Mix{127, 129, 0}, Mix{254, 2, 16}, Mix{200, 56, 9}}) {
    MUR_SetMixMode(32, m.value);
    EXPECT_EQ(settings().mixType, 32);
    EXPECT_EQ(settings().mixComplement, m.complement) << m.value;
    EXPECT_EQ(settings().mixShift, m.shift) << m.value;
  }
  MUR_SetDensity(256);
  EXPECT_EQ(settings().densityThreshold, 255);
  MUR_SetDensity(INT32_MIN);  // wraps as 32-bit arithmetic does
  EXPECT_EQ(settings().densityThreshold, INT32_MAX);
}

TEST_F(FreshEngine, RotationUsesTheShortPi) {
  MUR_SetRotateBrushMode(1, 90);
  EXPECT_EQ(settings().rotateMode, 1);
  EXPECT_EQ(settings().rotationDegrees, 90);
  // 90 * 3.14159 / 180 = 1.570795. Sine and cosine are taken in double from the radians already
  // narrowed to float, so exact comparison works.
  EXPECT_EQ(settings().rotationRadians, 1.570795f);
  EXPECT_EQ(settings().rotationSin, float(std::sin(double(1.570795f))));
  EXPECT_EQ(settings().rotationCos, float(std::cos(double(1.570795f))));
  EXPECT_GT(settings().rotationCos, 0.0f);  // the short pi leaves a positive cosine at 90 degrees
}

class ScaleMap : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    // The 1000 is the document's maximum brush, which limits the sizes used below.
    MUR_CreateImage(nullptr, 16, 16, 1000, 0);
  }
};

TEST_F(ScaleMap, SizeGivesTheIdentityAndScaleSamplesCellCentres) {
  MUR_SetSize(40);
  EXPECT_EQ(settings().size, 40);
  EXPECT_EQ(settings().scaledSize, 40);
  EXPECT_EQ(scaleMap(5), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(settings().scaleMap[39], 39);
  MUR_SetScaleSize(10);
  EXPECT_EQ(settings().scaledSize, 10);
  // Entry i is (i + 0.5) * 40 / 10 cut to an integer: 0.5 * 4 = 2, then 1.5 * 4 = 6.
  EXPECT_EQ(scaleMap(11), (std::vector<int32_t>{2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 10}));  // entry 10 kept
  MUR_SetScaleSize(0);
  EXPECT_EQ(settings().scaledSize, 1);
  EXPECT_EQ(settings().scaleMap[0], 20);
  // 40 / 3 rounded to single precision is a hair below 13 1/3, so the
  // second centre falls just short of 20 (a double step would reach it).
  MUR_SetScaleSize(3);
  EXPECT_EQ(scaleMap(3), (std::vector<int32_t>{6, 19, 33}));
  MUR_SetScaleSize(41);
  EXPECT_EQ(settings().scaledSize, 40);
  MUR_SetSize(1000);
  MUR_SetScaleSize(5000);
  // The scaled size stops at 999 even for a 1000 brush; the last entry is 998.5 * 1000 / 999 =
  // 999.4995, so 999.
  EXPECT_EQ(settings().scaledSize, 999);
  EXPECT_EQ(settings().scaleMap[998], 999);
}

// Settings outlive documents: a size set for a large maximum brush is
// limited to the current document's maximum (and to 1000) where it is used.
TEST_F(ScaleMap, SizesBeyondTheLimitsStayInsideTheMap) {
  MUR_SetSize(5000);
  EXPECT_EQ(settings().size, 5000);
  EXPECT_EQ(settings().scaleMap[999], 999);
  MUR_SetScaleSize(2000);
  EXPECT_EQ(settings().scaledSize, 999);
  MUR_NewSize(nullptr, 16, 16, 8, 0);
  MUR_SetScaleSize(100);
  EXPECT_EQ(settings().scaledSize, 8);
  // The stored size of 5000 is limited to 8 before the step is worked out, so 8 / 8 gives the
  // identity.
  EXPECT_EQ(scaleMap(8), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ScaleMap, VariationTablesAreMadeOnceForASeed) {
  MUR_SetPixColorVary(0);
  EXPECT_FALSE(settings().pixColourTable.bytes);  // 0 or below keeps (here: no) table
  MUR_SetPixColorVary(5);
  // A reference, so later checks see the table as it is after each setter call.
  const RandomByteTable &t = settings().pixColourTable;
  ASSERT_TRUE(t.bytes);
  EXPECT_EQ(t.length, 3000);
  EXPECT_EQ(t.modulus, 1000);
  // Low 8 bits of (random mod 1000), from the re-seeded generator.
  seedRandom(0);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(t.bytes[i], uint8_t(nextRandom() % 1000)) << i;
  const uint8_t *first = t.bytes.data();
  // Moves the generator off its post-build state, so a hidden rebuild, which re-seeds, would show
  // in the state comparison.
  nextRandom();
  const uint32_t state = engine().random.state;
  MUR_SetPixColorVary(9);
  EXPECT_EQ(t.bytes.data(), first);  // same length, modulus and seed: kept
  EXPECT_EQ(engine().random.state, state);
  EXPECT_EQ(settings().pixColourVary, 9);
  MUR_SetRandomSeed(77);
  EXPECT_EQ(engine().random.state, 77u);
  // A copy is needed because t follows the rebuild that the new seed causes.
  const std::vector<uint8_t> before(t.bytes.data(), t.bytes.data() + 3000);
  MUR_SetPixColorVary(5);
  EXPECT_EQ(t.seed, 77);
  EXPECT_NE(std::vector<uint8_t>(t.bytes.data(), t.bytes.data() + 3000), before);

  MUR_SetPixLumVary(3);
  EXPECT_EQ(settings().pixLumTable.modulus, 256);
  EXPECT_EQ(settings().pixLumTable.length, 3000);
  alloc_seam::failAllocation(1);
  // A new seed makes the luminance table stale; with the old seed it would be kept and the armed
  // allocation failure never reached.
  MUR_SetRandomSeed(78);
  MUR_SetPixLumVary(3);
  EXPECT_STREQ(MUR_GetLastError(), "MakeRandArrayByte Excpt");
}

TEST_F(FreshEngine, FlagsCounterAndPlainSetters) {
  MUR_TempDisableBlend();
  MUR_SetMaskMakerOn();
  MUR_SetEraseModeOn();
  EXPECT_EQ(settings().blendDisabled + settings().maskMaker + settings().eraseMode, 3);
  MUR_DecDrawingLength();
  // The counter has no floor at 0.
  EXPECT_EQ(settings().drawingLength, -1);
  // Only the low 8 bits are kept, so 0x100 stores 0.
  MUR_SetBlendRemix(0x100);
  EXPECT_EQ(settings().blendRemix, 0);
  MUR_SetAlphaLevel(65535);
  MUR_SetShapeBlur(12);
  MUR_SetColorVary(30);
  EXPECT_EQ(settings().alphaLevel, 65535);
  EXPECT_EQ(settings().shapeBlur, 12);
  EXPECT_EQ(settings().colourVary, 30);
}

}  // namespace
}  // namespace mur::test
