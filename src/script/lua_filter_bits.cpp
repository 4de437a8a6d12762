// Bit operations on 32-bit signed integers (Lua 5.1 has none of its own).
#include "script/lua_filter_bindings.h"
#include "script/lua_filter_numbers.h"

namespace mur::script {
namespace {

uint32_t argument(lua_State *L, int index) { return low32(lua_tonumber(L, index)); }

int pushSigned(lua_State *L, uint32_t bits) {
  lua_pushnumber(L, double(int32_t(bits)));
  return 1;
}

int bitNot(lua_State *L) { return pushSigned(L, ~argument(L, 1)); }
int bitAnd(lua_State *L) { return pushSigned(L, argument(L, 1) & argument(L, 2)); }
int bitOr(lua_State *L) { return pushSigned(L, argument(L, 1) | argument(L, 2)); }
int bitXor(lua_State *L) { return pushSigned(L, argument(L, 1) ^ argument(L, 2)); }

// Shift counts are taken modulo 32; the right shift keeps the sign.
int bitShiftRight(lua_State *L) {
  return pushSigned(L, uint32_t(int32_t(argument(L, 1)) >> (argument(L, 2) & 31)));
}
int bitShiftLeft(lua_State *L) { return pushSigned(L, argument(L, 1) << (argument(L, 2) & 31)); }

constexpr NamedFunction kFunctions[] = {
    {"bit_not", bitNot}, {"bit_and", bitAnd},          {"bit_or", bitOr},
    {"bit_xor", bitXor}, {"bit_shfr", bitShiftRight}, {"bit_shfl", bitShiftLeft},
};

}  // namespace

void registerBitFunctions(lua_State *L, FilterContext *ctx) {
  registerFunctions(L, ctx, kFunctions, sizeof kFunctions / sizeof kFunctions[0]);
}

}  // namespace mur::script
