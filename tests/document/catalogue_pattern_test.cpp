// The menu's pattern tilings: the tile from the layer or from a pattern
// script, the seed's place in it, the cache of the last pattern, and what a
// script that fails leaves.
#include "core/alloc.h"
#include "document/menu_fixture.h"

namespace mur::test {
namespace {

class Patterns : public Menu {
 protected:
  // No turn, ripple, blur, hue cycle or shift: the tile as it is.
  static MenuCall neutral(const char *name) {
    MenuCall c;
    c.name = name;
    const int32_t amounts[6] = {0, 0, 0, 500, 500, 1000};
    std::copy(amounts, amounts + 6, c.amount);
    return c;
  }
  // A 4 x 2 tile of distinct colours; shade changes them all.
  std::string smallTile(const std::string &name, int32_t shade = 0) {
    return script(name, "width, height = 4, 2\nfunction pixel(x, y) return x * 60 + 10, y * 100 + 20 + " +
                            std::to_string(shade) + ", (x + y) * 30, 200 end\n");
  }
  static int32_t tileValue(int32_t x, int32_t y, int c, int32_t shade = 0) {
    const int32_t v[4] = {x * 60 + 10, y * 100 + 20 + shade, (x + y) * 30, 255};  // tiled opaque
    return v[c];
  }
  // The layer is the small tile moved right by dx and down by dy, wrapped.
  void expectTiled(int32_t dx, int32_t dy, int32_t shade = 0) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(at(x, y, c), tileValue(((x - dx) % 4 + 4) % 4, ((y - dy) % 2 + 2) % 2, c, shade))
              << x << "," << y << " channel " << c;
  }
};

TEST_F(Patterns, PatternizerAtFullSizeTilesTheLayerOnce) {
  const auto before = layer();
  run(neutral("Patternizer"));
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      for (int c = 0; c < 3; ++c) ASSERT_EQ(at(x, y, c), before[(size_t(y) * W + x) * 4 + c] >> 8);
      ASSERT_EQ(at(x, y, 3), 255);
    }
}

TEST_F(Patterns, PatternizerTilesAreAtLeastFivePixels) {
  MenuCall c = neutral("Patternizer");
  c.amount[5] = 10;  // 1 % of 64 x 48 is below 5 x 5
  run(c);
  bool varied = false;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(at(x, y, k), at(x % 5, y % 5, k)) << x << "," << y;
        varied |= at(x, y, k) != at(0, 0, k);
      }
  EXPECT_TRUE(varied);
}

TEST_F(Patterns, PatternExplorerTilesItsScriptExactly) {
  MenuCall c = neutral("Pattern Explorer");
  c.path = smallTile("exact.mis");
  run(c);
  expectTiled(0, 0);
}

// q = trunc(seed / 32767 x 8) places the tile: 32763 gives 7, a shift of
// 7 mod 4 across and 7 / 2 down; -5 is taken modulo the seed range.
TEST_F(Patterns, TheSeedPlacesTheMirrorAndANegativeSeedWraps) {
  // With switch1 the tile is mirrored about a point the seed places: a seed
  // of -5 places it as 32763 does, another seed elsewhere.
  MenuCall c = neutral("Pattern Explorer");
  c.path = smallTile("seeded.mis");
  c.switches[0] = 1;
  std::vector<std::vector<uint16_t>> results;
  for (int32_t seed : {32763, -5, 1000}) {
    SetUp();
    c.seed = seed;
    run(c);
    results.push_back(layer());
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_NE(results[0], results[2]);
}

TEST_F(Patterns, TheSameScriptRendersOnce) {
  MenuCall c = neutral("Pattern Explorer");
  c.path = smallTile("once.mis");
  run(c);
  smallTile("once.mis", 50);  // changed on disk: the cached render stays
  SetUp();
  run(c);
  expectTiled(0, 0);
  // A script that does not load leaves the last pattern in use.
  for (const std::string &bad : {dir.file("missing.mis"), script("zero.mis", "width, height = 0, 4\nfunction pixel() return 0, 0, 0 end\n"),
                                 script("huge.mis", "width, height = 20000, 4\nfunction pixel() return 0, 0, 0 end\n")}) {
    SetUp();
    c.path = bad;
    run(c);
    expectTiled(0, 0);
  }
  // Another script replaces it.
  SetUp();
  c.path = smallTile("other.mis", 50);
  run(c);
  expectTiled(0, 0, 50);
}

// Whatever allocation fails while a new pattern is made, the next call
// renders that pattern afresh: the cache never keeps a path without its
// pixels.
TEST_F(Patterns, AFailedRenderLeavesNothingCached) {
  const std::string first = smallTile("first.mis"), second = smallTile("second.mis", 30);
  MenuCall c = neutral("Pattern Explorer");
  // The allocations one call with a new script makes.
  c.path = first;
  run(c);
  c.path = second;
  const long start = alloc_seam::allocationCount();
  run(c);
  const long made = alloc_seam::allocationCount() - start;
  // Each tiling covers the whole layer, so no call depends on the last.
  for (long n = 1; n <= made; ++n) {
    c.path = first;
    run(c);
    c.path = second;
    alloc_seam::failAllocation(n);
    run(c);
    alloc_seam::failAllocation(0);
    run(c);
    expectTiled(0, 0, 30);
    if (HasFailure()) FAIL() << "allocation " << n;
  }
}

TEST_F(Patterns, TilingsKeepToTheSelection) {
  for (const char *name : {"Patternizer", "Pattern Explorer"}) {
    SetUp();
    maskLeftHalf();
    const auto before = layer();
    MenuCall c = neutral(name);
    c.amount[5] = 300;
    c.amount[0] = 200;
    c.path = smallTile("masked.mis", 10);
    run(c);
    EXPECT_TRUE(leftHalfSame(before)) << name;
    EXPECT_NE(layer(), before) << name;
  }
}

}  // namespace
}  // namespace mur::test
