// What the Lua functions of a filter run work on. Plain data and function
// pointers only: the same bindings are compiled into the engine (against the
// sandboxed interpreter) and into the trusted runtime (against LuaJIT, in a
// namespace of its own), which reaches the engine only through this record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur::script {

struct FilterContext;

// The engine's side of the functions that do more than touch pixels.
struct FilterHost {
  void (*flush)(FilterContext &ctx);
  bool (*merge)(FilterContext &ctx, int32_t mode, int32_t opacity);  // false: out of memory
  void (*messageBox)(const char *text, const char *caption);
  bool (*takeEscape)();
  void (*debugString)(const char *text);
  // The paint-script file: open (closing an open one first), whether it is
  // open, one token (its record line), close.
  void (*paintOpen)();
  bool (*paintIsOpen)();
  void (*paintToken)(const char *text, size_t length);
  void (*paintClose)();
  // The fraction done to the host; true when the host asks to stop.
  bool (*reportProgress)(double fraction);
};

struct FilterContext {
  uint8_t *source = nullptr;  // document-sized RGBA32, rows packed
  uint8_t *dest = nullptr;
  int32_t width = 0, height = 0;
  uint16_t *mask = nullptr;  // the mask plane, document-sized; may be absent
  bool singleBuffer = false;
  uint16_t colours[5][3] = {};  // the current colour, then banks 1 to 4
  const FilterHost *host = nullptr;
  // The host may stop a run until it first writes to the layer or the mask;
  // a stopped run writes nothing more.
  bool written = false, stopped = false;
};

// The dialog's values as the script sees them.
struct FilterArguments {
  int32_t sliders[6] = {};
  int32_t styles[2] = {};
  int32_t flags[6] = {};
};

// One run of the trusted runtime: the script's text (its first line already
// skipped when it began with '#'), and where the error text goes.
struct TrustedRun {
  FilterContext *context;
  const FilterArguments *arguments;
  const char *text;
  size_t size;
  const char *chunkName;  // "@path"
  int firstLine;
  char *error;
  size_t errorSize;
};

// The trusted runtime's one entry: true when the script ran to its end.
using TrustedEntry = bool (*)(const TrustedRun *run);
constexpr const char *kTrustedEntryName = "murlib_trusted_lua_run";

}  // namespace mur::script
