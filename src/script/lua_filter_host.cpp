// The functions that reach beyond the pixels: colours, flush and merge, the
// single-buffer switch, progress, message boxes, Escape and debug output.
#include "script/lua_filter_bindings.h"
#include "script/lua_filter_numbers.h"
#include "script/lua_number_text.h"

namespace mur::script {
namespace {

// The high byte of each 16-bit channel, scaled to 0-1.
int pushColour(lua_State *L, int which) {
  const uint16_t *c = filterContext(L).colours[which];
  for (int k = 0; k < 3; ++k) lua_pushnumber(L, (c[k] >> 8) * kByteToUnit);
  return 3;
}
int getColour(lua_State *L) { return pushColour(L, 0); }
int getColour1(lua_State *L) { return pushColour(L, 1); }
int getColour2(lua_State *L) { return pushColour(L, 2); }
int getColour3(lua_State *L) { return pushColour(L, 3); }
int getColour4(lua_State *L) { return pushColour(L, 4); }

int flush(lua_State *L) {
  FilterContext &ctx = filterContext(L);
  if (ctx.stopped) return 0;
  ctx.written = true;
  ctx.host->flush(ctx);
  return 0;
}

// A mode outside the blend table merges nothing and leaves the buffers as
// they are; the opacity is trunc(opacity x 255) within 0-255.
int merge(lua_State *L) {
  FilterContext &ctx = filterContext(L);
  const int64_t mode = truncToInt(lua_tonumber(L, 1));
  if (mode < 0 || mode > 41 || ctx.stopped) return 0;
  ctx.written = true;
  if (!ctx.host->merge(ctx, int32_t(mode), channelByte(lua_tonumber(L, 2)))) return luaL_error(L, "not enough memory");
  return 0;
}

int singleBuffer(lua_State *L) {
  filterContext(L).singleBuffer = lua_toboolean(L, 1) != 0;
  return 0;
}

// The fraction done (0-1; numbers above 1 count as percentages) goes to the
// host, which may stop the run while nothing is written yet.
int progress(lua_State *L) {
  FilterContext &ctx = filterContext(L);
  double f = lua_tonumber(L, 1);
  if (f > 1) f /= 100;
  const bool stop = ctx.host->reportProgress(f);
  if (stop && !ctx.written) ctx.stopped = true;
  return 0;
}

int messageBox(lua_State *L) {
  char text[32], caption[32];
  filterContext(L).host->messageBox(textArgument(L, 1, text), textArgument(L, 2, caption));
  return 0;
}

// Escape, or a stop the host asked for through the progress.
int isEscape(lua_State *L) {
  const FilterContext &ctx = filterContext(L);
  lua_pushnumber(L, ctx.host->takeEscape() || ctx.stopped ? 1 : 0);
  return 1;
}

int outputDebugString(lua_State *L) {
  char text[32];
  filterContext(L).host->debugString(textArgument(L, 1, text));
  return 0;
}

constexpr NamedFunction kFunctions[] = {
    {"get_color", getColour},
    {"get_color1", getColour1},
    {"get_color2", getColour2},
    {"get_color3", getColour3},
    {"get_color4", getColour4},
    {"flush", flush},
    {"merge", merge},
    {"single_buffer", singleBuffer},
    {"progress", progress},
    {"message_box", messageBox},
    {"is_escape", isEscape},
    {"output_debug_string", outputDebugString},
};

}  // namespace

const char *textArgument(lua_State *L, int index, char (&numberText)[32]) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: return lua_tostring(L, index);
    case LUA_TNUMBER: formatLuaNumber(lua_tonumber(L, index), numberText, sizeof numberText); return numberText;
    default: return "";
  }
}

void registerHostFunctions(lua_State *L, FilterContext *ctx) {
  registerFunctions(L, ctx, kFunctions, sizeof kFunctions / sizeof kFunctions[0]);
}

}  // namespace mur::script
