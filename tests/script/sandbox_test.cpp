// The script sandbox: what a chunk can reach, what it can spend, the
// hostile chunks that must end in a clean failure, and the guarded pattern
// functions against Lua's own.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "script/sandbox.h"

namespace mur::script {
namespace {

// A budget of 5 million steps and 16 MiB (16777216 bytes), small enough for runaway chunks to end
// soon. Chunks take one path: open() with limits, load(), then runChunk(), where a failed step
// leaves its reason in error(). run() reports how a chunk ended, while inSandbox() also fetches
// the global `result` so that it can be compared with what plain Lua gives. The tests use a fresh
// sandbox for nearly every chunk, so that budget, memory and globals start anew.
constexpr Limits kSmall{5'000'000, size_t(16) << 20};

// The message is held as a string of its own because the sandbox it came from is gone when run()
// returns.
struct Outcome {
  bool ok;
  std::string error;
  size_t used;
};

Outcome run(const std::string &code, Limits limits = kSmall) {
  Sandbox box;
  if (!box.open(limits)) return {false, box.error(), 0};
  // The && stops at the first failing step, so error() still tells why that step failed and a
  // chunk that did not load is not run.
  const bool ok = box.load(code.data(), code.size(), "test") && box.runChunk();
  return {ok, box.error(), box.memoryUsed()};
}

// The global `result` as text, read without anything that could throw
// inside the protected call.
struct ResultText {
  // A fixed array needs no allocation while Lua might leave the function by an error. snprintf
  // cuts longer text to 1023 characters, whereas inPlainLua() does not, so a compared result has
  // to stay below that length.
  char text[1024];
};

// Has to go through protect(), because reading a global or turning a number into text can raise a
// Lua error, for instance when memory runs out.
void readResult(lua_State *L, void *context) {
  auto &out = *static_cast<ResultText *>(context);
  lua_getglobal(L, "result");
  // lua_isstring is true for numbers too, so `result` may be either; anything else gives the fixed
  // text.
  std::snprintf(out.text, sizeof out.text, "%s", lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no result)");
}

// Joins a pcall's status and its values into one comparable text. select('#') counts nils as well,
// so true, 1, nil, 4 becomes "true|1|nil|4", where the length of a table could stop at the gap.
// The chunk has to set `result` itself.
const char kDescribe[] =
    "local function describe(ok, ...)\n"
    "  local out = {tostring(ok)}\n"
    "  for i = 1, select('#', ...) do out[#out + 1] = tostring((select(i, ...))) end\n"
    "  return table.concat(out, '|')\n"
    "end\n";

std::string inSandbox(const std::string &code) {
  Sandbox box;
  EXPECT_TRUE(box.open(kSmall));
  const std::string chunk = std::string(kDescribe) + code;
  ResultText out{};
  // This text differs from the bare "failed" of inPlainLua(), so an expression that runs in
  // neither state cannot pass as a match.
  if (!box.load(chunk.data(), chunk.size(), "test") || !box.runChunk() || !box.protect(readResult, &out))
    return std::string("failed: ") + box.error();
  return out.text;
}

// The same chunk in a plain Lua state with Lua's own libraries.
std::string inPlainLua(const std::string &code) {
  lua_State *L = luaL_newstate();
  luaL_openlibs(L);
  const std::string chunk = std::string(kDescribe) + code;
  std::string result = "failed";
  // The "=" tells Lua to use the name as it stands. Messages then begin with "test:" and the line,
  // as they do in the sandbox, and error texts can be compared too.
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=test") == 0 && lua_pcall(L, 0, 0, 0) == 0) {
    lua_getglobal(L, "result");
    // Copied before lua_close(), which frees the Lua string.
    if (lua_isstring(L, -1)) result = lua_tostring(L, -1);
  }
  lua_close(L);
  return result;
}

TEST(Sandbox, OnlyTheSafeLibrariesAreThere) {
  // The checks run inside the sandbox, as the script sees it; a failed assert carries the name of
  // the entry that should be absent into the error shown below.
  const Outcome o = run(R"(
    for _, name in ipairs({"io", "os", "debug", "package", "dofile", "loadfile", "load", "loadstring",
                           "require", "module", "getfenv", "setfenv", "newproxy", "print", "gcinfo"}) do
      assert(_G[name] == nil, name)
    end
    assert(string.dump == nil, "string.dump")
    for _, f in ipairs({string.find, string.format, string.rep, table.insert, table.concat, table.sort,
                        math.floor, math.sqrt, math.random, pcall, xpcall, unpack, coroutine.create,
                        setmetatable, tostring, collectgarbage}) do
      assert(type(f) == "function")
    end
    rawset(_G, "mine", 1)
    assert(mine == 1)
    assert(collectgarbage("count") > 0)
  )");
  EXPECT_TRUE(o.ok) << o.error;
}

// Each ends in a clean failure; the host goes on and the state's memory
// stayed under its cap.
TEST(Sandbox, HostileChunksFailCleanly) {
  // A budget stop must pass through pcall, xpcall and coroutines, or a script could catch it and
  // go on looping. Pattern matching, plain searches, table shifts and sorts spend their time
  // inside one library call, so these must be charged there as well. The count for unpack({},
  // -2^31, 2^31) is 4294967297, which would shrink to 1 in 32 bits, so the range has to be tested
  // before it is narrowed. 1000 characters repeated a million times would need a billion bytes
  // against a cap of 16777216.
  const struct {
    const char *name, *code, *error;
  } cases[] = {
      {"endless loop", "while true do end", "instruction budget exhausted"},
      {"loop behind pcall", "while true do pcall(function() while true do end end) end",
       "instruction budget exhausted"},
      {"loop behind xpcall", "while true do xpcall(function() while true do end end, function() end) end",
       "instruction budget exhausted"},
      {"loop behind coroutines",
       "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
       "instruction budget exhausted"},
      {"deep a? pattern", "string.find(string.rep('a', 100000), string.rep('a?', 100000) .. string.rep('a', 100000))",
       "pattern too complex"},
      {"a? pattern in gsub", "string.gsub(string.rep('a', 5000), string.rep('a?', 5000) .. 'b', '')",
       "pattern too complex"},
      {"backtracking find", "string.find(string.rep('a', 5000), string.rep('a*', 20) .. 'b')",
       "instruction budget exhausted"},
      {"backtracking match", "string.match(string.rep('a', 5000), ('a-'):rep(20) .. 'b')",
       "instruction budget exhausted"},
      {"backtracking gmatch", "for _ in string.gmatch(string.rep('a', 5000), ('a*'):rep(20) .. 'b') do end",
       "instruction budget exhausted"},
      {"plain find loop", "local s = string.rep('a', 1000000) while true do s:find('aaab', 1, true) end",
       "instruction budget exhausted"},
      {"huge unpack", "unpack({}, 1, 1e8)", "too many results to unpack"},
      {"unpack of the whole range", "unpack({}, -2^31, 2^31)", "too many results to unpack"},
      {"unpack of huge reals", "unpack({}, -1e300, 1e300)", "too many results to unpack"},
      {"string.rep beyond the cap", "string.rep('x', 2^40)", "string.rep result too large"},
      {"string.rep of a long string", "string.rep(string.rep('x', 1000), 1e6)", "string.rep result too large"},
      {"doubling string", "local s = 'x' while true do s = s .. s end", "not enough memory"},
      {"growing table", "local t = {} for i = 1, 1e9 do t[i] = i end", ""},
      {"deep recursion", "local function f(n) return 1 + f(n + 1) end f(1)", ""},
      {"recursion through metamethods",
       "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) return t.x", ""},
      {"recursion through gsub", "local function f(s) return (s:gsub('.', f)) end f('abc')", ""},
      {"shifting a table", "local t = {} for i = 1, 100000 do t[i] = i end "
                           "while true do table.insert(t, 1, 0) table.remove(t, 1) end",
       "instruction budget exhausted"},
      {"sorting again and again", "local t = {} for i = 1, 100000 do t[i] = -i end while true do table.sort(t) end",
       "instruction budget exhausted"},
      {"syntax error", "x = = 1", "test:1:"},
      {"os.execute", "os.execute('touch /tmp/murlib-sandbox-escape')", "global 'os'"},
      {"io.open", "io.open('/etc/passwd')", "global 'io'"},
      {"loadstring", "loadstring('return 1')()", "global 'loadstring'"},
      {"load", "load(function() return nil end)", "global 'load'"},
      {"dofile", "dofile('/etc/passwd')", "global 'dofile'"},
      {"require", "require('os')", "global 'require'"},
      {"string.dump", "string.dump(function() end)", "field 'dump'"},
      {"stopping the collector", "collectgarbage('stop')", "not available"},
      {"error object", "error({})", "error object is not a string"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each chunk gets a sandbox of its own, so budget and memory spent by one row cannot decide
    // the next.
    const Outcome o = run(c.code);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    // Read after the failure, while the state still exists: a refused allocation must not have
    // been counted past the cap.
    EXPECT_LE(o.used, kSmall.memoryBytes);
  }
}

TEST(Sandbox, PrecompiledChunksAreRefused) {
  lua_State *plain = luaL_newstate();
  ASSERT_EQ(luaL_loadstring(plain, "width = 1"), 0);
  std::vector<char> bytecode;
  // lua_dump may hand over the bytecode in several pieces, so the writer appends each one;
  // returning 0 tells Lua to continue.
  lua_dump(
      plain,
      [](lua_State *, const void *p, size_t n, void *ud) {
        auto &out = *static_cast<std::vector<char> *>(ud);
        out.insert(out.end(), static_cast<const char *>(p), static_cast<const char *>(p) + n);
        return 0;
      },
      &bytecode);
  lua_close(plain);
  ASSERT_GT(bytecode.size(), 4u);
  // Confirms that real bytecode was made, so that the refusals below cannot come from some other
  // defect in the input.
  ASSERT_EQ(std::memcmp(bytecode.data(), LUA_SIGNATURE, 4), 0);

  Sandbox box;
  ASSERT_TRUE(box.open(kSmall));
  EXPECT_FALSE(box.load(bytecode.data(), bytecode.size(), "compiled"));
  EXPECT_STREQ(box.error(), "precompiled chunks are refused");
  // From a later line the stream starts with newlines: refused all the same.
  EXPECT_FALSE(box.load(bytecode.data(), bytecode.size(), "compiled", 2));
}

TEST(Sandbox, MessagesCarryTheFileLineNumbers) {
  Sandbox box;
  ASSERT_TRUE(box.open(kSmall));
  const char code[] = "local a = 1\nerror('here')\n";
  // The last argument is the file line on which the chunk begins: the error on the chunk's second
  // line is reported as 2 + 2 - 1 = 3. sizeof counts the closing zero byte, hence the minus one.
  ASSERT_TRUE(box.load(code, sizeof code - 1, "shape.mis", 2));
  EXPECT_FALSE(box.runChunk());
  EXPECT_STREQ(box.error(), "shape.mis:3: here");
}

TEST(Sandbox, TheBudgetCountsInstructionsAndAllocations) {
  Sandbox box;
  ASSERT_TRUE(box.open({1'000'000, size_t(16) << 20}));
  const char loop[] = "for i = 1, 100000 do end";
  ASSERT_TRUE(box.load(loop, sizeof loop - 1, "loop"));
  // Taken after load(), so the difference measures the run alone.
  const int64_t before = box.budgetLeft();
  ASSERT_TRUE(box.runChunk());
  EXPECT_LT(box.budgetLeft(), before - 100000);  // a few instructions a turn
  // Replaces what is left of the budget, so that the second measurement starts from a known
  // number.
  box.setBudget(10'000'000);
  const char big[] = "local s = string.rep('x', 4000000)";
  ASSERT_TRUE(box.load(big, sizeof big - 1, "big"));
  EXPECT_TRUE(box.runChunk());
  // 4 MB made and copied: charged as data, far more than the few instructions.
  EXPECT_LT(box.budgetLeft(), 10'000'000 - 2 * 4000000 / kBytesPerStep);
}

TEST(Sandbox, MemoryErrorsCanBeCaughtButNotTheStop) {
  // Once the pcall returns, the doubled string is garbage and can be freed, so the table made
  // afterwards fits under the cap again.
  const Outcome caught = run("local ok = pcall(function() local s = 'x' while true do s = s .. s end end)\n"
                             "assert(not ok) local t = {} t[1] = 1");
  EXPECT_TRUE(caught.ok) << caught.error;
  // The pcall here must not return to the script: if it did, x = 1 would run and the chunk would
  // succeed.
  const Outcome stopped = run("local ok = pcall(function() while true do end end) x = 1");
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(stopped.error, "instruction budget exhausted");
}

// Lua compares and re-makes existing strings inside one instruction; the
// time limit ends what the budget cannot see, and nothing catches it.
TEST(Sandbox, TheTimeLimitEndsWorkInsideInstructions) {
  // The budget is too large to run out, which leaves the 0.2 limit to end the loop. `keep` holds
  // the joined string, so s .. 'y' finds an existing one and needs no new memory. The pcall inside
  // an endless loop shows that the time stop cannot be caught either.
  const Outcome o = run("local s = string.rep('x', 4000000) local keep = s .. 'y'\n"
                        "while true do pcall(function() while true do local b = s .. 'y' local c = s < s end end) end",
                        {INT64_MAX / 2, size_t(64) << 20, 0.2});
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, "time limit exceeded");
}

TEST(Sandbox, RandomNumbersAreTheSameInEveryState) {
  // Three draws through three forms of the call, joined into one text, so that a difference in any
  // of them shows.
  const std::string draw = "result = describe(true, math.random(), math.random(1, 6), math.random(100))";
  const std::string first = inSandbox(draw);
  EXPECT_EQ(inSandbox(draw), first);
  const std::string seeded = inSandbox("math.randomseed(7) " + draw);
  // A seed must have an effect, and the next line shows that the same seed repeats the same draws
  // in another state.
  EXPECT_NE(seeded, first);
  EXPECT_EQ(inSandbox("math.randomseed(7) " + draw), seeded);
  // Values stay in their ranges.
  EXPECT_EQ(inSandbox("for i = 1, 10000 do local r = math.random(3, 5) assert(r >= 3 and r <= 5 and r % 1 == 0) "
                      "local u = math.random() assert(u >= 0 and u < 1) end result = 'ok'"),
            "ok");
}

// The guarded find, match, gmatch and gsub give what Lua's own give.
TEST(Sandbox, PatternFunctionsMatchLuasOwn) {
  // Values and error messages both count. The later rows hold malformed patterns, bad replacements
  // and wrong math.random arguments, which must fail with the very words Lua uses. gsub returns
  // its count as a second value, so that is compared as well.
  const char *expressions[] = {
      "string.find('hello world', 'o w')",
      "string.find('hello', 'l+')",
      "string.find('a.b', '.', 1, true)",
      "string.find('abcabc', 'b', -3)",
      "string.find('abc', 'c', 10)",
      "string.find('abc', '', 10)",
      "string.find('abc', '^b')",
      "string.find('THE (quick) fox', '%((%a+)%)')",
      "string.match('key = value', '(%w+)%s*=%s*(%w+)')",
      "string.match('  trim me  ', '^%s*(.-)%s*$')",
      "string.match('x(a(b)c)y', '%b()')",
      "string.match('hello', '()ll()')",
      "string.match('say \"hi\" ok', '([\"\\'])(.-)%1')",
      "string.match('2024-01-31', '(%d+)-(%d+)-(%d+)')",
      "string.match('abc', '[^%a]')",
      "string.match('a]b', '[]]')",
      "string.match('x-y', '[a%-z]+')",
      "string.match('Hello', '%u%l+$')",
      "string.match('tab\\there', '%s')",
      "string.match('0x1F', '0x(%x+)')",
      "string.match('a,b;c', '%p')",
      "string.match('\\0a', '%z')",
      "string.match('abc', '.-b')",
      "string.match('aaa', 'a-$')",
      "string.match('abc', 'a?b?c?d?')",
      "string.gsub('hello world', 'o', '0')",
      "string.gsub('abc', '%w', '%0%0')",
      "string.gsub('hello world', '(%w+)', '<%1>')",
      "string.gsub('abc', '', '-')",
      "string.gsub('aaa', 'a', 'b', 2)",
      "string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})",
      "string.gsub('one two', '%w+', function(w) if w == 'two' then return 'TWO' end end)",
      "string.gsub('THE (quick) fox', '%f[%a]%a+', 'W')",
      "string.gsub('abc', '^a', 'x')",
      "string.gsub('100%', '%%', ' percent')",
      "string.gsub('abc', 'b', '%%')",
      "string.gsub('abc', '(b)', 5)",
      "(function() local out = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
      "out[#out + 1] = k .. v end return table.concat(out, ',') end)()",
      "(function() local n = 0 for w in string.gmatch('one two  three', '%a*') do n = n + 1 end return n end)()",
      "string.find('a', '%')",
      "string.find('a', '[a')",
      "string.gsub('a', '(a', '')",
      "string.match('a', '%1')",
      "string.match('a', '(a')",
      "string.match('a)', 'a)')",
      "string.find('a', '%f')",
      "string.find('a', '%b')",
      "string.gsub('abc', 'b', '%2')",
      "string.gsub('abc', 'b', true)",
      "string.gsub('abc', 'b', function() return {} end)",
      "string.rep('ab', 3)",
      "string.rep('ab', 0)",
      "string.rep('', 5)",
      "unpack({1, 2, 3})",
      "unpack({1, 2, 3}, 2)",
      "unpack({1, 2, 3}, 3, 2)",
      "unpack({1, 2, nil, 4}, 1, 4)",
      "math.random(0)",
      "math.random(2, 1)",
      "math.random(1, 2, 3)",
  };
  for (const char *e : expressions) {
    SCOPED_TRACE(e);
    // pcall turns a raised error into a value that describe() can print. Both states get the same
    // chunk, so line numbers inside the messages agree.
    const std::string code = std::string("result = describe(pcall(function() return ") + e + " end))";
    EXPECT_EQ(inSandbox(code), inPlainLua(code));
  }
}

// A refused allocation anywhere, from the state's creation on, is a clean
// failure: nothing reaches the panic handler.
TEST(Sandbox, ARefusedAllocationAnywhereIsACleanFailure) {
  const char code[] = "local t = {} for i = 1, 200 do t[i] = tostring(i) .. 'x' end";
  int failures = 0;
  for (long n = 1; n <= 400; ++n) {
    // Set before the sandbox exists, so that low values of n hit the creation of the state and
    // higher ones the loading and running of the chunk.
    alloc_seam::failAllocation(n);
    Sandbox box;
    // The chunk makes 200 strings and a growing table to keep allocating while it runs. Getting
    // past this line is the real check for each n, since Lua's panic handler would end the
    // process.
    const bool ok = box.open(kSmall) && box.load(code, sizeof code - 1, "t") && box.runChunk();
    failures += !ok;
    // Switched off before the next round, so that nothing outside the three steps above meets the
    // refusal.
    alloc_seam::failAllocation(0);
  }
  // Not each n has to fail, because the chunk may need fewer than n allocations; but if none did,
  // the refusals were not reaching the sandbox at all.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace mur::script
