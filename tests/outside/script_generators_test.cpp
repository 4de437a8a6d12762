// The image-script library's generators and tile effects: the blend styles
// at full coverage, exact shifts and mirrors, flat pictures through the
// blur, and the example texture scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/image_script.h"
#include "outside/script_gen/generator_support.h"
#include "outside/script_gen/tile_effects.h"

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A 5 x 3 picture whose every byte differs.
Bytes numbered() {
  Bytes b(5 * 3 * 4);
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 3 + 1);
  return b;
}

void values(std::initializer_list<std::pair<int, int32_t>> set, int32_t out[20]) {
  for (int i = 0; i < 20; ++i) out[i] = 0;
  for (auto [slot, v] : set) out[slot] = v;
}

TEST(ScriptTileEffects, ShiftsWrapExactly) {
  const Bytes original = numbered();
  int32_t v[20];
  values({{3, 2}, {4, -1}}, v);
  Bytes shifted = original;
  ASSERT_TRUE(isl::shiftEffect(shifted.data(), 5, 3, v));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(shifted[(y * 5 + x) * 4 + c], original[(((y + 1) % 3) * 5 + (x + 3) % 5) * 4 + c]);
  values({{3, 0}, {4, 0}, {5, 2}}, v);  // the mirror alone
  Bytes mirrored = original;
  ASSERT_TRUE(isl::placedShiftEffect(mirrored.data(), 5, 3, v));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(mirrored[(y * 5 + x) * 4], original[(y * 5 + 4 - x) * 4]);
}

TEST(ScriptTileEffects, NeutralSettingsKeepThePicture) {
  const Bytes original = numbered();
  int32_t v[20];
  Bytes b = original;
  values({{3, 100}, {4, 0}, {5, 1}}, v);  // a ripple of no amplitude
  ASSERT_TRUE(isl::rippleEffect(b.data(), 5, 3, v));
  EXPECT_EQ(b, original);
  values({{3, 0}, {4, 0}, {5, 4}, {6, 4}, {9, 1}}, v);  // a blur of no reach
  ASSERT_TRUE(isl::boxBlurEffect(b.data(), 5, 3, v));
  EXPECT_EQ(b, original);
  // A flat picture stays flat through any blur; wrapped edges add nothing.
  Bytes flat(5 * 3 * 4, 77);
  values({{3, 2}, {4, 3}, {5, 4}, {6, 4}, {9, 1}}, v);
  ASSERT_TRUE(isl::boxBlurEffect(flat.data(), 5, 3, v));
  EXPECT_EQ(flat, Bytes(5 * 3 * 4, 77));
  // A grey has no hue to turn.
  values({{3, 360}, {4, 3}, {5, 3}, {7, 1}}, v);
  ASSERT_TRUE(isl::hueCycleEffect(flat.data(), 5, 3, v));
  EXPECT_EQ(flat, Bytes(5 * 3 * 4, 77));
}

TEST(ScriptStyles, FullCoverageGivesEachStylesResult) {
  const int32_t colour[3] = {200, 100, 0};  // red first
  const uint8_t cover = 255;
  struct Case {
    int32_t style;
    uint8_t b, g, r, a;
  } cases[] = {
      {12, 0, 100, 200, 255},   // normal: the colour, opaque
      {0, 0, 20, 78, 255},      // multiply of (blue 60, green 50, red 100)
      {3, 0, 50, 100, 255},     // darken
      {6, 60, 150, 255, 255},   // add, capped
      {15, 195, 205, 155, 255}, // invert
      {17, 60, 50, 100, 0},     // erase
  };
  for (const Case &c : cases) {
    uint8_t px[4] = {60, 50, 100, 128};
    isl::layColour(px, 1, 1, &cover, 1, c.style, colour);
    EXPECT_EQ(Bytes(px, px + 4), (Bytes{c.b, c.g, c.r, c.a})) << c.style;
  }
  uint8_t untouched[4] = {1, 2, 3, 4};
  const uint8_t none = 0;
  isl::layColour(untouched, 1, 1, &none, 1, 12, colour);
  EXPECT_EQ(Bytes(untouched, untouched + 4), (Bytes{1, 2, 3, 4}));
}

// Every example texture loads, renders and gives its tile the same bytes
// each time.
TEST(ScriptGenerators, TheExampleTexturesRender) {
  int found = 0;
  for (const auto &entry : std::filesystem::directory_iterator(std::string(MURLIB_EXAMPLES) + "/textures")) {
    const std::string path = entry.path().string();
    Bytes first;
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_TRUE(isl::initialize());
      ASSERT_TRUE(isl::loadScriptFromFile(path.c_str())) << path << " " << isl::lastScriptError();
      int32_t header[isl::kHeaderValues];
      ASSERT_TRUE(isl::initBuffers() && isl::readScriptHeaderFromFile(path.c_str(), header));
      Bytes pixels(size_t(header[4]) * header[5] * 4);
      ASSERT_TRUE(isl::executeScript(pixels.data(), pixels.size())) << path << " " << isl::lastScriptError();
      isl::finish();
      if (pass == 0) first = pixels;
      EXPECT_EQ(pixels, first) << path;
    }
    ++found;
  }
  EXPECT_EQ(found, 5);  // one for each texture group
}

}  // namespace
}  // namespace mur::test
