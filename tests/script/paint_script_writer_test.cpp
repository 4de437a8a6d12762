// The paint-script writer: every function's tokens, CR LF records, number
// formatting under any locale, and the file's lifecycle.
#include <clocale>
#include <cstdlib>

#include "script/lua_filter_fixture.h"
#include "script/paint_script_writer.h"

namespace mur::test {
namespace {

// The tokens joined by CR LF, the last one ended too.
std::string lines(std::initializer_list<const char *> tokens) {
  std::string out;
  for (const char *t : tokens) out += std::string(t) + "\r\n";
  return out;
}

// What paint_open(42) writes before any other record. The tests compare the whole file, so they
// put this in front of the expected records, and "ScriptEnd" behind them when the script calls
// paint_close().
const std::string kHeader42 = lines({"1554", "Description", "1", " ", "RandomSeed", "42"});

TEST_F(LuaFilter, WriterExampleScript) {
  run("paint_open(42); paint_brush_color(1, 0.5, 0); paint_stroke_start(10, 20); paint_stroke_pos(11, 21, 0.8)\n"
      "paint_stroke_stop(); paint_close()\n");
  // One call can write several records: the stroke's start gives DrawStart and a SmoothPlot2 whose
  // fourth value is 1, its stop a SmoothPlot2 whose fifth value is 1 and then DrawStop. A stroke
  // position has 0 in both places.
  EXPECT_EQ(paintScript(), kHeader42 + lines({"SetColor", "255", "127", "0", "DrawStart", "10", "20", "-1",
                                              "SmoothPlot2", "0", "0", "0", "1", "0", "SmoothPlot2", "11", "21", "0.8",
                                              "0", "0", "SmoothPlot2", "0", "0", "0", "0", "1", "DrawStop", "1",
                                              "ScriptEnd"}));
  EXPECT_TRUE(caught.boxes.empty());
}

TEST_F(LuaFilter, WriterTokensOfEveryFunction) {
  // Numbers get 14 significant digits, so 1/3 ends after fourteen threes, and numeric text passes
  // as a number. Colours are multiplied by 255 and cut toward zero but not clamped to a byte: 1.2
  // gives 306, -0.1 gives -25, and 1e300 stops at 2147483647. CR and LF inside a text each become
  // a space, because a line break would split the token in two.
  const struct {
    const char *call;
    std::string tokens;
  } cases[] = {
      {"paint_select_brush(1, 'b', 3.25)", lines({"SelectBrush", "1", "b", "3.25"})},
      {"paint_brush_size(12.5)", lines({"SetBrushSize", "12.5"})},
      {"paint_brush_size('12.5')", lines({"SetBrushSize", "12.5"})},
      {"paint_brush_density(1/3)", lines({"SetBrushDensity", "0.33333333333333"})},
      {"paint_brush_opacity(1e20)", lines({"SetBrushOpacity", "1e+20"})},
      {"paint_brush_color(1.2, -0.1, 0.5)", lines({"SetColor", "306", "-25", "127"})},
      {"paint_brush_color('x', 0/0, 1e300)", lines({"SetColor", "0", "0", "2147483647"})},
      {"paint_set_color_banks(2, 1,0,0, 0,1,0, 0,0,1, 0.5,0.5,-1)",
       lines({"SetColorBanks", "2", "255", "0", "0", "0", "255", "0", "0", "0", "255", "127", "127", "-255"})},
      {"paint_line(1, 2, 3, 4)", lines({"Line2", "1", "2", "3", "4"})},
      {"paint_spline(1, 2, 3, 4, 5, 6, 7, 8)", lines({"Spline", "1", "2", "3", "4", "5", "6", "7", "8"})},
      {"paint_dab(5, 6, 0.5)", lines({"Dab", "5", "6", "0.5"})},
      {"paint_filter(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,'t')",
       lines({"Filter", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17",
              "18", "19", "t"})},
      {"paint_stroke_start(-3, 4.5)",
       lines({"DrawStart", "-3", "4.5", "-1", "SmoothPlot2", "0", "0", "0", "1", "0"})},
      {"paint_stroke_pos(1, 2, 1)", lines({"SmoothPlot2", "1", "2", "1", "0", "0"})},
      {"paint_stroke_stop()", lines({"SmoothPlot2", "0", "0", "0", "0", "1", "DrawStop", "1"})},
      {"paint_select_brush('a\\r\\nb', 2, 3)", lines({"SelectBrush", "a  b", "2", "3"})},
  };
  for (const auto &c : cases) {
    run(std::string("paint_open(42); ") + c.call + "; paint_close()");
    EXPECT_EQ(paintScript(), kHeader42 + c.tokens + lines({"ScriptEnd"})) << c.call;
    EXPECT_TRUE(caught.boxes.empty()) << c.call << ": " << (caught.boxes.empty() ? "" : caught.boxes[0]);
  }
}

TEST_F(LuaFilter, WriterMissingValuesAreArgumentErrors) {
  // Arguments are checked before anything is written: paint_dab(1, {}, 2) fails at its second
  // value and still leaves no "Dab" line. paint_open(nil) likewise fails before it touches the
  // file that is already open.
  for (const char *call : {"paint_brush_size()", "paint_line(1, 2, 3)", "paint_dab(1, {}, 2)", "paint_open(nil)",
                           "paint_set_color_banks()", "paint_stroke_pos(1, 2)"}) {
    caught.boxes.clear();
    run(std::string("paint_open(42); ") + call + "; paint_close()");
    ASSERT_EQ(caught.boxes.size(), 1u) << call;
    EXPECT_NE(caught.boxes[0].find("bad argument"), std::string::npos) << caught.boxes[0];
    // "ScriptEnd" is absent because the error ends the script before its paint_close().
    EXPECT_EQ(paintScript(), kHeader42) << call;  // no half record; closed by the run's end
  }
}

TEST_F(LuaFilter, WriterDoesNothingWhileClosed) {
  // Both calls come while no file is open, and so does the close between them; none may raise an
  // error or create the file.
  run("paint_stroke_pos(1, 2, 3); paint_close(); paint_dab(1, 2, 3)");
  EXPECT_TRUE(caught.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "scripts" / "luapaint.srp"));
}

TEST_F(LuaFilter, WriterFileIsClosedAtTheEndOfTheRun) {
  run("paint_open(7); paint_dab(1, 2, 3)");
  // The end of the run closes the file but adds no "ScriptEnd"; that token comes from
  // paint_close() alone.
  EXPECT_FALSE(script::paintScriptIsOpen());
  EXPECT_EQ(paintScript(), lines({"1554", "Description", "1", " ", "RandomSeed", "7", "Dab", "1", "2", "3"}));
}

TEST_F(LuaFilter, WriterReopeningTruncatesAndASecondOpenClosesTheFirst) {
  // Each open starts the file again, so nothing of seeds 1 and 2 remains. The seed may also be
  // numeric text, here '3'.
  run("paint_open(1); paint_dab(1, 2, 3); paint_close(); paint_open(2); paint_open('3'); paint_dab(4, 5, 6)");
  EXPECT_EQ(paintScript(), lines({"1554", "Description", "1", " ", "RandomSeed", "3", "Dab", "4", "5", "6"}));
}

TEST_F(LuaFilter, WriterPathIsTheStartDirectoryFollowedByTheScriptName) {
  // The start directory is a plain prefix with no separator added: ".../pre-" and "scripts" join
  // to "pre-scripts". A caller that means a directory has to end it with a slash.
  const std::string prefix = dir.string() + "/pre-";
  MUR_SetStartDir(prefix.c_str());
  std::filesystem::create_directories(dir / "pre-scripts");
  run("paint_open(1); paint_close()");
  EXPECT_TRUE(std::filesystem::exists(dir / "pre-scripts" / "luapaint.srp"));
  MUR_SetStartDir((dir.string() + "/missing/").c_str());
  run("paint_open(1); paint_dab(1, 2, 3); paint_close()");  // cannot open: silently nothing
  EXPECT_TRUE(caught.boxes.empty());
}

// A locale whose decimal point is a comma, made with localedef when the
// system has none; empty when neither works.
std::string commaLocale(const std::filesystem::path &scratch) {
  // Success also switches the process to this locale, so the caller has to set it back.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return "de_DE.UTF-8";
  const std::string out = (scratch / "locales").string();
  const std::string cmd = "localedef -i de_DE -f UTF-8 " + out + "/de_DE.UTF-8 >/dev/null 2>&1";
  std::filesystem::create_directories(out);
  if (std::system(cmd.c_str()) != 0) return {};
  // Must come before the second attempt: setlocale looks in this directory for the locale just
  // built.
  setenv("LOCPATH", out.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

TEST_F(LuaFilter, WriterNumbersIgnoreTheProcessLocale) {
  if (commaLocale(dir).empty()) GTEST_SKIP() << "no comma locale";
  char probe[16];
  // Shows that C formatting really writes a comma at this point; without that proof the test could
  // pass under a locale that changes nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  run("paint_open(0.25); paint_brush_size(12.5); paint_dab(-0.5, 1e-7, 3); message_box(0.5); paint_close()");
  // The locale is put back before the checks, so that later tests in this process do not inherit
  // it.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  EXPECT_STREQ(probe, "0,5");
  EXPECT_EQ(paintScript(), lines({"1554", "Description", "1", " ", "RandomSeed", "0.25", "SetBrushSize", "12.5", "Dab",
                                  "-0.5", "1e-07", "3", "ScriptEnd"}));
  EXPECT_EQ(caught.boxes, (std::vector<std::string>{"|0.5"}));
}

}  // namespace
}  // namespace mur::test
