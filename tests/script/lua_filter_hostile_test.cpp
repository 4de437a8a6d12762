// Filter scripts that try to run forever, exhaust memory or reach outside:
// each run ends with one error box and the layer as it was.
#include "script/lua_filter_fixture.h"

namespace mur::test {
namespace {

using namespace std::string_literals;

// Runs a table of scripts under low limits and checks after each one that the layer is unchanged
// and that a single box holds the expected text; two further tests cover a script that polls
// Escape and the time limit. The limits have to be set before run(), and caught.boxes is emptied
// between rounds so that a box belongs to one script.
TEST_F(LuaFilter, HostileScriptsEndCleanly) {
  MUR_SetLuaFilterLimits(20, 30, 32);
  const struct {
    const char *name;
    std::string code;
    const char *error;  // a part of the box's text
  } cases[] = {
      {"endless loop", "while true do end", "instruction budget exhausted"},
      {"endless loop caught by pcall", "while true do pcall(function() while true do end end) end",
       "instruction budget exhausted"},
      {"ignores escape", "while true do set_rgb(1, 1, 0, 0, 0) end", "instruction budget exhausted"},
      {"pattern bomb", "local s = string.rep('a', 5000) .. 'b'\nstring.find(s, string.rep('a*', 40) .. 'c')",
       "instruction budget exhausted"},
      {"gsub bomb", "local s = string.rep('x', 1e6)\nfor i = 1, 1e6 do s = s:gsub('x', 'xx') end", ""},
      {"os.execute", "os.execute('touch /tmp/murlib-hostile')", "attempt to call field 'execute'"},
      {"io.open", "io.open('/etc/passwd')", "attempt to index global 'io'"},
      {"require", "require('os')", "attempt to call global 'require'"},
      {"bytecode", "\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00"s, "precompiled"},
      {"bytecode after a hash line", "#!lua\n\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00"s, "precompiled"},
      {"huge allocation", "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1e4) .. i end", ""},
      {"huge string", "local s = string.rep('x', 2^40)", "too large"},
      {"deep recursion", "local function f(n) return 1 + f(n + 1) end f(1)", "stack overflow"},
      {"deep coroutines", "local function f() coroutine.wrap(f)() end f()", ""},
      {"string.dump", "string.dump(print)", "attempt to call field 'dump'"},
  };
  const auto before = layerCopy();
  for (const auto &c : cases) {
    caught.boxes.clear();
    // Escape is pending in each round though no script here calls is_escape(), so the row "ignores
    // escape" has to end through the budget and not through the key.
    MUR_SetEscapePressed();
    // A chunk must start with its bytecode signature (or hash line) to be one.
    const bool whole = c.code[0] == '\x1b' || c.code[0] == '#';
    // The added first line leaves a white pixel pending at (0, 0), so an unchanged layer shows
    // that the failed run dropped it. In front of bytecode it would push the signature to the
    // second line, so those rows run as they are.
    run(whole ? c.code : "set_rgb(0, 0, 1, 1, 1)\n" + c.code);
    EXPECT_EQ(layerCopy(), before) << c.name;
    ASSERT_EQ(caught.boxes.size(), 1u) << c.name;
    EXPECT_EQ(caught.boxes[0].rfind("Lua Script Error|", 0), 0u) << c.name;
    EXPECT_NE(caught.boxes[0].find(c.error), std::string::npos) << c.name << ": " << caught.boxes[0];
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/murlib-hostile"));
}

TEST_F(LuaFilter, AScriptThatPollsEscapeCanFinish) {
  MUR_SetEscapePressed();
  // The first is_escape() gives 1, so the loop ends with n still 0. The pending key does not stop
  // the run by itself, and the white pixel reaches the layer.
  run("local n = 0\nwhile is_escape() == 0 do n = n + 1 end\nset_rgb(0, 0, 1, 1, 1)\n");
  EXPECT_TRUE(caught.boxes.empty());
  EXPECT_EQ(pxv(1, 0, 0)[0], 255 << 8);
}

TEST_F(LuaFilter, TheTimeLimitEndsWorkTheBudgetCannotSee) {
  // A high first limit and a low second one let the time run out before the budget, the reverse of
  // the table test above.
  MUR_SetLuaFilterLimits(2000, 1, 256);
  // Comparing long equal strings costs one instruction each.
  run("set_rgb(0, 0, 1, 1, 1)\nlocal a = string.rep('x', 2^24) local b = string.rep('x', 2^24) .. ''\n"
      "local n = 0 while true do if a < b then n = n + 1 end end");
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_NE(caught.boxes[0].find("time limit exceeded"), std::string::npos) << caught.boxes[0];
}

}  // namespace
}  // namespace mur::test
