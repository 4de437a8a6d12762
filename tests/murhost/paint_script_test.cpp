// The paint-script parser: records and their values, the stroke markers,
// line ends, and errors that name the line they are on.
#include "paint_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murhost {
namespace {

// Lines joined with LF (and a final LF), or with CR LF as the writer does.
std::string script(const std::vector<std::string> &lines, const char *end = "\n") {
  std::string s;
  // Each entry becomes one line of the file, so entry i stands on line i + 1; the line numbers
  // expected below are counted that way.
  for (const auto &l : lines) s += l + end;
  return s;
}

const std::vector<std::string> kHeader = {"1554", "Description", "1", " ", "RandomSeed", "42"};

std::vector<std::string> withHeader(std::vector<std::string> body) {
  std::vector<std::string> all = kHeader;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

using Values = std::vector<double>;

// Of the three SmoothPlot2 records only the middle one gives a command: the first has 1 as its
// fourth value and the last has 1 as its fifth, which makes them markers. ScriptEnd gives no
// command either, and that leaves five.
TEST(PaintScript, TheWritersExampleGivesItsCommands) {
  // What a filter script that sets a colour and draws one stroke records.
  const std::string text =
      script(withHeader({"SetColor", "255", "127", "0", "DrawStart", "10", "20", "-1", "SmoothPlot2", "0", "0", "0",
                         "1", "0", "SmoothPlot2", "11", "21", "0.8", "0", "0", "SmoothPlot2", "0", "0", "0", "0",
                         "1", "DrawStop", "1", "ScriptEnd"}),
             "\r\n");
  const ParseResult r = parsePaintScript(text);
  // gtest evaluates the streamed message only when the assertion fails, so the error is not
  // dereferenced when there is none.
  ASSERT_FALSE(r.error) << r.error->message;
  EXPECT_EQ(r.script.description, " ");
  const auto &c = r.script.commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].op, Op::RandomSeed);
  EXPECT_EQ(c[0].line, 5);
  EXPECT_EQ(c[0].values, Values{42});
  EXPECT_EQ(c[1].op, Op::Colour);
  EXPECT_EQ(c[1].values, (Values{255, 127, 0}));
  EXPECT_EQ(c[2].op, Op::StrokeStart);
  EXPECT_EQ(c[2].line, 11);
  // DrawStart carries three values, 10, 20 and -1, but only the first two are kept.
  EXPECT_EQ(c[2].values, (Values{10, 20}));
  // The pen-down and pen-up markers are not points.
  EXPECT_EQ(c[3].op, Op::StrokePoint);
  EXPECT_EQ(c[3].line, 21);
  EXPECT_EQ(c[3].values, (Values{11, 21, 0.8}));
  EXPECT_EQ(c[4].op, Op::StrokeStop);
  EXPECT_EQ(c[4].line, 33);
}

TEST(PaintScript, EveryRecordKeepsItsValuesInOrder) {
  struct Case {
    std::vector<std::string> lines;
    Op op;
    Values values;
  };
  // Numbers may have blanks around them (" 100 ") or an exponent (3e2 is 300), and colour values
  // outside 0 to 255, such as 306 and -25, come through unclamped.
  const Case cases[] = {
      {{"SelectBrush", "3", "33", "1"}, Op::SelectBrush, {3, 33, 1}},
      {{"SetBrushSize", "12.5"}, Op::BrushSize, {12.5}},
      {{"SetBrushDensity", "40"}, Op::BrushDensity, {40}},
      {{"SetBrushOpacity", "0.5"}, Op::BrushOpacity, {0.5}},
      {{"SetColor", "306", "-25", "127"}, Op::Colour, {306, -25, 127}},
      {{"SetColorBanks", "252", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
       Op::ColourBanks,
       {252, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {{"Line2", "1", "2", "3e2", "-4"}, Op::Line, {1, 2, 300, -4}},
      {{"Spline", "1", "2", "3", "4", "5", "6", "7", "8"}, Op::Spline, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{"Dab", " 100 ", "200", "1"}, Op::Dab, {100, 200, 1}},
  };
  for (const Case &k : cases) {
    const ParseResult r = parsePaintScript(script(withHeader(k.lines)));
    ASSERT_FALSE(r.error) << k.lines[0] << ": " << r.error->message;
    // Command 0 is the header's seed, so the record under test is command 1.
    ASSERT_EQ(r.script.commands.size(), 2u) << k.lines[0];
    EXPECT_EQ(r.script.commands[1].op, k.op) << k.lines[0];
    EXPECT_EQ(r.script.commands[1].values, k.values) << k.lines[0];
    EXPECT_EQ(r.script.commands[1].line, 7) << k.lines[0];
  }
}

TEST(PaintScript, LineEndsDoNotChangeTheScript) {
  const std::vector<std::string> lines = withHeader({"Dab", "5", "6", "0.25", "Filter", "Blur", "1", "2", "3", "4",
                                                     "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15",
                                                     "16", "17", "18", "19", "Line2", "0", "0", "9", "9"});
  const ParseResult lf = parsePaintScript(script(lines, "\n"));
  const ParseResult crlf = parsePaintScript(script(lines, "\r\n"));
  // Cutting the last CR LF leaves the final 9 without a line end; it must still count as the
  // fourth value of Line2.
  std::string noFinalEnd = script(lines, "\r\n");
  noFinalEnd.resize(noFinalEnd.size() - 2);
  const ParseResult unterminated = parsePaintScript(noFinalEnd);
  for (const ParseResult *r : {&lf, &crlf, &unterminated}) {
    ASSERT_FALSE(r->error) << r->error->message;
    ASSERT_EQ(r->script.commands.size(), 4u);
    EXPECT_EQ(r->script.commands[1].op, Op::Dab);
    EXPECT_EQ(r->script.commands[1].values, (Values{5, 6, 0.25}));
    EXPECT_EQ(r->script.commands[2].op, Op::Filter);
    EXPECT_EQ(r->script.commands[2].line, 11);
    EXPECT_EQ(r->script.commands[3].op, Op::Line);
    EXPECT_EQ(r->script.commands[3].line, 32);
    EXPECT_EQ(r->script.commands[3].values, (Values{0, 0, 9, 9}));
  }
}

TEST(PaintScript, DescriptionsOfSeveralLinesAreText) {
  const ParseResult r = parsePaintScript(
      script({"1554", "Description", "3", "a sketch", "", "SetColor", "Dab", "1", "2", "1", "ScriptEnd"}));
  ASSERT_FALSE(r.error) << r.error->message;
  // The count of 3 turns the next three lines into text, so the empty line survives and SetColor
  // is not read as a record. LF joins the lines, and none follows the last.
  EXPECT_EQ(r.script.description, "a sketch\n\nSetColor");
  ASSERT_EQ(r.script.commands.size(), 1u);
  EXPECT_EQ(r.script.commands[0].op, Op::Dab);
}

TEST(PaintScript, ReadingStopsAtScriptEndAndAnOpenStrokeEndsThere) {
  const ParseResult r = parsePaintScript(
      script(withHeader({"DrawStart", "1", "2", "-1", "SmoothPlot2", "3", "4", "1", "0", "0", "ScriptEnd",
                         "anything at all"})));
  ASSERT_FALSE(r.error) << r.error->message;
  const auto &c = r.script.commands;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[3].op, Op::StrokeStop);
  // There is no DrawStop in this script: the stop is added when ScriptEnd closes the open stroke,
  // and it takes the line of that token. The text after ScriptEnd raises no unknown-token error.
  EXPECT_EQ(c[3].line, 17);

  // A filter run that never closed the file leaves no ScriptEnd.
  const ParseResult open = parsePaintScript(script(withHeader({"DrawStart", "1", "2", "-1"})));
  ASSERT_FALSE(open.error) << open.error->message;
  ASSERT_EQ(open.script.commands.size(), 3u);
  EXPECT_EQ(open.script.commands[2].op, Op::StrokeStop);
}

TEST(PaintScript, ErrorsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  const Case cases[] = {
      // Unknown tokens, also a known one in the wrong case.
      {script(withHeader({"SetColor", "1", "2", "3", "PaintFast", "1"})), 11, "unknown token \"PaintFast\""},
      {script(withHeader({"dab", "1", "2", "3"})), 7, "unknown token \"dab\""},
      {script(withHeader({"Dab", "1", "2", "3"}), "\r\n") + "Bogus\r\n", 11, "unknown token \"Bogus\""},
      // Malformed numbers: the line of the value itself.
      {script(withHeader({"Dab", "1", "2x", "3"})), 9, "Dab: \"2x\" is not a number"},
      {script(withHeader({"Line2", "1", "2", "", "4"})), 10, "Line2: \"\" is not a number"},
      {script(withHeader({"SetBrushSize", "nan"})), 8, "\"nan\" is not a number"},
      {script(withHeader({"SetBrushSize", "inf"})), 8, "\"inf\" is not a number"},
      {script(withHeader({"SetColor", "1", "2.5", "3"})), 9, "SetColor: \"2.5\" is not a whole number"},
      {script(withHeader({"SetColor", "1", "99999999999", "3"})), 9, "is not a whole number"},
      {script(withHeader({"SetColor", "1", "2", "3"}), "\r\n") + "Dab\r\n4\r\n5,5\r\n1\r\n", 13,
       "Dab: \"5,5\" is not a number"},
      // A record cut short by the end of the file.
      {script(withHeader({"Spline", "1", "2", "3"})), 7, "Spline: the script ends before its 8 values"},
      // The header.
      {script({"1555", "Description", "0"}), 1, "not a paint script"},
      {"", 1, "not a paint script"},
      {script({"1554", "Description", "many"}), 3, "Description: \"many\" is not a line count"},
      {script({"1554", "Description", "5", "only one"}), 3, "is not a line count"},
      // Strokes.
      {script(withHeader({"SmoothPlot2", "1", "2", "1", "0", "0"})), 7, "SmoothPlot2 outside a stroke"},
      {script(withHeader({"DrawStop", "1"})), 7, "DrawStop outside a stroke"},
      {script(withHeader({"DrawStart", "1", "2", "-1", "DrawStart", "3", "4", "-1"})), 11,
       "DrawStart inside the stroke begun on line 7"},
  };
  for (const Case &k : cases) {
    const ParseResult r = parsePaintScript(k.text);
    ASSERT_TRUE(r.error) << k.says;
    EXPECT_EQ(r.error->line, k.line) << k.says << " / " << r.error->message;
    EXPECT_NE(r.error->message.find(k.says), std::string::npos) << r.error->message;
    // An error also discards what was read before it, such as the seed that stands ahead of each
    // bad body.
    EXPECT_TRUE(r.script.commands.empty()) << k.says;
  }
}

}  // namespace
}  // namespace murhost
