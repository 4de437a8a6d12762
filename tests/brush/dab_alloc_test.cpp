// The painting path allocates nothing: a stroke of 1000 dabs, with the
// per-dab settings a host changes as the pen moves, leaves the engine's
// allocation count where it was, whatever the tool.
#include <cmath>
#include <numbers>
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kW = 256, kH = 192, kMaxBrush = 64;

struct StrokeCase {
  const char *name;
  void (*setUp)();
  bool intoPaintLayer;
};
void PrintTo(const StrokeCase &c, std::ostream *os) { *os << c.name; }

void soft() { MUR_SetTool(1.0f, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, "", "", 0); }

void gritTextureJitter() {
  MUR_SetTool(0.8f, 2, 170, 190, 128, 24, 5, 0, 0, 0, 0, 0, 0, "", "", 0);
  MUR_SetDensity(200);
  MUR_SetPixColorVary(20);
  MUR_SetPixLumVary(40);
  MUR_CreateTexture(3);
}

void smudge() {
  MUR_SetTool(1.0f, 0, 0, 0, 200, 0, 0, 128, 40, 1, 0, 0, 0, "", "", 0);
  auto &blend = engine().brush.blend;  // no pickup yet: any paint will do
  for (size_t i = 0; i < blend.size(); ++i) blend[i] = uint16_t(i * 2654435761u >> 16);
}

void softLightRotated() {
  soft();
  MUR_SetMixMode(42, 256);
  MUR_SetRotateBrushMode(1, 30);
}

void colourBanks() {
  soft();
  MUR_SetColorBanks(200, 30, 30, 30, 200, 30, 30, 30, 200, 250, 250, 250);
  MUR_SetMixMode(252, 256);
}

void invertedMultiply() {
  MUR_SetTool(0.6f, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 1, 0, "", "", 0);
  MUR_SetMixMode(33, 256);
}

class DabAllocation : public FreshEngine, public ::testing::WithParamInterface<StrokeCase> {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, kW, kH, kMaxBrush, 0);
    ASSERT_EQ(MUR_CreateLayer(1, kW, kH), 1);
    ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
    ASSERT_EQ(MUR_CreateLayer(3, kW, kH), 1);
    MUR_SetLayer(2);
    // A grey ramp in slot 3 for the texture, half-transparent paint in slot 2.
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        uint8_t *q = &rgba[(size_t(y) * kW + x) * 4];
        q[0] = q[1] = q[2] = uint8_t((x * 5 + y * 3) & 255);
        q[3] = uint8_t(x < kW / 2 ? 255 : 128);
      }
    MUR_LoadRGBA32Layer(rgba.data(), kW * 4, 3, 0, 0, kW, kH, 0);
    MUR_LoadRGBA32Layer(rgba.data(), kW * 4, 2, 0, 0, kW, kH, 0);
    MUR_SetRandomSeed(7);
    MUR_SetColor(40, 90, 200);
    MUR_SetAlpha(70);
    MUR_SetDensity(256);
    MUR_SetSize(kMaxBrush);
  }

  std::vector<uint16_t> destination() {
    const LayerSlot &s = GetParam().intoPaintLayer ? engine().layers.paint : engine().layers.slots[2];
    return {s.px(), s.px() + s.pixels.size()};
  }

  // A looping path that leaves the document on every side, with a pressure
  // that swells and fades: the dab size and opacity follow it.
  void stroke() {
    for (int i = 0; i < 1000; ++i) {
      const double t = i / 1000.0;
      const int32_t x = int32_t(kW / 2 + 0.7 * kW * std::sin(2 * std::numbers::pi * 3 * t));
      const int32_t y = int32_t(kH / 2 + 0.7 * kH * std::sin(2 * std::numbers::pi * 2 * t + 0.5));
      const double pressure = 0.55 + 0.45 * std::sin(2 * std::numbers::pi * 7 * t);
      MUR_SetScaleSize(int32_t(kMaxBrush * pressure));
      MUR_SetAlpha(int32_t(30 + 70 * pressure));
      MUR_DecDrawingLength();
      MUR_DrawDabGrit(x, y, (i * 97) & 0xFFFF, 0x8000, 0x4000);
    }
  }
};

TEST_P(DabAllocation, AThousandDabsAllocateNothing) {
  GetParam().setUp();
  if (GetParam().intoPaintLayer) MUR_CreatePaintLayer(100, "Normal");
  ASSERT_EQ(MUR_GetLastError()[0], '\0');
  const std::vector<uint16_t> before = destination();

  const long count = alloc_seam::allocationCount();
  stroke();
  EXPECT_EQ(alloc_seam::allocationCount(), count);

  // The stroke did paint: the count is not unchanged because nothing ran.
  EXPECT_TRUE(destination() != before) << "the stroke painted nothing";
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

INSTANTIATE_TEST_SUITE_P(Tools, DabAllocation,
                         ::testing::Values(StrokeCase{"Soft", soft, true},
                                           StrokeCase{"GritTextureJitter", gritTextureJitter, true},
                                           StrokeCase{"SmudgeRemix", smudge, true},
                                           StrokeCase{"SoftLightRotated", softLightRotated, true},
                                           StrokeCase{"ColourBanks", colourBanks, true},
                                           StrokeCase{"InvertedMultiplyIntoTheLayer", invertedMultiply, false}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mur::test
