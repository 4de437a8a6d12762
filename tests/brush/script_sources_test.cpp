// Brush shapes and grain textures from image scripts, through the real
// image-script library: the example scripts, the rotation effect, and
// scripts that fail.
#include <cstring>
#include <string>
#include <vector>

#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// Passed to MUR_CreateImage as the largest brush size, and so also the row length of the stored
// shape.
constexpr int32_t kMaxBrush = 32;
const std::string kExamples = std::string(MURLIB_EXAMPLES) + "/scripts/";

class ScriptSources : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, 64, 64, kMaxBrush, 0);
    engine().brush.profile.strength = 1.0f;
  }
  // Rows are kMaxBrush apart whatever the current size: with a size 9 brush, (4, 4) is still entry
  // 4 * 32 + 4 = 132.
  uint16_t at(int32_t x, int32_t y) { return engine().brush.shape[size_t(y) * kMaxBrush + x]; }
  std::string file(const std::string &name, const std::string &text) {
    const std::string path = dir.file(name);
    writeBytes(path, Bytes(text.begin(), text.end()));
    return path;
  }
  // Joins the grit tiles end to end, so two states can be compared at once. Each tile is (32 + 25)
  // squared = 3249 bytes, and tile t starts at t * 3249.
  std::vector<uint8_t> tiles() {
    std::vector<uint8_t> all;
    const size_t bytes = size_t(kMaxBrush + 25) * (kMaxBrush + 25);
    for (const auto &t : engine().brush.grit) all.insert(all.end(), t.data(), t.data() + bytes);
    return all;
  }
  // Varies only the texture, the shape and the effect; the 5 is the drawing length that a test
  // below reads back.
  void setTool(const char *texture, const char *shape, int32_t effect) {
    MUR_SetTool(1.0f, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, texture, shape, effect);
  }
  ScratchDir dir;
};

TEST_F(ScriptSources, TheSoftDiscScriptMakesASoftTip) {
  MUR_SetSize(32);
  MUR_SetBrushShape((kExamples + "soft-disc.mis").c_str(), 0);
  EXPECT_EQ(at(16, 16), 65280);  // white: 255 x 256
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_GT(at(16, 1), 0);  // the rim fades instead of ending hard
  EXPECT_LT(at(16, 1), 65280 / 2);
  EXPECT_EQ(std::string(engine().brush.shapeSource.name), kExamples + "soft-disc.mis");
  // The source keeps the picture's own width of 64, although the tip was made at size 32.
  EXPECT_EQ(engine().brush.shapeSource.width, 64);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

// Effect 51 turns the picture counter-clockwise: the white left half of the
// script ends at the bottom.
TEST_F(ScriptSources, TheEffectValueRotatesTheScriptShape) {
  const std::string path = file("half.mis", "#murlib-image-script 1\nwidth, height = 32, 32\n"
                                            "function pixel(x, y) if x < 16 then return 255, 255, 255 end "
                                            "return 0, 0, 0 end\n");
  MUR_SetSize(32);
  // With effect 90 the white columns 0-15 land in rows 16-31, so the result depends on y alone.
  MUR_SetBrushShape(path.c_str(), 90);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(at(x, y), y >= 16 ? 65280 : 0) << x << "," << y;
  // Same path, other effect: a shape reused by its path alone would still be the turned one.
  MUR_SetBrushShape(path.c_str(), 0);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(at(x, y), x < 16 ? 65280 : 0) << x << "," << y;
}

// A script that cannot be loaded or rendered gives the round shape and is
// not cached.
TEST_F(ScriptSources, ScriptsThatFailGiveTheRoundShape) {
  MUR_SetSize(9);
  // An endless loop, an error raised in pixel(), a width of zero, and a call that would end the
  // test process if it were carried out.
  for (const char *body : {"width, height = 8, 8\nfunction pixel() while true do end end\n",
                           "width, height = 8, 8\nfunction pixel() error('no') end\n",
                           "width, height = 0, 8\nfunction pixel() return 1, 1, 1 end\n",
                           "width, height = 8, 8\nfunction pixel() os.exit(1) end\n"}) {
    SCOPED_TRACE(body);
    // Each pass rewrites the same path, so a result kept from the script before would be found
    // again here.
    const std::string path = file("bad.mis", std::string("#murlib-image-script 1\n") + body);
    MUR_SetBrushShape(path.c_str(), 0);
    // At size 9 the centre is (4, 4). The round shape reaches 65535 there, while a white script
    // pixel gives only 255 x 256 = 65280.
    EXPECT_EQ(at(4, 4), 65535);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_FALSE(engine().brush.shapeSource.image);
    EXPECT_STREQ(MUR_GetLastError(), "");
  }
}

TEST_F(ScriptSources, TheGrainScriptFillsTheGritTiles) {
  MUR_SetSize(kMaxBrush);
  const std::string grain = kExamples + "grain.mis";
  setTool(grain.c_str(), "", 0);
  const std::vector<uint8_t> first = tiles();
  // The grain fills the first 32 x 32 = 1024 bytes of a tile, packed without gaps; the other 2225
  // bytes stay 255.
  const size_t tileBytes = size_t(kMaxBrush + 25) * (kMaxBrush + 25), window = size_t(kMaxBrush) * kMaxBrush;
  size_t grains = 0;
  for (size_t t = 0; t < 20; ++t)
    for (size_t i = 0; i < tileBytes; ++i) {
      const uint8_t v = first[t * tileBytes + i];
      if (i >= window) {
        ASSERT_EQ(v, 255);
      }
      grains += v < 255;
    }
  // More than 100 of the 20 x 1024 window bytes must be darker than 255, so tiles left blank would
  // not pass.
  EXPECT_GT(grains, 100u);
  EXPECT_EQ(engine().brush.settings.drawingLength, 5);
  setTool(grain.c_str(), "", 0);  // the same seed and script: the same tiles
  EXPECT_EQ(tiles(), first);
}

TEST_F(ScriptSources, AGrainScriptThatFailsKeepsTheTiles) {
  MUR_SetSize(kMaxBrush);
  // Fills the tiles with real grain first, so that a reset to blank would be noticed as well.
  setTool((kExamples + "grain.mis").c_str(), "", 0);
  const std::vector<uint8_t> before = tiles();
  // The script paints everything black before it raises its error, so using the unfinished picture
  // would change the tiles.
  const std::string path = file("bad.mis", "#murlib-image-script 1\nwidth, height = 64, 64\n"
                                           "function paint() draw.fill(0, 0, 0) error('late') end\n");
  setTool(path.c_str(), "", 0);
  EXPECT_EQ(tiles(), before);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

}  // namespace
}  // namespace mur::test
