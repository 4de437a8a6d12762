// The Lua side of a filter run: the functions and globals a filter script
// sees. Compiled against whichever interpreter includes it (lua.hpp); the
// functions reach the run only through the FilterContext in upvalue 1.
//
// Numbers from the script go through checked conversions: a coordinate that
// is NaN, infinite or beyond the image is outside; colour values are
// clamped (NaN gives 0); bit operations take the low 32 bits of the
// truncated value (NaN and infinities give 0).
//
// These run inside protected calls and may be left by a Lua error: plain
// data only.
#pragma once

#include <lua.hpp>

#include "script/lua_filter_context.h"

namespace mur::script {

struct NamedFunction {
  const char *name;
  lua_CFunction fn;
};

FilterContext &filterContext(lua_State *L);
// Each function of the list as a global closure over the context.
void registerFunctions(lua_State *L, FilterContext *ctx, const NamedFunction *list, size_t count);

void registerPixelFunctions(lua_State *L, FilterContext *ctx);
void registerHostFunctions(lua_State *L, FilterContext *ctx);
void registerBitFunctions(lua_State *L, FilterContext *ctx);
void registerPaintFunctions(lua_State *L, FilterContext *ctx);

// Every function above, the dialog's values and the other globals.
void installFilterEnvironment(lua_State *L, FilterContext *ctx, const FilterArguments &args);

// An argument as text for the message functions: strings as they are,
// numbers as the interpreter writes them, anything else empty. numberText
// holds a number's text.
const char *textArgument(lua_State *L, int index, char (&numberText)[32]);

}  // namespace mur::script
