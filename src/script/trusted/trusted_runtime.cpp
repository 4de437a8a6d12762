// The trusted runtime's entry, built with the filter bindings against
// LuaJIT into libmurlib_luajit.so (never into the engine itself).
//
// The script gets the libraries of the sandbox (base without the loaders
// and the environment functions, string without dump, table, math, bit and
// the os clock, time and date) but none of its limits: LuaJIT's compiled code
// runs no hooks, so no budget, time limit or memory cap holds.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "script/lua_filter_bindings.h"

namespace {

using mur::script::TrustedRun;

void openLibraries(lua_State *L) {
  for (lua_CFunction open : {luaopen_base, luaopen_table, luaopen_string, luaopen_math, luaopen_bit, luaopen_jit}) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  lua_pushcfunction(L, luaopen_os);
  lua_call(L, 0, 1);
  lua_newtable(L);
  for (const char *name : {"clock", "time", "date"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  lua_setfield(L, LUA_GLOBALSINDEX, "os");
  lua_pop(L, 1);
  for (const char *name : {"dofile", "loadfile", "load", "loadstring", "getfenv", "setfenv", "newproxy", "print",
                           "gcinfo", "require", "module"}) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  lua_getfield(L, LUA_GLOBALSINDEX, "string");
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);
}

struct Call {
  const TrustedRun *run;
  int status;
};

int protectedRun(lua_State *L) {
  Call &call = *static_cast<Call *>(lua_touserdata(L, 1));
  const TrustedRun &run = *call.run;
  lua_settop(L, 0);
  openLibraries(L);
  mur::script::installFilterEnvironment(L, run.context, *run.arguments);
  // Blank lines first, so messages give the file's own line numbers.
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int k = 1; k < run.firstLine; ++k) luaL_addchar(&b, '\n');
  luaL_addlstring(&b, run.text, run.size);
  luaL_pushresult(&b);
  size_t size = 0;
  const char *text = lua_tolstring(L, -1, &size);
  if (luaL_loadbuffer(L, text, size, run.chunkName) != 0) lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

void copyError(lua_State *L, const TrustedRun &run) {
  const char *text = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? lua_tostring(L, -1)
                                                                                       : "error object is not a string";
  std::snprintf(run.error, run.errorSize, "%s", text);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool murlib_trusted_lua_run(const TrustedRun *run) {
  lua_State *L = luaL_newstate();
  if (!L) {
    std::snprintf(run->error, run->errorSize, "not enough memory");
    return false;
  }
  Call call{run, 0};
  const bool ok = lua_cpcall(L, protectedRun, &call) == 0;
  if (!ok) copyError(L, *run);
  lua_close(L);
  return ok;
}
