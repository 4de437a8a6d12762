// A per-pixel filter script over a 1024 x 1024 layer (read as HSL, shift the
// hue, write), in the sandbox and in the trusted LuaJIT runtime, against the
// same loop in C++ over the work buffers. Each iteration is a whole run,
// from the state's creation to the write into the layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "imaging/work_commit.h"
#include "imaging/colour_models.h"
#include "imaging/work_buffers.h"
#include "murlib.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kSide = 1024;

// The modulo wraps the turned hue: 350 + 30 = 380 becomes 20. BM_Lua_HSLShift_Cpp does the same
// shift by hand.
const char kScript[] =
    "for y = 0, height - 1 do\n"
    "  for x = 0, width - 1 do\n"
    "    local h, s, l = get_hsl(x, y)\n"
    "    set_hsl(x, y, (h + 30) % 360, s, l)\n"
    "  end\n"
    "end\n";

// The same with the conversion written in Lua: what the JIT can compile.
const char kLuaScript[] =
    "local max, min = math.max, math.min\n"
    "local function hue(p, q, t)\n"
    "  if t < 0 then t = t + 1 elseif t > 1 then t = t - 1 end\n"
    "  if t < 1/6 then return p + (q - p) * 6 * t elseif t < 0.5 then return q\n"
    "  elseif t < 2/3 then return p + (q - p) * (2/3 - t) * 6 end\n"
    "  return p\n"
    "end\n"
    "for y = 0, height - 1 do\n"
    "  for x = 0, width - 1 do\n"
    "    local r, g, b = get_rgb(x, y)\n"
    "    local hi, lo = max(r, g, b), min(r, g, b)\n"
    "    local l, h, s = (hi + lo) / 2, 0, 0\n"
    "    if hi ~= lo then\n"
    "      local d = hi - lo\n"
    "      s = l > 0.5 and d / (2 - hi - lo) or d / (hi + lo)\n"
    "      if hi == r then h = (g - b) / d % 6 elseif hi == g then h = (b - r) / d + 2 else h = (r - g) / d + 4 end\n"
    "      h = h / 6\n"
    "    end\n"
    "    h = (h + 1/12) % 1\n"
    "    local q = l < 0.5 and l * (1 + s) or l + s - l * s\n"
    "    local p = 2 * l - q\n"
    "    set_rgb(x, y, hue(p, q, h + 1/3), hue(p, q, h), hue(p, q, h - 1/3))\n"
    "  end\n"
    "end\n";

// Opening with wb truncates, so a repeated run replaces the earlier file. Two benchmarks can share
// a name only because they write the same text under it.
std::string writeScript(const char *name, const char *text) {
  const std::string p = std::string("/tmp/murlib-bench-") + name + ".lua";
  if (std::FILE *f = std::fopen(p.c_str(), "wb")) {
    std::fputs(text, f);
    std::fclose(f);
  }
  return p;
}

// Leaves a 1024 x 1024 document with the picture in layer 1, the selected layer, and both 32-bit
// work buffers allocated, which the C++ loop uses directly. The caller ends with MUR_DeleteImage.
void setUpDocument() {
  MUR_CreateImage(nullptr, kSide, kSide, 32, 0);
  MUR_CreateLayer(1, kSide, kSide);
  MUR_SetLayer(1);
  const std::vector<uint8_t> picture = makePicture(kSide, kSide, 5, false);
  MUR_LoadRGBA32(picture.data(), kSide * 4, 0);
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
}

void runScript(benchmark::State &state, bool trusted, const char *name, const char *text) {
  setUpDocument();
  // The && keeps sandbox runs from asking for the trusted runtime. Any answer but 1 marks the
  // benchmark as skipped, so no sandbox time is reported under a LuaJIT name.
  if (trusted && MUR_SetLuaFilterTrusted(1, MURLIB_TRUSTED_RUNTIME) != 1) {
    state.SkipWithError("no trusted runtime");
    return;
  }
  const std::string path = writeScript(name, text);
  for (auto _ : state) MUR_LuaFilterRun(path.c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The switch outlasts a single run and the benchmarks share one process: without the reset, a
  // sandbox benchmark that follows a LuaJIT one would start trusted.
  MUR_SetLuaFilterTrusted(0, nullptr);
  // One item is one pixel, 1048576 a run, so the rate reads as pixels a second.
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  MUR_DeleteImage();
}

void BM_Lua_HSLShift_Sandbox(benchmark::State &state) { runScript(state, false, "hsl", kScript); }
void BM_Lua_HSLShift_LuaJIT(benchmark::State &state) { runScript(state, true, "hsl", kScript); }
void BM_Lua_HSLInLua_Sandbox(benchmark::State &state) { runScript(state, false, "hsl-lua", kLuaScript); }
void BM_Lua_HSLInLua_LuaJIT(benchmark::State &state) { runScript(state, true, "hsl-lua", kLuaScript); }

void BM_Lua_HSLShift_Cpp(benchmark::State &state) {
  setUpDocument();
  for (auto _ : state) {
    const uint8_t *src = mur::workBuffer(mur::WorkBuffer::Source32);
    uint8_t *dst = mur::workBuffer(mur::WorkBuffer::Dest32);
    for (size_t i = 0; i < size_t(kSide) * kSide; ++i) {
      const uint8_t *p = src + i * 4;
      uint8_t *q = dst + i * 4;
      // HSLToRGB below writes only three channels, so alpha is carried over here.
      q[3] = p[3];
      double h, s, l;
      mur::RGBToHSL(p[0], p[1], p[2], &h, &s, &l);
      double shifted = h + 30;
      // One subtraction is enough for hues up to 360: 350 + 30 = 380 becomes 20, and 360 + 30
      // becomes 30.
      shifted -= shifted >= 360 ? 360 : 0;
      // Values between 359 and 360 are pinned to 359: a hue of 329.5 becomes 359.5 and then 359.
      mur::HSLToRGB(shifted > 359 ? 359 : shifted, s, l, &q[0], &q[1], &q[2]);
    }
    // The write into the layer is timed too, since a script run includes its own.
    mur::commitRGBA32ToCurrentLayer(dst);
    benchmark::DoNotOptimize(dst);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  MUR_DeleteImage();
}

BENCHMARK(BM_Lua_HSLShift_Cpp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_HSLShift_Sandbox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_HSLShift_LuaJIT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_HSLInLua_Sandbox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_HSLInLua_LuaJIT)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
