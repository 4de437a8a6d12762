// The paint-script functions: each checks all its arguments, then writes its
// record, one token a line, while the file is open.
#include <charconv>
#include <cstring>
#include <initializer_list>

#include "script/lua_filter_bindings.h"
#include "script/lua_filter_numbers.h"
#include "script/lua_number_text.h"

namespace mur::script {
namespace {

constexpr int kMaxTokens = 24;

// The tokens of one record, gathered before anything is written so that a
// bad argument leaves no half record behind.
struct Record {
  const char *text[kMaxTokens];
  size_t length[kMaxTokens];
  char numbers[kMaxTokens][kNumberTextSize];
  int count = 0;

  void literal(const char *s) {
    text[count] = s;
    length[count] = std::strlen(s);
    ++count;
  }
  // An argument written as the interpreter converts it: a string as it is,
  // a number in its default format. Anything else is an argument error.
  void verbatim(lua_State *L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) {
      text[count] = lua_tolstring(L, index, &length[count]);
    } else if (lua_type(L, index) == LUA_TNUMBER) {
      length[count] = formatLuaNumber(lua_tonumber(L, index), numbers[count], kNumberTextSize);
      text[count] = numbers[count];
    } else {
      luaL_argerror(L, index, "string or number expected");
    }
    ++count;
  }
  void verbatimRange(lua_State *L, int first, int n) {
    for (int k = 0; k < n; ++k) verbatim(L, first + k);
  }
  // A colour component as the integer trunc(v x 255), not clamped (within
  // 32 bits; NaN gives 0).
  void colour(lua_State *L, int index) {
    const int32_t v = saturated32(lua_tonumber(L, index) * 255.0);
    char *out = numbers[count];
    length[count] = size_t(std::to_chars(out, out + kNumberTextSize, v).ptr - out);
    text[count] = out;
    ++count;
  }
  void write(const FilterContext &ctx) const {
    if (!ctx.host->paintIsOpen()) return;
    for (int k = 0; k < count; ++k) ctx.host->paintToken(text[k], length[k]);
  }
};

int paintOpen(lua_State *L) {
  const FilterContext &ctx = filterContext(L);
  Record r;
  for (const char *t : {"1554", "Description", "1", " ", "RandomSeed"}) r.literal(t);
  r.verbatim(L, 1);
  ctx.host->paintOpen();
  r.write(ctx);
  return 0;
}

int paintClose(lua_State *L) {
  const FilterContext &ctx = filterContext(L);
  if (!ctx.host->paintIsOpen()) return 0;
  ctx.host->paintToken("ScriptEnd", 9);
  ctx.host->paintClose();
  return 0;
}

int paintStrokeStart(lua_State *L) {
  Record r;
  r.literal("DrawStart");
  r.verbatimRange(L, 1, 2);
  for (const char *t : {"-1", "SmoothPlot2", "0", "0", "0", "1", "0"}) r.literal(t);
  r.write(filterContext(L));
  return 0;
}

int paintStrokePos(lua_State *L) {
  Record r;
  r.literal("SmoothPlot2");
  r.verbatimRange(L, 1, 3);
  r.literal("0");
  r.literal("0");
  r.write(filterContext(L));
  return 0;
}

int paintStrokeStop(lua_State *L) {
  Record r;
  for (const char *t : {"SmoothPlot2", "0", "0", "0", "0", "1", "DrawStop", "1"}) r.literal(t);
  r.write(filterContext(L));
  return 0;
}

// A record name and n verbatim values.
int writeVerbatim(lua_State *L, const char *name, int n) {
  Record r;
  r.literal(name);
  r.verbatimRange(L, 1, n);
  r.write(filterContext(L));
  return 0;
}

int paintSelectBrush(lua_State *L) { return writeVerbatim(L, "SelectBrush", 3); }
int paintBrushSize(lua_State *L) { return writeVerbatim(L, "SetBrushSize", 1); }
int paintBrushDensity(lua_State *L) { return writeVerbatim(L, "SetBrushDensity", 1); }
int paintBrushOpacity(lua_State *L) { return writeVerbatim(L, "SetBrushOpacity", 1); }
int paintLine(lua_State *L) { return writeVerbatim(L, "Line2", 4); }
int paintSpline(lua_State *L) { return writeVerbatim(L, "Spline", 8); }
int paintDab(lua_State *L) { return writeVerbatim(L, "Dab", 3); }
int paintFilter(lua_State *L) { return writeVerbatim(L, "Filter", 20); }

int paintBrushColour(lua_State *L) {
  Record r;
  r.literal("SetColor");
  for (int k = 1; k <= 3; ++k) r.colour(L, k);
  r.write(filterContext(L));
  return 0;
}

int paintSetColourBanks(lua_State *L) {
  Record r;
  r.literal("SetColorBanks");
  r.verbatim(L, 1);
  for (int k = 2; k <= 13; ++k) r.colour(L, k);
  r.write(filterContext(L));
  return 0;
}

constexpr NamedFunction kFunctions[] = {
    {"paint_open", paintOpen},
    {"paint_close", paintClose},
    {"paint_stroke_start", paintStrokeStart},
    {"paint_stroke_pos", paintStrokePos},
    {"paint_stroke_stop", paintStrokeStop},
    {"paint_select_brush", paintSelectBrush},
    {"paint_brush_size", paintBrushSize},
    {"paint_brush_density", paintBrushDensity},
    {"paint_brush_opacity", paintBrushOpacity},
    {"paint_brush_color", paintBrushColour},
    {"paint_set_color_banks", paintSetColourBanks},
    {"paint_line", paintLine},
    {"paint_spline", paintSpline},
    {"paint_dab", paintDab},
    {"paint_filter", paintFilter},
};

}  // namespace

void registerPaintFunctions(lua_State *L, FilterContext *ctx) {
  registerFunctions(L, ctx, kFunctions, sizeof kFunctions / sizeof kFunctions[0]);
}

}  // namespace mur::script
