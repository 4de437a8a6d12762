// The effects menu: every built name runs within the selection, the rules
// of its entry, and the routing the menu gives some names.
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class Catalogue : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const uint16_t r = uint16_t(((x * 5 + y * 3) % 256) << 8), g = uint16_t(((x * y) % 256) << 8);
        const uint16_t b = uint16_t((((x / 8 + y / 8) % 2) * 200 + 20) << 8);
        setPx(2, x, y, r, g, b, uint16_t((x % 16 < 12 ? 255 : 128) << 8));
      }
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
  }
  int32_t run(const char *name, int32_t amount = 500, int32_t option = 0, int32_t sw = 0,
              std::initializer_list<int32_t> amounts = {}) {
    int32_t a[6] = {amount, amount, amount, amount, amount, amount};
    int i = 0;
    for (int32_t v : amounts) a[i++] = v;
    return MUR_IPLImageProcess(0, name, 7, a[0], a[1], a[2], a[3], a[4], a[5], option, 0, sw, sw, sw, sw, sw, sw, 200,
                               60, 30, "");
  }
  std::vector<uint16_t> layer() {
    const LayerSlot &s = engine().layers.slots[2];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(W) * H * 4);
  }
  static bool leftHalfSame(const std::vector<uint16_t> &a, const std::vector<uint16_t> &b) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W / 2; ++x)
        for (int c = 0; c < 4; ++c)
          if (a[(size_t(y) * W + x) * 4 + c] != b[(size_t(y) * W + x) * 4 + c]) return false;
    return true;
  }
};

TEST_F(Catalogue, EveryBuiltEffectRunsWithinTheSelection) {
  int32_t built = 0;
  for (int32_t i = 0; i < MUR_EffectCount(); ++i) {
    const char *name = MUR_EffectName(i);
    if (!MUR_EffectIsBuilt(name)) continue;
    ++built;
    SetUp();
    MUR_EnableMask(1);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W / 2; ++x) maskAt(x, y) = 0;
    const auto before = layer();
    ASSERT_EQ(run(name), 1) << name;
    EXPECT_TRUE(leftHalfSame(before, layer())) << name;
    EXPECT_FALSE(engine().work.source24) << name;  // the 24-bit buffers always go
    EXPECT_FALSE(engine().work.dest24) << name;
    EXPECT_EQ(MUR_GetLastError()[0], '\0') << name;
    // The same call on the same picture gives the same pixels.
    const auto once = layer();
    SetUp();
    MUR_EnableMask(1);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W / 2; ++x) maskAt(x, y) = 0;
    run(name);
    EXPECT_EQ(layer(), once) << name;
  }
  EXPECT_EQ(MUR_EffectCount(), 180);
  EXPECT_EQ(built, 180);
}

TEST_F(Catalogue, TheEntryRules) {
  const auto before = layer();
  for (const char *unknown : {"blur", "Gaussian blur", "", "Blur "}) {
    MUR_IPLAllocSrcBuffer24();
    EXPECT_EQ(run(unknown), 0) << unknown;
    EXPECT_FALSE(engine().work.source24);  // released for an unknown name too
  }
  EXPECT_EQ(MUR_IPLImageProcess(0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(layer(), before);
  MUR_IPLFreeDstBuffer32();
  EXPECT_EQ(run("Negative"), 0);  // a 32-bit work buffer missing
  EXPECT_EQ(layer(), before);
  // Failures inside leave the entry's text and release the 24-bit buffers.
  MUR_IPLAllocDstBuffer32();
  alloc_seam::failAllocation(1);  // the 24-bit source
  run("Negative");
  EXPECT_STREQ(MUR_GetLastError(), "IPLImageProc Excpt");
  EXPECT_FALSE(engine().work.source24);
  EXPECT_EQ(layer(), before);
}

TEST_F(Catalogue, NamesThatShareAnEffect) {
  for (auto [a, b] : {std::pair{"Surface Blur", "Noise Reduction 2"}, std::pair{"Smart Blur", "Noise Reduction"}}) {
    run(a, 300);
    const auto first = layer();
    SetUp();
    run(b, 300);
    EXPECT_EQ(layer(), first) << a;
    SetUp();
  }
}

TEST_F(Catalogue, LevelsAndColourBalanceAtTheirNeutralSettings) {
  const auto before = layer();
  run("Levels", 0, 0, 0, {0, 1000, 0, 1000});  // every switch off: unchanged
  EXPECT_EQ(layer(), before);
  run("Adjust Color Balance", 500, 0, 1);  // every group at zero
  EXPECT_EQ(layer(), before);
  // Red only: the input table 30..70 per cent maps red, the others stay.
  MUR_IPLImageProcess(0, "Levels", 0, 300, 700, 0, 1000, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, "");
  const auto after = layer();
  bool redMoved = false;
  for (size_t i = 0; i < after.size(); i += 4) {
    redMoved |= after[i] != before[i];
    ASSERT_EQ(after[i + 1], before[i + 1]);
    ASSERT_EQ(after[i + 2], before[i + 2]);
  }
  EXPECT_TRUE(redMoved);
  EXPECT_EQ(px(2, 0, 0)[0], 0);  // red 0 is below the input's low end
}

TEST_F(Catalogue, UnsharpMaskRunsAtLeastOnePassAndScriptsRun) {
  const auto before = layer();
  run("Unsharp Mask", 800, 0, 0, {1000, 0, 500, 0});
  EXPECT_NE(layer(), before);
  SetUp();
  run("Colorize", 500, 0, 0, {0, 1000, 1000});  // hue 0, full saturation and strength: reds
  const uint16_t *p = px(2, 20, 20);
  EXPECT_GE(p[0], p[1]);
  EXPECT_GE(p[0], p[2]);
  SetUp();
  run("Maximum", 0);  // a window of one pixel
  EXPECT_EQ(layer(), before);
}

TEST_F(Catalogue, AFailedScriptLeavesTheSourceInItsOwnOrder) {
  bool failed = false;
  for (long n = 1; n <= 8 && !failed; ++n) {  // the allocation inside the script effect
    SetUp();
    const auto before = layer();
    alloc_seam::failAllocation(n);
    run("Edge", 400);
    alloc_seam::failAllocation(0);
    if (layer() != before || MUR_GetLastError()[0]) continue;
    failed = true;
    const uint8_t *src = engine().work.source32.data();
    const size_t i = (size_t(5) * W + 9) * 4;  // red and blue differ there
    ASSERT_NE(before[i] >> 8, before[i + 2] >> 8);
    EXPECT_EQ(src[i], before[i] >> 8);
    EXPECT_EQ(src[i + 2], before[i + 2] >> 8);
  }
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace mur::test
