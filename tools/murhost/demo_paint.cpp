// The demo's strokes: one row per built-in tool, drawn with a pressure that
// swells and fades (the blend tools over bars of colour), then a row of
// single dabs, one per tip shape.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "demo.h"
#include "murlib.h"
#include "pictures.h"
#include "strokes.h"
#include "tools.h"

namespace murhost {
namespace {

constexpr double kPi = std::numbers::pi;

// A pen that presses in, holds and lifts: 0.2 at the ends, 1 in the middle.
double swell(double t) { return 0.2 + 0.8 * std::sin(kPi * t); }

// Left to right across the band, waving up and down.
std::vector<PenPoint> wave(double left, double right, double y, double amplitude, double cycles) {
  std::vector<PenPoint> path;
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0;
    path.push_back({left + (right - left) * t, y + amplitude * std::sin(2 * kPi * cycles * t), swell(t)});
  }
  return path;
}

// A run of loops (a prolate cycloid): the stroke crosses itself at every
// loop, which is where Multiply and Screen show.
std::vector<PenPoint> loops(double left, double right, double y, double radius, int count) {
  std::vector<PenPoint> path;
  const double advance = (right - left) / (2 * kPi * count);
  for (int i = 0; i <= 600; ++i) {
    const double t = i / 600.0, a = 2 * kPi * count * t;
    path.push_back({left + advance * a - radius * std::sin(a), y - radius * std::cos(a), swell(t)});
  }
  return path;
}

struct DemoStroke {
  const char *tool;
  StrokeBrush brush;
  int densityPercent;  // grit only
  bool looped;
  bool overBars;  // blend tools: bars of colour are painted first for them to work on
};

// Upright bars of changing colour side by side across the row, merged into
// the slot, so a smudge or mix stroke over them has paint to pick up.
void paintBars(int slot, double left, double right, double y, double height) {
  constexpr int kBars = 12, kSide = 44;
  const int colours[][3] = {{200, 40, 40}, {240, 200, 40}, {40, 150, 70}, {40, 80, 200}};
  applyTool(toolNamed("pen"), kSide);
  const double reach = std::max(0.0, height / 2 - kSide / 2);
  for (int i = 0; i < kBars; ++i) {
    const double x = left + (right - left) * (i + 0.5) / kBars;
    const int *c = colours[i % 4];
    const StrokeBrush bar{kSide, 100, c[0], c[1], c[2], 0, 0};
    paintStroke({{x, y - reach, 1.0}, {x, y + reach, 1.0}}, bar, slot);
  }
}

// One dab of each tip: the rim softness, the inverted profile and the
// shape strength are tool set-up arguments 5, 12 and 1.
struct Tip {
  const char *name;
  float strength;
  int rim;
  int inverted;
};

constexpr Tip kTips[] = {
    {"hard", 1.0f, 0, 0},          {"soft rim 128", 1.0f, 128, 0}, {"soft rim 255", 1.0f, 255, 0},
    {"inverted rim 255", 1.0f, 255, 1}, {"hard at 0.6", 0.6f, 0, 0},  {"hard at 0.3", 0.3f, 0, 0},
};

void stampTips(int slot, int width, double y) {
  constexpr int kSide = 60;
  const double gap = double(width) / std::size(kTips);
  for (size_t i = 0; i < std::size(kTips); ++i) {
    const Tip &t = kTips[i];
    MUR_SetSize(kSide);
    MUR_SetTool(t.strength, 0, 0, 0, t.rim, 0, 0, 0, 0, 0, 0, t.inverted, 0, "", "", 0);
    MUR_SetColorVary(0);
    MUR_SetPixColorVary(0);
    MUR_SetPixLumVary(0);
    MUR_CreatePaintLayer(100, "Normal");
    MUR_SetScaleSize(kSide);
    MUR_SetAlpha(100);
    MUR_DrawDabGrit(int(gap * (i + 0.5)), int(y), 30 << 8, 40 << 8, 90 << 8);
    MUR_MergePaintLayer(slot);
    std::printf("tip %-16s strength %.1f, rim %3d%s\n", t.name, double(t.strength), t.rim,
                t.inverted ? ", inverted" : "");
  }
}

}  // namespace

void paintDemoStrokes(int strokeSlot, int paperSlot, int width, int docH, int top, int height) {
  MUR_CreateLayer(strokeSlot, width, docH);
  MUR_SetLayerOptions(strokeSlot, 1, 0, 100, "Normal");
  MUR_CreateLayer(paperSlot, width, docH);
  const std::vector<uint8_t> canvas = canvasPicture(width, docH);
  MUR_LoadRGBA32Layer(canvas.data(), width * 4, paperSlot, 0, 0, width, docH, 0);
  setPaper(paperSlot, false);
  MUR_SetLayer(strokeSlot);
  MUR_SetRandomSeed(1554);

  const DemoStroke strokes[] = {
      {"soft", {34, 60, 200, 60, 40}, 100, false, false},
      {"pen", {10, 100, 20, 30, 60}, 100, false, false},
      {"chalk", {34, 100, 40, 110, 60}, 60, false, false},
      {"paper", {36, 90, 120, 60, 140}, 100, false, false},
      {"jitter", {30, 100, 220, 150, 40}, 100, false, false},
      {"marker", {26, 60, 40, 150, 220}, 100, true, false},
      {"glow", {26, 50, 230, 110, 30}, 100, true, false},
      {"smudge", {30, 100, 0, 0, 0}, 100, false, true},
      {"mix", {30, 100, 250, 250, 250}, 100, false, true},
  };
  const double left = 40, right = width - 40, rowGap = (height - 90) / double(std::size(strokes));
  for (size_t i = 0; i < std::size(strokes); ++i) {
    const DemoStroke &s = strokes[i];
    const BuiltInTool &tool = toolNamed(s.tool);
    const double y = top + rowGap * (i + 0.5) + 10;
    if (s.overBars) paintBars(strokeSlot, left, right, y, rowGap * 0.9);
    applyTool(tool, s.brush.size);
    StrokeBrush brush = s.brush;
    brush.pickup = tool.pickup, brush.tint = tool.tint;
    MUR_SetDensity(s.densityPercent * 255 / 100);
    setPaper(paperSlot, tool.paper);
    const size_t dabs = paintStroke(s.looped ? loops(left, right, y, rowGap * 0.4, 9)
                                             : wave(left, right, y, rowGap * 0.25, 1.5),
                                    brush, strokeSlot);
    std::printf("stroke %-7s %4zu dabs, size %d, opacity %d%%: %s\n", tool.name, dabs, s.brush.size,
                s.brush.opacity, tool.look);
  }
  setPaper(paperSlot, false);
  stampTips(strokeSlot, width, top + height - 38);
}

}  // namespace murhost
