// Brush shapes: the round tip with its rim, inversion and strength, and the
// image path through a stand-in reader (cache, rotation effect, resampling).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "brush/brush_shape.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kMaxBrush = 32;

// The stand-in reader: one image per test, and counts of what was asked.
struct StandIn {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  SourceKind kind = SourceKind::File;
  int reads = 0, rotations = 0, lastDegrees = 0;
  bool lastTryScript = false;
} g_standIn;

SourceKind standInReader(const char *, bool tryScript, Rgba32Image &out) {
  ++g_standIn.reads;
  g_standIn.lastTryScript = tryScript;
  out.width = g_standIn.width;
  out.height = g_standIn.height;
  if (!out.pixels.tryAllocate(g_standIn.rgba.size())) return g_standIn.kind;
  if (!g_standIn.rgba.empty()) std::memcpy(out.pixels.data(), g_standIn.rgba.data(), g_standIn.rgba.size());
  return g_standIn.kind;
}

bool standInRotation(Rgba32Image &, int32_t degrees) {
  ++g_standIn.rotations;
  g_standIn.lastDegrees = degrees;
  return true;
}

class Shape : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    g_standIn = StandIn{};
    MUR_CreateImage(nullptr, 64, 48, kMaxBrush, 0);
    std::memset(engine().brush.shape.data(), 0xAB, engine().brush.shape.bytes());
    engine().brush.profile.strength = 1.0f;
  }
  uint16_t at(int32_t x, int32_t y) { return engine().brush.shape[size_t(y) * kMaxBrush + x]; }
  void profile(uint8_t rim, uint8_t inverted, float strength) {
    engine().brush.profile = ShapeProfile{strength, rim, inverted};
  }
  // An image reader that answers with a w x h picture where f(x, y) is white.
  template <class F>
  void provide(int32_t w, int32_t h, F white) {
    g_standIn.width = w, g_standIn.height = h;
    g_standIn.rgba.assign(size_t(w) * h * 4, 0);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t *p = &g_standIn.rgba[(size_t(y) * w + x) * 4];
        p[0] = p[1] = p[2] = white(x, y) ? 255 : 0;
        p[3] = 255;
      }
    source_seam::setReader(standInReader);
    source_seam::setRotation(standInRotation);
  }
  int32_t countNonZero() {
    int32_t n = 0;
    for (size_t i = 0; i < engine().brush.shape.size(); ++i) n += engine().brush.shape[i] != 0;
    return n;
  }
};

TEST_F(Shape, HardRoundTipIsTheDiscOfIntegerDistances) {
  MUR_SetSize(9);
  MUR_SetBrushShape("", 0);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      const int d = int(std::sqrt(double((x - 4) * (x - 4) + (y - 4) * (y - 4))));
      ASSERT_EQ(at(x, y), d <= 4 ? 65535 : 0) << x << "," << y;
    }
  EXPECT_EQ(at(0, 4), 65535);
  EXPECT_EQ(at(0, 0), 0);
  // Everything outside the 9 x 9 square is cleared.
  for (int32_t y = 0; y < kMaxBrush; ++y)
    for (int32_t x = 0; x < kMaxBrush; ++x)
      if (x >= 9 || y >= 9) {
        ASSERT_EQ(at(x, y), 0) << x << "," << y;
      }
}

TEST_F(Shape, RimInversionAndStrength) {
  MUR_SetSize(9);  // R = 4.5, centre (4, 4)
  profile(255, 0, 1.0f);  // s = R, r = 0: a linear fall to 0 at R
  MUR_SetBrushShape("x", 0);
  EXPECT_EQ(at(4, 4), 65535);
  EXPECT_EQ(at(4, 5), 50971);  // (4.5 - 1) / 4.5 * 65535
  EXPECT_EQ(at(4, 8), 7281);   // (4.5 - 4) / 4.5 * 65535
  EXPECT_EQ(at(0, 0), 0);

  profile(255, 1, 1.0f);  // a ring rising toward the rim
  MUR_SetBrushShape("", 0);
  EXPECT_EQ(at(4, 4), 0);
  EXPECT_EQ(at(4, 5), 65535 - 50971);
  EXPECT_EQ(at(4, 8), 65535 - 7281);
  EXPECT_EQ(at(0, 0), 0);  // outside the disc stays 0

  profile(0, 1, 1.0f);  // inverted hard disc: nothing at all
  MUR_SetBrushShape("", 0);
  EXPECT_EQ(countNonZero(), 0);

  profile(0, 0, 0.5f);
  MUR_SetBrushShape("", 0);
  EXPECT_EQ(at(4, 4), 32767);
  profile(128, 0, 0.25f);
  MUR_SetBrushShape("", 0);
  EXPECT_EQ(at(4, 4), 16383);
}

TEST_F(Shape, StrengthOutsideItsRangeIsLimitedTo16Bits) {
  MUR_SetSize(5);
  for (float strength : {2.0f, std::nanf(""), -1.0f, INFINITY}) {
    profile(0, 0, strength);
    MUR_SetBrushShape("", 0);
    const uint16_t expected = strength > 1.0f ? 65535 : 0;
    EXPECT_EQ(at(2, 2), expected) << strength;
  }
}

// The single-precision circle of the older generator differs from the
// double one where the rim's geometry is not exact in a float.
TEST_F(Shape, OriginalGeneratorUsesSinglePrecisionGeometry) {
  MUR_SetSize(11);
  profile(37, 0, 1.0f);
  MUR_SetBrushShape("", 0);
  std::vector<uint16_t> current(engine().brush.shape.data(), engine().brush.shape.data() + kMaxBrush * kMaxBrush);
  MUR_SetBrushShape_ORIGINAL("", 0);
  std::vector<uint16_t> original(engine().brush.shape.data(), engine().brush.shape.data() + kMaxBrush * kMaxBrush);
  // Same disc, same rim ramp; only the last digit of some rim values moves.
  int differing = 0;
  for (size_t i = 0; i < current.size(); ++i) {
    EXPECT_LE(std::abs(int(current[i]) - int(original[i])), 1) << i;
    differing += current[i] != original[i];
  }
  EXPECT_EQ(differing, 40);
  EXPECT_EQ(current[2], 41060);  // (2, 0), written column for row
  EXPECT_EQ(original[2], 41059);
}

TEST_F(Shape, ImageIsSqueezedToTheBrushSquareAndCachedWithItsEffect) {
  // 200 x 100, white in the top-left quarter: decimated to 32 x 32 the white
  // becomes the top-left 16 x 16.
  provide(200, 100, [](int32_t x, int32_t y) { return x < 100 && y < 50; });
  MUR_SetSize(32);
  MUR_SetBrushShape("grain.png", 30);
  EXPECT_EQ(g_standIn.reads, 1);
  EXPECT_TRUE(g_standIn.lastTryScript);
  EXPECT_EQ(g_standIn.rotations, 1);
  EXPECT_EQ(g_standIn.lastDegrees, 30);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(at(x, y), (x < 16 && y < 16) ? 65280 : 0) << x << "," << y;

  MUR_SetBrushShape("grain.png", 30);  // cached: neither read nor rotated again
  EXPECT_EQ(g_standIn.reads, 1);
  EXPECT_EQ(g_standIn.rotations, 1);
  MUR_SetBrushShape("grain.png", 31);  // another effect value: made afresh
  EXPECT_EQ(g_standIn.reads, 2);
  EXPECT_EQ(g_standIn.rotations, 2);
  MUR_SetBrushShape("other.png", 31);
  EXPECT_EQ(g_standIn.reads, 3);

  engine().brush.profile.strength = 0.5f;
  MUR_SetBrushShape("other.png", 31);
  EXPECT_EQ(at(0, 0), 32640);
  EXPECT_EQ(engine().brush.shapeSource.width, 200);
  MUR_NewSize(nullptr, 64, 48, kMaxBrush, 0);  // a re-size releases the cached image
  EXPECT_FALSE(engine().brush.shapeSource.image);
}

TEST_F(Shape, SmallImagesAreEnlargedAndTheCounterIsReset) {
  provide(4, 4, [](int32_t, int32_t) { return true; });
  engine().brush.gritState.changeLength = 17;
  MUR_SetSize(20);
  MUR_SetBrushShape("tiny.png", 0);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(at(x, y), 65280);
  EXPECT_EQ(engine().brush.settings.drawingLength, 17);
}

TEST_F(Shape, UnusableSourcesGiveTheRoundShape) {
  MUR_SetSize(9);
  provide(0, 10, [](int32_t, int32_t) { return true; });  // a header of width 0
  MUR_SetBrushShape("empty.isl", 0);
  EXPECT_EQ(at(4, 4), 65535);
  EXPECT_EQ(at(0, 0), 0);

  provide(10, 10, [](int32_t, int32_t) { return true; });
  g_standIn.kind = SourceKind::Script;
  MUR_SetBrushShape_ORIGINAL("disc.isl", 0);  // the older generator reads no scripts
  EXPECT_FALSE(g_standIn.lastTryScript);
  EXPECT_EQ(at(0, 0), 0);

  // No room for the blurred copy (work image, grey plane, then the copy).
  g_standIn.kind = SourceKind::File;
  MUR_SetBrushShape("disc.png", 0);
  EXPECT_EQ(at(0, 0), 65280);
  MUR_SetShapeBlur(10);
  alloc_seam::failAllocation(3);
  MUR_SetBrushShape("disc.png", 0);
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(4, 4), 65535);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

// The shape blur runs "Value Blur" on a copy of the source before the
// resize: with level1 0 only darkness spreads, so white next to the black
// half darkens while black stays black.
TEST_F(Shape, ShapeBlurSoftensImageShapes) {
  MUR_SetSize(8);
  provide(8, 8, [](int32_t x, int32_t) { return x < 4; });
  MUR_SetBrushShape("edge.png", 0);
  EXPECT_EQ(at(3, 4), 65280);
  EXPECT_EQ(at(4, 4), 0);
  MUR_SetShapeBlur(50);
  MUR_SetBrushShape("edge.png", 0);
  EXPECT_GT(at(3, 4), 0);
  EXPECT_LT(at(3, 4), 65280);
  EXPECT_EQ(at(4, 4), 0);
  EXPECT_EQ(at(7, 7), 0);
  // Without the blur again the cached source is unchanged.
  MUR_SetShapeBlur(0);
  MUR_SetBrushShape("edge.png", 0);
  EXPECT_EQ(at(3, 4), 65280);
}

TEST_F(Shape, LongNamesAreNotCached) {
  provide(8, 8, [](int32_t, int32_t) { return true; });
  MUR_SetSize(8);
  const std::string name(1500, 'n');
  MUR_SetBrushShape(name.c_str(), 0);
  MUR_SetBrushShape(name.c_str(), 0);
  EXPECT_EQ(g_standIn.reads, 2);
  EXPECT_EQ(at(7, 7), 65280);
}

TEST_F(Shape, SizesAboveTheMaximumBrushAreLimited) {
  MUR_SetSize(500);
  MUR_SetBrushShape("", 0);
  EXPECT_EQ(at(16, 16), 65535);  // a disc of side 32 centred at (16, 16)
  EXPECT_EQ(at(16, 0), 65535);
  EXPECT_EQ(at(0, 0), 0);
}

TEST_F(FreshEngine, ShapeWithoutADocumentIsAFault) {
  MUR_SetSize(9);
  MUR_SetBrushShape("", 0);
  EXPECT_STREQ(MUR_GetLastError(), "SetBrushShape Excpt");
  MUR_SetLastError("");
  MUR_SetBrushShape_ORIGINAL("", 0);
  EXPECT_STREQ(MUR_GetLastError(), "SetBrushShape Excpt");
}

}  // namespace
}  // namespace mur::test
