// The script sandbox: a Lua 5.1 state for files that users share (image
// scripts now, filter scripts later).
//
// What a chunk can reach: the base library without dofile, loadfile, load,
// loadstring, getfenv, setfenv, newproxy and print; collectgarbage only for
// "count" and "collect"; the string (without dump), table and math
// libraries. No io, os, debug or package (filter scripts may get os.clock,
// os.time and os.date, see Limits). Text chunks only: precompiled bytecode
// is refused.
//
// What a chunk can spend:
// - an instruction budget, counted by a count hook every kHookStep VM
//   instructions, plus the work the library does in C on the chunk's behalf
//   (pattern matching steps, string.rep, table.insert/remove/sort/concat,
//   and one step per kBytesPerStep bytes allocated, which covers every copy
//   of a long string). Once the budget is spent the state stays stopped:
//   pcall, xpcall and coroutine.resume pass the stop on instead of catching
//   it, and no further allocation is granted;
// - a memory cap, kept by the state's allocator (all through the engine's
//   allocation function);
// - a time limit, a backstop for the work the budget cannot see: Lua itself
//   compares and copies whole strings inside single instructions (s < t,
//   making a string that already exists), so one instruction can cost
//   milliseconds. Set it far above what the budget allows for ordinary
//   code, so that only such scripts meet it; it ends the run like a spent
//   budget.
// String patterns run in our own matcher (sandbox_patterns.cpp), with a
// depth limit and its steps charged to the budget; math.random is our own
// generator, seeded the same way in every state.
//
// Every entry into Lua goes through protect(), a lua_cpcall, so no error
// (a refused allocation included) reaches the panic handler. Lua raises
// errors with longjmp: code that runs inside protect() (bodies, and the C
// functions the chunk calls) keeps only trivially destructible objects.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace mur::script {

constexpr int kHookStep = 1000;
constexpr int64_t kBytesPerStep = 8;
constexpr size_t kErrorTextSize = 512;

struct Limits {
  int64_t instructions = 0;
  size_t memoryBytes = 0;
  double seconds = 0;  // 0: no time limit
  bool clockAndDate = false;  // an os table of clock, time and date only
};

// What the allocator, the hook and the guarded functions share; reached
// from the state through the allocator's user data.
struct Control {
  int64_t budget = 0;  // steps left; below 0 once spent
  size_t used = 0, cap = 0;
  bool stopped = false;  // the budget or the time ran out: nothing may catch it
  const char *stopReason = nullptr;
  int64_t deadline = 0;  // steady-clock nanoseconds; 0: none
  uint64_t random = 0;   // math.random's state
};

class Sandbox {
 public:
  using Body = void (*)(lua_State *L, void *context);

  Sandbox() = default;
  Sandbox(const Sandbox &) = delete;
  Sandbox &operator=(const Sandbox &) = delete;
  ~Sandbox() { close(); }

  // A fresh state with the sandbox's libraries; false (with the error text)
  // when it cannot be made. An open state is closed first.
  bool open(const Limits &limits) noexcept;
  void close() noexcept;
  bool isOpen() const noexcept { return L_ != nullptr; }

  // A new budget (and time limit from now) for the next run; a stopped
  // state stays stopped.
  void setBudget(int64_t instructions, double seconds = 0) noexcept;
  int64_t budgetLeft() const noexcept { return control_.budget; }
  size_t memoryUsed() const noexcept { return control_.used; }

  // Compiles a text chunk called name ("@path" names a file as Lua's own
  // loader does), its first line numbered firstLine,
  // and keeps it as the state's chunk. Refuses a precompiled chunk.
  bool load(const char *text, size_t size, const char *name, int firstLine = 1) noexcept;
  // Runs the kept chunk (no arguments, results dropped).
  bool runChunk() noexcept;

  // Runs body(L, context) in protected mode. False when it raised an error;
  // error() then holds the text.
  bool protect(Body body, void *context) noexcept;

  const char *error() const noexcept { return error_; }

 private:
  void setError(const char *text) noexcept;
  void takeError() noexcept;

  lua_State *L_ = nullptr;
  Control control_;
  char error_[kErrorTextSize] = {};
};

// The shared record of a state made by a Sandbox.
Control &controlOf(lua_State *L);
// Marks the state stopped and raises the stop as a Lua error.
[[noreturn]] void raiseStop(lua_State *L);
// Charges steps of work done in C to the running state's budget; raises the
// stop when it is spent. Only from inside a protected run.
void chargeSteps(lua_State *L, int64_t steps);
// A number argument as an integer (truncated toward zero, saturated); for
// the guarded functions, which must not convert out-of-range reals in C.
int64_t integerArgument(lua_State *L, int index);
int64_t optionalIntegerArgument(lua_State *L, int index, int64_t fallback);

// Replaces string.find, match, gmatch and gsub by the guarded matcher;
// the string table is on the stack top.
void installPatternFunctions(lua_State *L);

}  // namespace mur::script
