// Lua filter scripts, the host's dialogs for them, and their limits.
#include "exports/guard.h"
#include "murlib.h"
#include "platform/host_dialogs.h"
#include "script/lua_filter_runtime.h"
#include "script/lua_filter_trusted.h"

using namespace mur;

MUR_EXPORT void MUR_LuaFilterRun(const char *path, int32_t slider1, int32_t slider2, int32_t slider3, int32_t slider4,
                                 int32_t slider5, int32_t slider6, int32_t style1, int32_t style2, int32_t flag1,
                                 int32_t flag2, int32_t flag3, int32_t flag4, int32_t flag5, int32_t flag6) {
  // The inner braces fill the three groups by position: six sliders, two styles, six flags. Since
  // these are plain integers, a swapped pair would compile and reach the script in the wrong
  // place.
  const script::FilterArguments args{{slider1, slider2, slider3, slider4, slider5, slider6},
                                     {style1, style2},
                                     {flag1, flag2, flag3, flag4, flag5, flag6}};
  guardWithoutText([&] { script::runLuaFilter(path, args); });
}

MUR_EXPORT void MUR_SetMessageBoxCallback(MUR_MessageBoxCallback callback, void *user) {
  platform::setMessageBoxCallback(callback, user);
}

MUR_EXPORT void MUR_SetDebugOutputCallback(MUR_DebugOutputCallback callback, void *user) {
  platform::setDebugOutputCallback(callback, user);
}

MUR_EXPORT void MUR_SetEscapePressed(void) { platform::raiseEscape(); }

MUR_EXPORT void MUR_SetLuaFilterLimits(int32_t millionInstructions, int32_t seconds, int32_t memoryMB) {
  script::FilterLimits limits;
  // Zero and negative input both become 0. Widening before the multiplication matters: 5000 means
  // 5,000,000,000 instructions, which does not fit in 32 bits.
  limits.instructions = millionInstructions > 0 ? int64_t(millionInstructions) * 1'000'000 : 0;
  limits.seconds = seconds > 0 ? seconds : 0;
  // Shifting left by 20 turns megabytes into bytes, so 64 becomes 67,108,864. The cast comes first
  // because 2048 shifted as a 32-bit integer would already overflow.
  limits.memoryBytes = memoryMB > 0 ? size_t(memoryMB) << 20 : 0;
  script::setFilterLimits(limits);
}

MUR_EXPORT int32_t MUR_SetLuaFilterTrusted(int32_t trusted, const char *runtimePath) {
  script::setTrustedRuntime(trusted != 0, runtimePath);
  // The answer is the state after the request and not an echo of it, so a host asking for the
  // trusted runtime must check for 1.
  return script::trustedRuntimeActive() ? 1 : 0;
}
