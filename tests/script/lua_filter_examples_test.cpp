// The example filter scripts: the hue shift changes the picture and stops
// on Escape; the painting one records a script that murhost replays.
#include <cstdlib>

#include "script/lua_filter_fixture.h"

namespace mur::test {
namespace {

// The directory comes from a macro set by the build, so the tests do not depend on where they are
// started.
const std::string kExamples = std::string(MURLIB_EXAMPLES) + "/filters/";

TEST_F(LuaFilter, HueShiftExample) {
  const auto before = layerCopy();
  const std::string path = kExamples + "hue-shift.lua";
  MUR_LuaFilterRun(path.c_str(), 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The streamed boxes[0] is evaluated when the check fails, so it is not read from an empty list.
  EXPECT_TRUE(caught.boxes.empty()) << caught.boxes[0];
  EXPECT_NE(layerCopy(), before);
  const auto shifted = layerCopy();
  // Raised before the run, so the script is stopped by the flag rather than by timing.
  MUR_SetEscapePressed();
  MUR_LuaFilterRun(path.c_str(), 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(caught.boxes, (std::vector<std::string>{"Lua Script Error|stopped by the user"}));
  // The stopped run leaves the layer as the first run made it.
  EXPECT_EQ(layerCopy(), shifted);
}

TEST_F(LuaFilter, MurhostReplaysWhatAFilterPainted) {
  const std::string path = kExamples + "paint-strokes.lua";
  MUR_LuaFilterRun(path.c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(caught.boxes.empty()) << caught.boxes[0];
  // Reads the recording from the same file that murhost is given below.
  const std::string script = paintScript();
  ASSERT_NE(script.find("DrawStart"), std::string::npos);
  // ScriptEnd with its CR and LF is 11 characters, and nothing may follow it.
  EXPECT_EQ(script.substr(script.size() - 11), "ScriptEnd\r\n");
  const auto png = dir / "replayed.png";
  const std::string cmd = std::string(MURHOST) + " replay " + (dir / "scripts" / "luapaint.srp").string() + " " +
                          png.string() + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
  // The signature alone is 8 bytes, so the size check rules out a nearly empty file.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace
}  // namespace mur::test
