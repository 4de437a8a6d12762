// The trusted runtime: the filter bindings built against LuaJIT into a small
// shared object of their own (libmurlib_luajit.so), for scripts the host
// vouches for. LuaJIT's compiled code runs no count hooks, so no instruction
// budget, time limit or memory cap can be kept there; that is why only the
// host can choose it, and the sandboxed interpreter stays the default.
//
// LuaJIT and the engine's Lua 5.1 define the same symbols, and LuaJIT calls
// its own API through its PLT: loaded into the engine's namespace it would
// bind to the other interpreter. So the object is loaded with dlmopen into a
// link-map namespace of its own, and reaches the engine only through the
// function pointers of FilterContext.
#pragma once

#include "script/lua_filter_context.h"

namespace mur::script {

// Trusted runs on (with the object at path, or beside the engine when null)
// or off. True when the object could be loaded (or for off).
bool setTrustedRuntime(bool on, const char *path) noexcept;
bool trustedRuntimeActive() noexcept;
// Runs one script in the trusted runtime; false with the error text.
bool runTrusted(const TrustedRun &run) noexcept;

}  // namespace mur::script
