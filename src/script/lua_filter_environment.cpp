// The globals of a filter run: its functions, the dialog's values, the
// document's size and bounds, and the blend mode numbers.
#include <cstdio>

#include "script/lua_filter_bindings.h"

namespace mur::script {
namespace {

// As the merge functions number them; MERGE_EXCLUSIO is spelt so.
constexpr const char *kModeNames[] = {
    "MERGE_NORMAL",    "MERGE_MULTIPLY",   "MERGE_SCREEN",     "MERGE_DARKEN",     "MERGE_LIGHTEN",
    "MERGE_DIFFERENCE", "MERGE_NEGATION",  "MERGE_EXCLUSIO",   "MERGE_OVERLAY",    "MERGE_HARD_LIGHT",
    "MERGE_SOFT_LIGHT", "MERGE_DODGE",     "MERGE_BURN",       "MERGE_REFLECT",    "MERGE_GLOW",
    "MERGE_ADD",        "MERGE_SUBTRACT",  "MERGE_TEXTURIZE",  "MERGE_TEXTURIZE2", "MERGE_TEXTURIZE3",
};

// lua_setfield pops the pushed value, so the stack is left as it was found.
void setNumber(lua_State *L, const char *name, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// name1, name2, ... = values[k] x scale + offset
void setNumbered(lua_State *L, const char *prefix, const int32_t *values, int n, double scale, double offset) {
  char name[32];
  for (int k = 0; k < n; ++k) {
    std::snprintf(name, sizeof name, "%s%d", prefix, k + 1);
    setNumber(L, name, values[k] * scale + offset);
  }
}

}  // namespace

// Works only inside a function made by registerFunctions, since upvalue 1 belongs to the running
// closure. It is a bare pointer: the context must outlive every call.
FilterContext &filterContext(lua_State *L) {
  return *static_cast<FilterContext *>(lua_touserdata(L, lua_upvalueindex(1)));
}

void registerFunctions(lua_State *L, FilterContext *ctx, const NamedFunction *list, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    // lua_pushcclosure pops the pointer and keeps it as upvalue 1, then lua_setfield pops the
    // closure, so each round leaves the stack level.
    lua_pushlightuserdata(L, ctx);
    lua_pushcclosure(L, list[k].fn, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, list[k].name);
  }
}

// Creating globals can raise a Lua error, for instance when memory runs out, so this needs a
// protected call around it.
void installFilterEnvironment(lua_State *L, FilterContext *ctx, const FilterArguments &args) {
  registerPixelFunctions(L, ctx);
  registerHostFunctions(L, ctx);
  registerBitFunctions(L, ctx);
  registerPaintFunctions(L, ctx);
  // Sliders are given in thousandths, so 250 becomes 0.25. Styles count from 0 and are shown from
  // 1.
  setNumbered(L, "sliderVal", args.sliders, 6, 0.001, 0);
  setNumbered(L, "styleVal", args.styles, 2, 1, 1);
  char name[32];
  for (int k = 0; k < 6; ++k) {
    std::snprintf(name, sizeof name, "flagVal%d", k + 1);
    // Only the low byte counts: 257 gives true, 256 gives false.
    lua_pushboolean(L, (args.flags[k] & 0xFF) != 0);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  setNumber(L, "width", ctx->width);
  setNumber(L, "height", ctx->height);
  setNumber(L, "bound_x0", 0);
  setNumber(L, "bound_y0", 0);
  // The upper bounds are inclusive: a width of 640 gives 639.
  setNumber(L, "bound_x1", ctx->width - 1);
  setNumber(L, "bound_y1", ctx->height - 1);
  // A name's place in the table is its number, so reordering the table changes which mode a script
  // asks merge for.
  for (size_t mode = 0; mode < sizeof kModeNames / sizeof kModeNames[0]; ++mode)
    setNumber(L, kModeNames[mode], double(mode));
}

}  // namespace mur::script
