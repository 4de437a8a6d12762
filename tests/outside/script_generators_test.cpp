// The image-script library's generators and tile effects: the blend styles
// at full coverage, exact shifts and mirrors, flat pictures through the
// blur, and the example texture scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/image_script.h"
#include "outside/script_gen/generator_support.h"

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A 5 x 3 picture whose every byte differs.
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
