// A 4096 x 4096 layer holding each of the 2^24 colours once has no marker
// colour: fills and wand still pick exactly their pixels.
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kSide = 4096;

// Pixel (x, y) holds the colour y * 4096 + x (red lowest), so neighbours
// along a row differ by 1 in red within runs of 256, and rows by 16 in green.
class EveryColour : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, kSide, kSide, 32, 0);
    ASSERT_EQ(MUR_CreateLayer(2, kSide, kSide), 1);
    MUR_SetLayer(2);
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
    for (uint32_t c = 0; c < (1u << 24); ++c) {
      px[4 * size_t(c)] = uint8_t(c), px[4 * size_t(c) + 1] = uint8_t(c >> 8);
      px[4 * size_t(c) + 2] = uint8_t(c >> 16), px[4 * size_t(c) + 3] = 255;
    }
    MUR_LoadRGBA32Layer(px.data(), kSide * 4, 2, 0, 0, kSide, kSide, 0);
  }
  std::vector<size_t> selected() {
    std::vector<size_t> out;
    const uint16_t *plane = engine().mask.plane.data();
    for (size_t i = 0; i < size_t(kSide) * kSide; ++i)
      if (plane[i] != 0xFFFF) out.push_back(i);
    return out;
  }
  std::vector<size_t> changed(const std::vector<uint16_t> &before) {
    std::vector<size_t> out;
    const uint16_t *p = engine().layers.slots[2].px();
    for (size_t i = 0; i < before.size(); i += 4)
      if (!std::equal(p + i, p + i + 4, before.begin() + ptrdiff_t(i))) out.push_back(i / 4);
    return out;
  }
  std::vector<uint16_t> layer() {
    const uint16_t *p = engine().layers.slots[2].px();
    return std::vector<uint16_t>(p, p + size_t(kSide) * kSide * 4);
  }
};

using Indices = std::vector<size_t>;
constexpr size_t index(size_t x, size_t y) { return y * kSide + x; }

TEST_F(EveryColour, WandPicksOnlyItsPixels) {
  // Colour 256, the value a marker search without an answer ends with,
  // lies at (256, 0): it must stay out of a selection made at (10, 10).
  MUR_IPLMaskWand(10, 10, 0, 100, "Connected");
  EXPECT_EQ(selected(), (Indices{index(10, 10)}));
  MUR_IPLMaskWand(300, 7, 0, 100, "Non-connected");
  EXPECT_EQ(selected(), (Indices{index(300, 7), index(10, 10)}));
  // Distance 97 (T 25) reaches reds 1 to 19 of the start's row; the rows
  // above and below are 256 away.
  MUR_ClearMask(0, 0, 0);
  MUR_IPLMaskWand(10, 10, 25, 100, "Connected");
  Indices run;
  for (size_t x = 1; x < 20; ++x) run.push_back(index(x, 10));
  EXPECT_EQ(selected(), run);
}

TEST_F(EveryColour, FillsChangeOnlyTheirPixels) {
  const std::vector<uint16_t> before = layer();
  MUR_IPLFloodFill(1, 2, 3, 10, 10, 0, "Erase Connected");
  EXPECT_EQ(changed(before), (Indices{index(10, 10)}));
  const uint16_t *p = engine().layers.slots[2].px() + index(10, 10) * 4;
  EXPECT_EQ(p[3], 0);
  MUR_IPLFloodFill(1, 2, 3, 20, 20, 0, "Erase Non-connected");
  MUR_IPLFloodFill(1, 2, 3, 30, 30, 0, "Paint Connected");
  EXPECT_EQ(changed(before), (Indices{index(10, 10), index(20, 20), index(30, 30)}));
  p = engine().layers.slots[2].px() + index(30, 30) * 4;
  EXPECT_EQ(std::vector<uint16_t>(p, p + 4), (std::vector<uint16_t>{1 << 8, 2 << 8, 3 << 8, 0xFF00}));
}

}  // namespace
}  // namespace mur::test
