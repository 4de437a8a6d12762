// Paint scripts: the brush choices, colours and strokes that a filter script
// records for the host to replay with its own brushes.
//
// The file is one token a line (LF or CR LF line ends). It starts with the
// header 1554, Description, a line count and that many lines of text; then
// records follow, each a name line and one line per field:
//
//   RandomSeed seed                 SetColor r g b        (whole numbers)
//   SelectBrush a b c               SetColorBanks mode r0 g0 b0 ... r3 g3 b3
//   SetBrushSize n                  DrawStart x y -1
//   SetBrushDensity n               SmoothPlot2 x y pressure start end
//   SetBrushOpacity n               DrawStop 1
//   Line2 x1 y1 x2 y2               Spline x0 y0 x1 y1 x2 y2 x3 y3
//   Dab x y pressure                Filter (20 fields)
//   ScriptEnd                       (nothing after it is read)
//
// SmoothPlot2 with its start or end field set is a marker written at pen
// down and pen up; only the records with both at 0 are stroke points.
//
// The parser checks the syntax and the shape of strokes; what the values
// mean (tool numbers, sizes) is the replay's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murhost {

enum class Op {
  RandomSeed,    // seed
  SelectBrush,   // a, b, c
  BrushSize,     // pixels
  BrushDensity,  // percent
  BrushOpacity,  // percent
  Colour,        // r, g, b
  ColourBanks,   // mode, then r, g, b of banks 0 to 3
  StrokeStart,   // x, y (the recorded -1 is dropped)
  StrokePoint,   // x, y, pressure
  StrokeStop,    // also added when the script ends inside a stroke
  Line,          // x1, y1, x2, y2
  Spline,        // four points of a cubic Bezier
  Dab,           // x, y, pressure
  Filter,        // its fields are not kept
};

const char *opName(Op op);

struct Command {
  Op op;
  int line;  // 1-based line of the record's name
  std::vector<double> values;
};

struct PaintScript {
  std::string description;  // the description lines, joined by '\n'
  std::vector<Command> commands;
};

struct ScriptError {
  int line;  // 1-based
  std::string message;
};

struct ParseResult {
  PaintScript script;
  std::optional<ScriptError> error;  // set: the script is not usable at all
};

ParseResult parsePaintScript(std::string_view text);

}  // namespace murhost
