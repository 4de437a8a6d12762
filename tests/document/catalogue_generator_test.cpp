// The menu's generators: white unless option1 asks for the colour, a seed
// that repeats its picture, the blend style map, and counts held to what
// the amount range gives.
#include "document/catalogue/families.h"
#include "document/menu_fixture.h"

#include <algorithm>

namespace mur::test {
namespace {

using Generators = Menu;

struct Generator {
  const char *name;
  bool seeded;
  bool coloured;  // draws in the call's colour when option1 is nonzero
};

constexpr Generator kGenerators[] = {
    {"Lines", true, true},           {"Points", true, true},       {"Circles", true, true},
    {"Rectangles", true, true},      {"Splines", true, true},      {"Worms", true, true},
    {"Fibers", true, true},          {"Trees", true, true},        {"Generate Noise", true, true},
    {"Blobs", true, true},           {"Plasma", true, true},       {"Sine Plasma", false, true},
    {"Fractal Plasma", true, true},  {"Generate Perlin Noise", true, true}, {"Pattern", false, false},
};

MenuCall callOf(const Generator &g, int32_t option1, int32_t seed = 7) {
  MenuCall c;
  c.name = g.name;
  c.seed = seed;
  c.option1 = option1;
  c.red = 250, c.green = 20, c.blue = 10;
  // Few shapes of a size that leaves the small picture partly bare.
  const int32_t amounts[6] = {100, 20, 300, 200, 100, 500};
  std::copy(amounts, amounts + 6, c.amount);
  return c;
}

// Over black every drawn pixel shows the colour laid on.
TEST_F(Generators, WhiteUnlessOption1AsksForTheColour) {
  for (const Generator &g : kGenerators) {
    SetUp();
    paintFlat(0, 0, 0);
    ASSERT_EQ(run(callOf(g, 0)), 1) << g.name;
    bool drew = false;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        drew |= at(x, y, 0) > 0;
        ASSERT_EQ(at(x, y, 0), at(x, y, 1)) << g.name << " " << x << "," << y;
        ASSERT_EQ(at(x, y, 0), at(x, y, 2)) << g.name << " " << x << "," << y;
      }
    EXPECT_TRUE(drew) << g.name;
    if (!g.coloured) continue;
    SetUp();
    paintFlat(0, 0, 0);
    run(callOf(g, 1));
    bool red = false;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        red |= at(x, y, 0) > at(x, y, 1) + 50;
        ASSERT_GE(at(x, y, 0), at(x, y, 2)) << g.name;
      }
    EXPECT_TRUE(red) << g.name;
  }
}

TEST_F(Generators, ASeedRepeatsAndAnotherDiffers) {
  for (const Generator &g : kGenerators) {
    SetUp();
    run(callOf(g, 0, 7));
    const auto first = layer();
    SetUp();
    run(callOf(g, 0, 7));
    EXPECT_EQ(layer(), first) << g.name;
    SetUp();
    run(callOf(g, 0, 8));
    if (g.seeded)
      EXPECT_NE(layer(), first) << g.name;
    else
      EXPECT_EQ(layer(), first) << g.name;  // no seed slot: the same picture
  }
}

TEST_F(Generators, TheStyleMap) {
  using catalogue::generatorStyle;
  EXPECT_EQ(generatorStyle(0), 12);
  EXPECT_EQ(generatorStyle(1), 0);
  EXPECT_EQ(generatorStyle(5), 4);
  EXPECT_EQ(generatorStyle(12), 11);
  EXPECT_EQ(generatorStyle(13), 13);
  EXPECT_EQ(generatorStyle(17), 17);
  EXPECT_EQ(generatorStyle(40), 40);  // passed on; the library draws it as normal
  // Style 0 is "normal" (12) and multiply (option2 1) of white over the
  // picture keeps it.
  MenuCall c = callOf(kGenerators[2], 0);
  c.switches[1] = 1;  // filled circles
  c.option2 = 40;
  run(c);
  const auto unknownStyle = layer();
  SetUp();
  c.option2 = 0;
  run(c);
  EXPECT_EQ(layer(), unknownStyle);
  SetUp();
  const auto before = layer();
  c.option2 = 1;
  run(c);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(at(x, y, k), before[(size_t(y) * W + x) * 4 + k] >> 8);
}

// Counts come from amount1 within 0-1000: a larger amount draws as 1000 does.
TEST_F(Generators, CountsAreHeldToTheAmountRange) {
  for (const char *name : {"Lines", "Points", "Trees", "Fibers", "Blobs"}) {
    SetUp();
    MenuCall c;
    c.name = name;
    c.amount[0] = 1000;
    run(c);
    const auto most = layer();
    SetUp();
    c.amount[0] = 2000000000;
    run(c);
    EXPECT_EQ(layer(), most) << name;
  }
}

// Seeds outside 0-32767 reach the library unchanged and still repeat.
TEST_F(Generators, ANegativeSeedRepeats) {
  MenuCall c = callOf(kGenerators[0], 0, -12345);
  run(c);
  const auto first = layer();
  SetUp();
  run(c);
  EXPECT_EQ(layer(), first);
}

}  // namespace
}  // namespace mur::test
