// The replay's document: an 800 x 600 picture with an opaque white
// background (slot 1), the layer the strokes are merged into (slot 2, the
// current layer) and a hidden canvas texture layer (slot 3) that the paper
// tools show while they paint. Each stroke goes into the paint layer and is
// merged into slot 2 when it ends. The engine's random seed is 0 unless the
// script sets one, so a script always gives the same picture.
#include "replay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "murlib.h"
#include "paint_script.h"
#include "pictures.h"
#include "render.h"
#include "strokes.h"
#include "tools.h"

namespace murhost {
namespace {

constexpr int kBackgroundSlot = 1, kPaintSlot = 2, kPaperSlot = 3;
constexpr double kCoordinateLimit = 1e6;  // farther out, a line would take forever to walk

struct ReplayError {
  int line;
  std::string message;
};

// Rounds halves up (2.5 gives 3, -0.5 gives 0) and clamps while still a double, so a huge script
// value never reaches the int cast out of range.
int clampRound(double v, int lo, int hi) { return int(std::clamp(std::floor(v + 0.5), double(lo), double(hi))); }

bool isWhole(double v) { return v == std::floor(v); }

void createDocument() {
  MUR_CreateImage(nullptr, kReplayWidth, kReplayHeight, kReplayMaxBrush, 0);
  MUR_CreateLayer(kBackgroundSlot, kReplayWidth, kReplayHeight);  // opaque white
  MUR_CreateLayer(kPaintSlot, kReplayWidth, kReplayHeight);
  MUR_CreateLayer(kPaperSlot, kReplayWidth, kReplayHeight);
  const std::vector<uint8_t> canvas = canvasPicture(kReplayWidth, kReplayHeight);
  MUR_LoadRGBA32Layer(canvas.data(), kReplayWidth * 4, kPaperSlot, 0, 0, kReplayWidth, kReplayHeight, 0);
  MUR_SetLayerOptions(kBackgroundSlot, 1, 0, 100, "Normal");
  MUR_SetLayerOptions(kPaintSlot, 1, 0, 100, "Normal");
  // Starts hidden. The weave is loaded once above, so a change of tool only has to show or hide
  // this layer through setPaper.
  MUR_SetLayerOptions(kPaperSlot, 0, 0, 100, "Texturize3");
  // The blend tools mix from the current layer, so it has to be the slot that strokes are merged
  // into, or they would pick up the wrong paint.
  MUR_SetLayer(kPaintSlot);
  MUR_SetViewSize(kReplayWidth, kReplayHeight);
  // Scale 1 matches the default magnification of renderToPNG, which sizes its buffer from that
  // number.
  MUR_SetScale(1, 1.0f);
}

// Holds the script's state between records: the chosen tool, the brush, and the stroke in
// progress. Records only change this state or add positions to dabs_; paintDabs is the one place
// where the tool is set up and the dabs are stamped.
class Replayer {
 public:
  explicit Replayer(std::string scriptName) : scriptName_(std::move(scriptName)) {}

  // Stops at the first record that fails. line_ is set before apply, because fail and the Filter
  // note both read it to name the script's line.
  std::optional<ReplayError> run(const PaintScript &script) {
    for (const Command &c : script.commands) {
      line_ = c.line;
      if (!apply(c)) return error_;
    }
    return std::nullopt;
  }

 private:
  // Always returns false, so a check can store its message and leave apply in one return
  // statement.
  bool fail(std::string message) {
    error_ = ReplayError{line_, std::move(message)};
    return false;
  }

  // Checks count values from index first, positions only: pressures are clamped by the callers
  // instead. The callers run it before they open a stroke or add a dab, so a rejected record
  // paints nothing.
  bool coordinates(const Command &c, size_t first, size_t count) {
    for (size_t i = first; i < first + count; ++i)
      if (std::abs(c.values[i]) > kCoordinateLimit)
        return fail(std::string(opName(c.op)) + ": coordinate " + number(c.values[i]) + " is beyond +-1000000");
    return true;
  }

  bool apply(const Command &c) {
    const std::vector<double> &v = c.values;
    switch (c.op) {
      case Op::RandomSeed:
        // Drops the fraction and clamps as a double before the cast, so 3000000000 becomes
        // 2147483647 rather than overflowing.
        MUR_SetRandomSeed(int32_t(std::clamp(std::trunc(v[0]), -2147483648.0, 2147483647.0)));
        toolReady_ = false;  // tool set-up draws its grain from the seed
        return true;
      case Op::SelectBrush:
        return selectBrush(v[0], v[1], v[2]);
      case Op::BrushSize:
        brush_.size = clampRound(v[0], 1, kReplayMaxBrush);
        // The stroke's spacer keeps its position and the distance already walked; only the step to
        // the next dab follows the new size.
        spacer_.setBrushSize(brush_.size);
        toolReady_ = false;  // the shape is made at the size
        return true;
      case Op::BrushDensity:
        // Needs no new tool set-up, since prepareTool sends the density to the engine before each
        // batch of dabs.
        densityPercent_ = clampRound(v[0], 0, 100);
        return true;
      case Op::BrushOpacity:
        brush_.opacity = clampRound(v[0], 0, 100);
        return true;
      case Op::Colour:
        // The writer does not clamp: 1.2 of full red arrives as 306.
        brush_.red = clampRound(v[0], 0, 255), brush_.green = clampRound(v[1], 0, 255);
        brush_.blue = clampRound(v[2], 0, 255);
        return true;
      case Op::ColourBanks:
        return colourBanks(v);
      case Op::StrokeStart:
        if (!coordinates(c, 0, 2)) return false;
        openStroke();
        // Held back rather than stamped, because its pressure is not known until the next point.
        // The 1.0 here counts only if the pen lifts without moving.
        pendingStart_ = PenPoint{v[0], v[1], 1.0};
        // A new spacer drops the last position and walked distance of the stroke before, so no
        // dabs are laid across the gap between strokes.
        spacer_ = DabSpacer(brush_.size);
        return true;
      case Op::StrokePoint: {
        if (!coordinates(c, 0, 2)) return false;
        const PenPoint p{v[0], v[1], std::clamp(v[2], 0.0, 1.0)};
        // With size 24, a start at (10, 10) and a first point (20, 10) at pressure 0.5 make a side
        // of 12 and a step of 3: dabs at x = 10, 13, 16 and 19, with 1 pixel carried over to the
        // next point.
        if (pendingStart_) {
          // The pen-down point has no pressure of its own: it takes the first point's.
          spacer_.start({pendingStart_->x, pendingStart_->y, p.pressure}, dabs_);
          pendingStart_.reset();
        }
        spacer_.moveTo(p, dabs_);
        paintDabs();
        return true;
      }
      case Op::StrokeStop:
        // Only set when no point came since the start; otherwise the first StrokePoint has already
        // used it up.
        if (pendingStart_) spacer_.start(*pendingStart_, dabs_);  // a tap: one dab
        pendingStart_.reset();
        paintDabs();
        endStroke();
        return true;
      case Op::Line:
        if (!coordinates(c, 0, 4)) return false;
        return path({{v[0], v[1], 1.0}, {v[2], v[3], 1.0}});
      case Op::Spline:
        if (!coordinates(c, 0, 8)) return false;
        // bezierPoints turns the curve into short steps of at most about 2 pixels, which path then
        // walks like any polyline.
        return path(bezierPoints({v[0], v[1], 1.0}, {v[2], v[3], 1.0}, {v[4], v[5], 1.0}, {v[6], v[7], 1.0}));
      case Op::Dab:
        if (!coordinates(c, 0, 2)) return false;
        return path({{v[0], v[1], std::clamp(v[2], 0.0, 1.0)}});
      case Op::Filter:
        std::fprintf(stderr, "%s:%d: Filter skipped: filters are not replayed\n", scriptName_.c_str(), line_);
        return true;
    }
    // Reached only by an op that has no case above; each case returns by itself.
    return fail("unhandled record");
  }

  // Checks all three numbers before changing any member, so a rejected record leaves the earlier
  // choice whole.
  bool selectBrush(double tool, double mix, double paper) {
    const int count = int(builtInTools().size());
    if (!isWhole(tool) || tool < 1 || tool > count)
      return fail("SelectBrush: tool " + number(tool) + " is not one of the built-in tools 1-" +
                  std::to_string(count));
    if (!isWhole(mix) || (mix != 0 && (mix < 32 || mix > 48)))
      return fail("SelectBrush: mix " + number(mix) + " is not 0 (the tool's own) or a mix type 32-48");
    if (paper != 0 && paper != 1) return fail("SelectBrush: paper " + number(paper) + " is not 0 or 1");
    // The script counts tools from 1, the table from 0. The pointer stays valid because the table
    // is a constant that lives as long as the program.
    tool_ = &builtInTools()[size_t(tool) - 1];
    // A mix of 0 falls back to the tool's own type, which also ends a bank mix type set by an
    // earlier colourBanks.
    mixType_ = int(mix) ? int(mix) : tool_->mixType;
    // The script can add paper to a tool but not take it away: 0 still leaves it on for a tool
    // whose row asks for it.
    paper_ = paper == 1 || tool_->paper;
    toolReady_ = false;
    return true;
  }

  bool colourBanks(const std::vector<double> &v) {
    const double mode = v[0];
    if (!isWhole(mode) || (mode != 0 && (mode < 249 || mode > 262)))
      return fail("SetColorBanks: mode " + number(mode) + " is not 0 (banks only) or a bank mix type 249-262");
    int c[12];
    // v[0] is the mode, so the twelve colour values begin at index 1.
    for (int i = 0; i < 12; ++i) c[i] = clampRound(v[size_t(i) + 1], 0, 255);
    MUR_SetColorBanks(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    if (mode != 0) {
      // Replaces only the mix type and keeps the tool; the next SelectBrush overwrites it again.
      mixType_ = int(mode);
      toolReady_ = false;
    }
    return true;
  }

  // Stream formatting drops trailing zeros, so a message shows 3 where std::to_string would give
  // 3.000000.
  static std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

  // Tool set-up is deferred to the first dab after a change, so a script
  // that sets the size after choosing its tool makes the shape only once.
  void prepareTool() {
    if (!toolReady_) {
      applyTool(*tool_, brush_.size, mixType_);
      brush_.pickup = tool_->pickup, brush_.tint = tool_->tint;
      setPaper(kPaperSlot, paper_);
      toolReady_ = true;
    }
    // Percent to 0-255 in whole numbers: 50 gives 12750 / 100 = 127. Sent outside the check above,
    // so a density change alone does not rebuild the tool.
    MUR_SetDensity(densityPercent_ * 255 / 100);  // 100 %: every grain takes paint
  }

  // A short move may place no dab at all; returning early then avoids a needless tool set-up.
  // Clearing afterwards keeps a dab from being stamped twice.
  void paintDabs() {
    if (dabs_.empty()) return;
    prepareTool();
    stampDabs(dabs_, brush_);
    dabs_.clear();
  }

  void openStroke() {
    beginStroke();
    strokeOpen_ = true;
  }

  void endStroke() {
    MUR_MergePaintLayer(kPaintSlot);
    strokeOpen_ = false;
  }

  // Lines, splines and single dabs: a stroke of their own, or part of the
  // stroke in progress.
  bool path(const std::vector<PenPoint> &points) {
    // Inside an open stroke the points join its paint layer and are merged at StrokeStop. Merging
    // here as well would end that stroke halfway.
    const bool own = !strokeOpen_;
    if (own) openStroke();
    // A spacer of its own, so a line drawn during a stroke does not move the pen position that the
    // next StrokePoint continues from. The first moveTo places a dab at once, so a single point
    // gives one dab.
    DabSpacer spacer(brush_.size);
    for (const PenPoint &p : points) spacer.moveTo(p, dabs_);
    paintDabs();
    if (own) endStroke();
    return true;
  }

  std::string scriptName_;
  const BuiltInTool *tool_ = &builtInTools()[0];
  int mixType_ = builtInTools()[0].mixType;
  bool paper_ = false;
  bool toolReady_ = false;
  StrokeBrush brush_;
  int densityPercent_ = 100;
  bool strokeOpen_ = false;
  std::optional<PenPoint> pendingStart_;
  // Only a starting value: each StrokeStart replaces it with a spacer at the current brush size.
  DabSpacer spacer_{24};
  std::vector<PenPoint> dabs_;
  int line_ = 0;
  ReplayError error_{0, ""};
};

}  // namespace

int replayScript(const std::string &scriptPath, const std::string &pngPath) {
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::perror(scriptPath.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole text is parsed before the engine is touched, so a script that does not parse is
  // reported without any document being made.
  const ParseResult parsed = parsePaintScript(text);
  if (parsed.error) {
    std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), parsed.error->line, parsed.error->message.c_str());
    return 1;
  }

  createDocument();
  Replayer replayer(scriptPath);
  const std::optional<ReplayError> failed = replayer.run(parsed.script);
  int code = 0;
  // The order decides which message is given: a bad record first, then an engine error left by any
  // call of the run, and only then is the picture written.
  if (failed) {
    std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), failed->line, failed->message.c_str());
    code = 1;
  } else if (MUR_GetLastError()[0]) {
    std::fprintf(stderr, "%s: the engine failed: %s\n", scriptPath.c_str(), MUR_GetLastError());
    code = 1;
  } else if (!renderToPNG(pngPath, 0, 0, kReplayWidth, kReplayHeight)) {
    code = 1;
  } else {
    std::printf("replayed %zu records of %s to %s (%d x %d)\n", parsed.script.commands.size(), scriptPath.c_str(),
                pngPath.c_str(), kReplayWidth, kReplayHeight);
  }
  // Each outcome after createDocument passes through here, which is why the branches above set a
  // code instead of returning.
  MUR_DeleteImage();
  return code;
}

void printReplayHelp(std::FILE *out) {
  std::fprintf(out,
               "replay: paints a paint script on an %d x %d white picture, one paint layer\n"
               "merged into layer 2 at each DrawStop, and writes the view as a PNG. The same\n"
               "script always gives the same picture. A record the replay cannot read stops it\n"
               "with the script's line number, and no picture is written.\n"
               "\n"
               "  SelectBrush a b c   a: built-in tool number (below); b: mix type, 0 = the tool's\n"
               "                      own, 32-48 = Normal, Multiply, Screen, ... Subtract;\n"
               "                      c: 1 = the paper texture on for any tool, 0 = the tool's own\n"
               "  SetBrushSize n      dab side at full pressure, 1-%d pixels\n"
               "  SetBrushOpacity n   dab opacity at full pressure, 0-100 %%\n"
               "  SetBrushDensity n   share of the grit's grains that take paint, 0-100 %%\n"
               "  SetColor r g b      0-255 (values outside are clamped)\n"
               "  SetColorBanks m ... m: 0 sets the four banks only, 249-262 also paints with that\n"
               "                      bank mix type until the next SelectBrush\n"
               "  RandomSeed n        seed of the grain and the colour variations (default 0)\n"
               "  DrawStart, SmoothPlot2 x y pressure, DrawStop: a stroke; pressure 0-1 scales\n"
               "                      the dab's side and opacity; dabs every 1/4 of the side\n"
               "  Line2, Spline (a cubic Bezier through 4 points), Dab x y pressure: painted at\n"
               "                      full (or the given) pressure, as a stroke of their own\n"
               "  Filter              skipped, with a note on stderr\n"
               "Sizes, opacities, densities and pressures outside their ranges are clamped.\n"
               "\n"
               "Built-in tools:\n",
               kReplayWidth, kReplayHeight, kReplayMaxBrush);
  // Counts from 1 in table order, the same numbers that selectBrush accepts.
  int n = 1;
  for (const BuiltInTool &t : builtInTools()) std::fprintf(out, "  %d %-7s %s\n", n++, t.name, t.look);
  std::fprintf(out,
               "The blend tools (smudge and mix) pick up what is already merged into layer 2\n"
               "under each dab; each stroke starts with nothing carried.\n");
}

}  // namespace murhost
