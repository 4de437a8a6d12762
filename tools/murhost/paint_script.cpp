/*
 * Turns the text of a paint script into a list of commands, or into a single error with its line
 * number. The text is split into lines first; then the parser reads the header and goes from one
 * record name to the next, finding in a table how many field lines follow and of what kind. Each
 * record passes a check of stroke nesting before it is added. One cursor, next_, is moved by every
 * reading step, so the order of the reads is the grammar. The lines are views into the caller's
 * text, which must outlive the parse; the result owns its data.
 */
#include "paint_script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace murhost {
namespace {

// Field kinds: 'n' a number, 'w' a whole number, 't' any text.
struct RecordShape {
  // fields holds one letter per line after the name, so its length is also the number of lines the
  // record uses up.
  std::string_view name;
  Op op;
  std::string_view fields;
};

// Read in both directions: the parser finds a record by name, and opName finds the name by
// operation. A new record needs a row here, and its name must stay a string literal because opName
// returns it as a C string.
constexpr RecordShape kRecords[] = {
    {"RandomSeed", Op::RandomSeed, "n"},
    {"SelectBrush", Op::SelectBrush, "nnn"},
    {"SetBrushSize", Op::BrushSize, "n"},
    {"SetBrushDensity", Op::BrushDensity, "n"},
    {"SetBrushOpacity", Op::BrushOpacity, "n"},
    {"SetColor", Op::Colour, "www"},
    {"SetColorBanks", Op::ColourBanks, "nwwwwwwwwwwww"},
    {"DrawStart", Op::StrokeStart, "nnn"},
    {"SmoothPlot2", Op::StrokePoint, "nnnnn"},
    {"DrawStop", Op::StrokeStop, "n"},
    {"Line2", Op::Line, "nnnn"},
    {"Spline", Op::Spline, "nnnnnnnn"},
    {"Dab", Op::Dab, "nnn"},
    {"Filter", Op::Filter, "tttttttttttttttttttt"},
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole field must be a number, so "12px" fails where reading stops at the p. from_chars
// ignores the locale but accepts "inf" and "nan", hence the finite test.
std::optional<double> parseNumber(std::string_view s) {
  s = trimmed(s);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Reads integer digits only, so "3.0" is refused. The 32-bit range check lets a caller cast the
// result back to int without loss; negative values pass.
std::optional<double> parseWhole(std::string_view s) {
  s = trimmed(s);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return double(v);
}

std::string quoted(std::string_view s) {
  constexpr size_t kShown = 40;  // a runaway line is not worth printing whole
  std::string q = "\"";
  q += s.substr(0, kShown);
  if (s.size() > kShown) q += "...";
  return q + "\"";
}

// Good for one run, since the cursor, the open stroke and the error are not reset together.
class Parser {
 public:
  explicit Parser(std::string_view text) {
    while (!text.empty()) {
      const size_t lf = text.find('\n');
      std::string_view line = text.substr(0, lf);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      // A final line end adds no empty line: "a\nb\n" gives two lines.
      text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    }
  }

  ParseResult run() {
    ParseResult r;
    if (!header(r.script)) return fail(r);
    // Line number for a stroke stop added at the end: the ScriptEnd line if there is one,
    // otherwise the last line.
    int endLine = int(lines_.size());
    while (next_ < lines_.size()) {
      const std::string_view token = trimmed(lines_[next_]);
      const int line = int(next_) + 1;
      ++next_;
      if (token.empty()) continue;  // blank lines between records carry nothing
      if (token == "ScriptEnd") {
        endLine = line;
        break;
      }
      if (token == "Description") {
        if (!description(line, r.script)) return fail(r);
        continue;
      }
      const RecordShape *shape = find(token);
      if (!shape) {
        error_ = {line, "unknown token " + quoted(token)};
        return fail(r);
      }
      if (!record(*shape, line, r.script)) return fail(r);
    }
    // A script may end in mid-stroke; closing it here means every start in the result has its
    // stop.
    if (strokeLine_) r.script.commands.push_back({Op::StrokeStop, endLine, {}});
    return r;
  }

 private:
  static const RecordShape *find(std::string_view token) {
    for (const auto &s : kRecords)
      if (s.name == token) return &s;
    return nullptr;
  }

  // Empties the script so that no half-read commands reach the caller. The move is explicit
  // because r is a reference, which a plain return would copy.
  ParseResult fail(ParseResult &r) {
    r.script = {};
    r.error = error_;
    return std::move(r);
  }

  bool header(PaintScript &script) {
    const std::string_view first = lines_.empty() ? std::string_view() : trimmed(lines_[0]);
    if (first != "1554") {
      error_ = {1, "not a paint script: the first line is " + quoted(first) + ", not 1554"};
      return false;
    }
    next_ = 1;
    while (next_ < lines_.size() && trimmed(lines_[next_]).empty()) ++next_;
    if (next_ < lines_.size() && trimmed(lines_[next_]) == "Description") {
      ++next_;
      // next_ has just passed the Description line, so as an index it equals that line's 1-based
      // number.
      return description(int(next_), script);
    }
    return true;
  }

  // Description, a line count, then that many lines of free text.
  bool description(int line, PaintScript &script) {
    if (next_ >= lines_.size()) {
      error_ = {line, "Description: the script ends before its line count"};
      return false;
    }
    const int countLine = int(next_) + 1;
    const std::optional<double> count = parseWhole(lines_[next_++]);
    if (!count || *count < 0 || *count > double(lines_.size() - next_)) {
      error_ = {countLine, "Description: " + quoted(lines_[next_ - 1]) + " is not a line count (a whole number of the lines that follow)"};
      return false;
    }
    for (int i = 0; i < int(*count); ++i) {
      if (!script.description.empty()) script.description += '\n';
      script.description += lines_[next_++];
    }
    return true;
  }

  bool record(const RecordShape &shape, int line, PaintScript &script) {
    Command c{shape.op, line, {}};
    for (const char kind : shape.fields) {
      if (next_ >= lines_.size()) {
        error_ = {line, std::string(shape.name) + ": the script ends before its " +
                            std::to_string(shape.fields.size()) + " values"};
        return false;
      }
      // Blank lines are not skipped inside a record; an empty line is taken as the field and fails
      // if a number is due.
      const std::string_view field = lines_[next_++];
      // Text fields are stepped over and not kept, so a Filter command has no values.
      if (kind == 't') continue;
      const std::optional<double> v = kind == 'w' ? parseWhole(field) : parseNumber(field);
      if (!v) {
        error_ = {int(next_), std::string(shape.name) + ": " + quoted(field) + " is not " +
                                  (kind == 'w' ? "a whole number" : "a number")};
        return false;
      }
      c.values.push_back(*v);
    }
    return strokeShape(c, script);
  }

  // Points belong inside DrawStart ... DrawStop; the pen-down and pen-up
  // markers are dropped, and DrawStart keeps only its position.
  bool strokeShape(Command &c, PaintScript &script) {
    // Set to the record's name when it needs an open stroke and there is none; the error is built
    // once, after the switch.
    const char *outside = nullptr;
    switch (c.op) {
      case Op::StrokeStart:
        if (strokeLine_) {
          error_ = {c.line, "DrawStart inside the stroke begun on line " + std::to_string(strokeLine_)};
          return false;
        }
        strokeLine_ = c.line;
        c.values.resize(2);
        break;
      // Indexes 3 and 4 exist because record() has already read all five fields. The stroke test
      // comes first, so even a marker outside a stroke is an error.
      case Op::StrokePoint:
        if (!strokeLine_)
          outside = "SmoothPlot2";
        else if (c.values[3] != 0 || c.values[4] != 0)
          return true;  // a marker
        c.values.resize(3);
        break;
      case Op::StrokeStop:
        if (!strokeLine_) outside = "DrawStop";
        strokeLine_ = 0;
        c.values.clear();
        break;
      // Other records are accepted both inside and outside a stroke.
      default:
        break;
    }
    if (outside) {
      error_ = {c.line, std::string(outside) + " outside a stroke (no DrawStart before it)"};
      return false;
    }
    script.commands.push_back(std::move(c));
    return true;
  }

  std::vector<std::string_view> lines_;
  // Index of the first unread line, and so also the 1-based number of the line just read.
  size_t next_ = 0;
  int strokeLine_ = 0;  // line of the open stroke's DrawStart, 0 when none is open
  ScriptError error_{0, ""};
};

}  // namespace

// Gives the script's own token, so Op::Colour yields "SetColor".
const char *opName(Op op) {
  for (const auto &s : kRecords)
    if (s.op == op) return s.name.data();
  return "?";
}

ParseResult parsePaintScript(std::string_view text) { return Parser(text).run(); }

}  // namespace murhost
