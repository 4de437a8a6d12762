/*
 * Builds a restricted Lua 5.1 state and meters what a chunk spends in it. Budget, memory use,
 * deadline and random state live in one Control record, which Lua carries as its allocator's user
 * data, so the allocator, the count hook and the library wrappers reach it from a lua_State alone.
 * Sandbox::open makes the state, installs the libraries and then sets the hook; load compiles a
 * chunk into the registry and runChunk calls it, both through protect. Once stopped is set,
 * growing allocations, charges and wrapped pcalls fail until open starts afresh.
 */
#include "script/sandbox.h"

#include <lua.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "core/numeric.h"
#include "script/lua_number_text.h"

namespace mur::script {
namespace {

constexpr char kBudgetText[] = "instruction budget exhausted";
constexpr char kTimeText[] = "time limit exceeded";
constexpr uint64_t kRandomSeed = 0x6d75726c69620001ull;
// unpack's result count, well inside the stack slots a C function may use.
constexpr uint64_t kMaxUnpack = 4096;
char g_chunkKey;  // the registry key of the loaded chunk

// Growth is granted while it fits the cap and the budget; shrinking and
// freeing always succeed (Lua relies on that), shrinking in place.
void *sandboxAlloc(void *ud, void *block, size_t oldSize, size_t newSize) {
  Control &c = *static_cast<Control *>(ud);
  // A new block has nothing to copy or give back, so the old size passed with it is ignored.
  if (!block) oldSize = 0;
  if (newSize == 0) {
    releaseBytes(block);
    c.used -= oldSize;
    return nullptr;
  }
  // The block stays where it is and only the count drops: going from 100 to 40 bytes lowers used
  // by 60.
  if (block && newSize <= oldSize) {
    c.used -= oldSize - newSize;
    return block;
  }
  const size_t growth = newSize - oldSize;
  // used never passes cap, so the subtraction cannot wrap, as used + growth could for a huge
  // request.
  if (c.stopped || growth > c.cap - c.used) return nullptr;
  // Whole steps only: growing by 100 bytes costs 12, growing by 7 costs nothing.
  c.budget -= int64_t(growth / kBytesPerStep);
  if (c.budget < 0) {
    // An allocator must not raise errors, so it records the stop and returns null; Lua raises its
    // memory error, and passStopOn or the next charge carries the stop on.
    c.stopped = true;
    c.stopReason = kBudgetText;
    return nullptr;
  }
  // The old block is released only after the copy, because Lua goes on using it when growth is
  // refused.
  void *grown = allocateBytes(newSize);
  if (!grown) return nullptr;
  if (block) {
    std::memcpy(grown, block, oldSize);
    releaseBytes(block);
  }
  c.used += growth;
  return grown;
}

int64_t nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t deadlineAfter(double seconds) {
  // Written as a negated test so that NaN, like zero and negative values, means no deadline. From
  // a million seconds up the span is held at 1e15 ns, which keeps the conversion to int64_t in
  // range.
  if (!(seconds > 0)) return 0;
  return nowNanoseconds() + int64_t(seconds < 1e6 ? seconds * 1e9 : 1e15);
}

// Runs after each kHookStep VM instructions. A passed deadline only sets the flag here;
// chargeSteps then sees stopped and raises, and raiseStop keeps the time text because a reason is
// already recorded.
void countHook(lua_State *L, lua_Debug *) {
  Control &c = controlOf(L);
  if (c.deadline != 0 && !c.stopped && nowNanoseconds() > c.deadline) {
    c.stopped = true;
    c.stopReason = kTimeText;
  }
  chargeSteps(L, kHookStep);
}

// pcall, xpcall and coroutine.resume: the original (upvalue 1), after which
// a spent budget is raised again rather than returned as a caught error.
int passStopOn(lua_State *L) {
  // The original goes below the arguments, so the call takes them unchanged and its results are
  // all that is left on the stack to return.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  if (controlOf(L).stopped) raiseStop(L);
  return lua_gettop(L);
}

// Charges work proportional to the table's length, then runs the original.
int chargedByLength(lua_State *L) {
  // The type is checked first because lua_objlen also accepts strings and userdata. Upvalue 2 is
  // the tag given to wrapField. For 1000 elements, insert and remove cost 1001 steps; a sort costs
  // 1001 * int(log2(1002) + 1) = 10010.
  luaL_checktype(L, 1, LUA_TTABLE);
  const int64_t n = int64_t(lua_objlen(L, 1));
  int64_t steps = n + 1;
  if (lua_tointeger(L, lua_upvalueindex(2)) != 0)  // a sort: n log n comparisons
    steps = (n + 1) * int64_t(std::log2(double(n) + 2.0) + 1.0);
  chargeSteps(L, steps);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// table.concat's loop runs over the index range it is given.
int chargedConcat(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int64_t first = optionalIntegerArgument(L, 3, 1);
  const int64_t last = lua_isnoneornil(L, 4) ? int64_t(lua_objlen(L, 1)) : integerArgument(L, 4);
  if (last >= first) {
    const uint64_t span = uint64_t(last) - uint64_t(first);  // no overflow
    // A huge span is held at INT64_MAX / 2, so that neither the + 1 nor the subtraction from the
    // budget overflows. An empty range costs nothing.
    chargeSteps(L, span >= uint64_t(INT64_MAX / 2) ? INT64_MAX / 2 : int64_t(span) + 1);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// table.maxn walks every key.
int chargedMaxn(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_Number max = 0;
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    chargeSteps(L, 1);
    lua_pop(L, 1);
    // With the value popped, the key is on top and must stay there for lua_next. Testing its type
    // first leaves out string keys such as "10", which lua_tonumber would convert. Without a
    // positive number key the result is 0.
    if (lua_type(L, -1) == LUA_TNUMBER) {
      const lua_Number v = lua_tonumber(L, -1);
      if (v > max) max = v;
    }
  }
  lua_pushnumber(L, max);
  return 1;
}

int safeUnpack(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int64_t first = optionalIntegerArgument(L, 2, 1);
  const int64_t last = lua_isnoneornil(L, 3) ? int64_t(lua_objlen(L, 1)) : integerArgument(L, 3);
  if (first > last) return 0;
  const uint64_t span = uint64_t(last) - uint64_t(first);  // count - 1, no overflow
  // The span is tested before it is narrowed to int: 1 to 4096 has span 4095 and passes, 1 to 4097
  // is refused. lua_checkstack makes room for the results pushed below.
  if (span >= kMaxUnpack || !lua_checkstack(L, int(span + 1))) return luaL_error(L, "too many results to unpack");
  for (uint64_t k = 0; k <= span; ++k) {
    lua_pushnumber(L, lua_Number(first + int64_t(k)));
    lua_rawget(L, 1);
  }
  return int(span + 1);
}

// The result is sized and charged before any byte is made: a repeat beyond
// the memory cap fails at once, as does an empty string repeated forever.
int safeRep(lua_State *L) {
  size_t length = 0;
  const char *s = luaL_checklstring(L, 1, &length);
  const int64_t count = integerArgument(L, 2);
  if (count <= 0 || length == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  const Control &c = controlOf(L);
  // Dividing the free memory by the length avoids computing a product that could overflow.
  if (uint64_t(count) > (c.cap - c.used) / length) return luaL_error(L, "string.rep result too large");
  const size_t total = length * size_t(count);
  chargeSteps(L, int64_t(total / kBytesPerStep));
  // The scratch buffer is a userdata, so the collector reclaims it even if lua_pushlstring raises
  // an error; the allocator counts it against the cap as well.
  char *out = static_cast<char *>(lua_newuserdata(L, total));
  std::memcpy(out, s, length);
  // Each pass copies what is already written, doubling it: "ab" five times grows from 2 to 4 to 8
  // bytes, then takes the last 2.
  for (size_t done = length; done < total;) {
    const size_t piece = done < total - done ? done : total - done;
    std::memcpy(out + done, out, piece);
    done += piece;
  }
  lua_pushlstring(L, out, total);
  return 1;
}

int safeCollectGarbage(lua_State *L) {
  const char *option = luaL_optstring(L, 1, "collect");
  Control &c = controlOf(L);
  if (std::strcmp(option, "count") == 0) {
    lua_pushnumber(L, lua_Number(c.used) / 1024.0);
    return 1;
  }
  if (std::strcmp(option, "collect") == 0) {
    // A full collection walks the heap inside one C call, so its cost is charged beforehand: 8 MiB
    // in use costs 1048576 steps.
    chargeSteps(L, int64_t(c.used / kBytesPerStep));
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_pushinteger(L, 0);
    return 1;
  }
  return luaL_error(L, "collectgarbage option '%s' is not available", option);
}

// splitmix64: small, fast, and the same sequence on every machine.
uint64_t nextRandom(Control &c) {
  uint64_t z = (c.random += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// As Lua's own: random() in [0, 1), random(m) in 1..m, random(m, n) in m..n.
int deterministicRandom(lua_State *L) {
  // Dropping 11 bits leaves 53, as many as a double holds exactly, so r stays below 1. With r =
  // 0.5, random(10) gives floor(5) + 1 = 6 and random(3, 8) gives floor(3) + 3 = 6.
  const lua_Number r = lua_Number(nextRandom(controlOf(L)) >> 11) * 0x1.0p-53;
  switch (lua_gettop(L)) {
    case 0: lua_pushnumber(L, r); return 1;
    case 1: {
      const lua_Number upper = lua_Number(integerArgument(L, 1));
      luaL_argcheck(L, upper >= 1, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * upper) + 1);
      return 1;
    }
    case 2: {
      const lua_Number lower = lua_Number(integerArgument(L, 1)), upper = lua_Number(integerArgument(L, 2));
      luaL_argcheck(L, lower <= upper, 2, "interval is empty");
      lua_pushnumber(L, std::floor(r * (upper - lower + 1)) + lower);
      return 1;
    }
    default: return luaL_error(L, "wrong number of arguments");
  }
}

int deterministicSeed(lua_State *L) {
  // Seeding with 0 restores the state a new sandbox starts from.
  controlOf(L).random = kRandomSeed ^ uint64_t(integerArgument(L, 1));
  return 0;
}

void setField(lua_State *L, const char *name, lua_CFunction fn) {
  lua_pushcfunction(L, fn);
  lua_setfield(L, -2, name);
}

void removeField(lua_State *L, const char *name) {
  lua_pushnil(L);
  lua_setfield(L, -2, name);
}

// field = closure(fn, original field, tag), in the table on the stack top.
void wrapField(lua_State *L, const char *name, lua_CFunction fn, int tag = 0) {
  lua_getfield(L, -1, name);
  lua_pushinteger(L, tag);
  lua_pushcclosure(L, fn, 2);
  lua_setfield(L, -2, name);
}

// os.clock, os.time and os.date only, in a table of their own: the rest of
// os reaches the file system and the process.
void openClockAndDate(lua_State *L) {
  lua_pushcfunction(L, luaopen_os);
  lua_call(L, 0, 1);
  lua_newtable(L);
  for (const char *name : {"clock", "time", "date"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  // This replaces the full os table that luaopen_os has just stored under the same global name.
  lua_setfield(L, LUA_GLOBALSINDEX, "os");
  lua_pop(L, 1);
}

void openLibraries(lua_State *L, void *context) {
  if (*static_cast<const bool *>(context)) openClockAndDate(L);
  for (lua_CFunction open : {luaopen_base, luaopen_table, luaopen_string, luaopen_math}) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  for (const char *name : {"dofile", "loadfile", "load", "loadstring", "getfenv", "setfenv", "newproxy", "print",
                           "gcinfo", "require", "module"})
    removeField(L, name);
  // These calls catch errors, so they must be wrapped or a chunk could outlive its own stop.
  // coroutine.resume is wrapped below for the same reason; coroutine.wrap passes errors on by
  // itself.
  wrapField(L, "pcall", passStopOn);
  wrapField(L, "xpcall", passStopOn);
  setField(L, "unpack", safeUnpack);
  setField(L, "collectgarbage", safeCollectGarbage);

  lua_getfield(L, -1, "coroutine");
  wrapField(L, "resume", passStopOn);
  lua_pop(L, 1);

  // The table is edited in place because the metatable of strings indexes the same one, so
  // s:rep(3) also reaches the replacements.
  lua_getfield(L, -1, "string");
  removeField(L, "dump");
  setField(L, "rep", safeRep);
  installPatternFunctions(L);
  lua_pop(L, 1);

  lua_getfield(L, -1, "table");
  wrapField(L, "insert", chargedByLength);
  wrapField(L, "remove", chargedByLength);
  wrapField(L, "sort", chargedByLength, 1);
  wrapField(L, "concat", chargedConcat);
  setField(L, "maxn", chargedMaxn);
  lua_pop(L, 1);

  lua_getfield(L, -1, "math");
  setField(L, "random", deterministicRandom);
  setField(L, "randomseed", deterministicSeed);
  lua_pop(L, 2);
}

struct ProtectedCall {
  Sandbox::Body body;
  void *context;
};

int runProtected(lua_State *L) {
  const ProtectedCall *call = static_cast<const ProtectedCall *>(lua_touserdata(L, 1));
  // The request is read before the stack is cleared, so the body starts at index 1. It lies in
  // protect's frame, which outlives this call.
  lua_settop(L, 0);
  call->body(L, call->context);
  return 0;
}

// Feeds firstLine - 1 empty lines, then the text, so messages give the
// file's own line numbers.
struct ChunkReader {
  const char *text;
  size_t size;
  int blankLines;
};

const char *readChunk(lua_State *, void *data, size_t *size) {
  static const char kNewlines[] = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
  constexpr int kPiece = int(sizeof kNewlines) - 1;
  ChunkReader &r = *static_cast<ChunkReader *>(data);
  if (r.blankLines > 0) {
    const int n = r.blankLines < kPiece ? r.blankLines : kPiece;
    r.blankLines -= n;
    *size = size_t(n);
    return kNewlines;
  }
  *size = r.size;
  // The text is handed over once; with size now 0 the next call returns null, which tells lua_load
  // that the chunk has ended.
  r.size = 0;
  return *size ? r.text : nullptr;
}

struct LoadRequest {
  ChunkReader reader;
  const char *chunkName;
};

void loadBody(lua_State *L, void *context) {
  LoadRequest &request = *static_cast<LoadRequest *>(context);
  // A failed load leaves its message on top, and lua_error passes it on to protect. The registry
  // is not touched, so a chunk kept earlier remains.
  if (lua_load(L, readChunk, &request.reader, request.chunkName) != 0) lua_error(L);
  lua_pushlightuserdata(L, &g_chunkKey);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void runChunkBody(lua_State *L, void *) {
  lua_pushlightuserdata(L, &g_chunkKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isfunction(L, -1)) luaL_error(L, "no chunk loaded");
  lua_call(L, 0, 0);
}

}  // namespace

// The allocator's user data belongs to the global state, so a coroutine's lua_State leads to the
// same record as the main one.
Control &controlOf(lua_State *L) {
  void *ud = nullptr;
  lua_getallocf(L, &ud);
  return *static_cast<Control *>(ud);
}

void raiseStop(lua_State *L) {
  Control &c = controlOf(L);
  // The first reason is kept. Once stopped is set the allocator refuses growth, so building the
  // message may itself end in a memory error, which is why takeError reads stopReason first.
  if (!c.stopped) c.stopReason = kBudgetText;
  c.stopped = true;
  luaL_error(L, "%s", c.stopReason);
  __builtin_unreachable();
}

void chargeSteps(lua_State *L, int64_t steps) {
  Control &c = controlOf(L);
  c.budget -= steps;
  // A budget of exactly 0 is still good: with 10 left, a charge of 10 passes and one of 11 raises.
  if (c.budget < 0 || c.stopped) raiseStop(L);
}

int64_t integerArgument(lua_State *L, int index) { return truncToInt(luaL_checknumber(L, index)); }

int64_t optionalIntegerArgument(lua_State *L, int index, int64_t fallback) {
  return lua_isnoneornil(L, index) ? fallback : integerArgument(L, index);
}

bool Sandbox::open(const Limits &limits) noexcept {
  // The old state must go first: lua_close frees its blocks through control_, which the next line
  // resets.
  close();
  control_ = Control{};
  control_.budget = limits.instructions;
  control_.cap = limits.memoryBytes;
  control_.random = kRandomSeed;
  control_.deadline = deadlineAfter(limits.seconds);
  L_ = lua_newstate(sandboxAlloc, &control_);
  if (!L_) {
    setError("not enough memory");
    return false;
  }
  bool clockAndDate = limits.clockAndDate;
  if (!protect(openLibraries, &clockAndDate)) {
    // close leaves error_ alone, so the text from protect is still there for the caller.
    close();
    return false;
  }
  // Set last, so the instructions run while installing the libraries are not counted, though their
  // allocations are. Coroutines inherit the hook from the thread that creates them.
  lua_sethook(L_, countHook, LUA_MASKCOUNT, kHookStep);
  return true;
}

void Sandbox::close() noexcept {
  if (L_) lua_close(L_);
  L_ = nullptr;
}

void Sandbox::setBudget(int64_t instructions, double seconds) noexcept {
  control_.budget = instructions;
  control_.deadline = deadlineAfter(seconds);
}

bool Sandbox::load(const char *text, size_t size, const char *name, int firstLine) noexcept {
  // The first byte is enough, since precompiled chunks open with the signature's escape character;
  // an empty text is not read.
  if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
    setError("precompiled chunks are refused");
    return false;
  }
  char chunkName[256];
  // A name already marked as a file ('@', whose messages keep its end) or
  // as literal text ('=') is taken as it is.
  if (!name) name = "?";
  std::snprintf(chunkName, sizeof chunkName, "%s%s", name[0] == '@' || name[0] == '=' ? "" : "=", name);
  LoadRequest request{{text, size, firstLine > 1 ? firstLine - 1 : 0}, chunkName};
  return protect(loadBody, &request);
}

bool Sandbox::runChunk() noexcept { return protect(runChunkBody, nullptr); }

bool Sandbox::protect(Body body, void *context) noexcept {
  if (!L_) {
    setError("no script state");
    return false;
  }
  // The record can live on this stack frame because lua_cpcall returns before the frame ends,
  // whether the body finishes or raises.
  ProtectedCall call{body, context};
  if (lua_cpcall(L_, runProtected, &call) == 0) return true;
  takeError();
  return false;
}

void Sandbox::setError(const char *text) noexcept { std::snprintf(error_, sizeof error_, "%s", text); }

// The error object on the stack top, read without converting (a conversion
// could need memory) and popped.
void Sandbox::takeError() noexcept {
  if (control_.stopped)
    setError(control_.stopReason ? control_.stopReason : kBudgetText);
  else if (lua_type(L_, -1) == LUA_TSTRING)
    setError(lua_tostring(L_, -1));
  else if (lua_type(L_, -1) == LUA_TNUMBER)
    formatLuaNumber(lua_tonumber(L_, -1), error_, sizeof error_);
  else
    setError("error object is not a string");
  lua_pop(L_, 1);
}

}  // namespace mur::script
