// string.find, match, gmatch and gsub on our own matcher. Lua's matcher runs
// in C, where the count hook never fires: a pattern such as ("a*"):rep(20)
// .. "b" backtracks for ages, and a long run of "a?" recurses until the C
// stack is gone. This one has Lua 5.1's pattern language and results, and
// two limits: the recursion depth (kMaxDepth, "pattern too complex"), and
// a step charged to the state's budget for every match attempt, expansion,
// set element and compared byte, so matching time is bounded like any other
// work of the script. Patterns are counted by their length, so a zero byte
// inside one is a plain character.
//
// Everything here runs inside Lua calls and may be left by a Lua error
// (longjmp): plain structs only.
#include <lua.hpp>

#include <cstring>

#include "script/sandbox.h"

namespace mur::script {
namespace {

constexpr int kMaxCaptures = LUA_MAXCAPTURES;
constexpr int kMaxDepth = 200;
// Both are negative so that they cannot be mistaken for a length in Capture::len: the first marks
// a group still open, the second a "()" that captures only its position.
constexpr ptrdiff_t kUnfinished = -1, kPosition = -2;
constexpr char kEscape = '%';

// init points into the subject; len is a byte count or one of the two markers above.
struct Capture {
  const char *init;
  ptrdiff_t len;
};

// The pointers lead into Lua strings, so the caller must keep those strings on its stack or in
// upvalues while matching runs. level counts the captures begun so far, depth the nested match
// calls.
struct MatchState {
  const char *srcInit, *srcEnd, *patEnd;
  lua_State *L;
  Control *control;
  int level, depth;
  Capture capture[kMaxCaptures];
};

// Uses the cached control pointer, which spares a lookup through the allocator for each byte
// matched.
void step(MatchState *ms, int64_t steps = 1) {
  ms->control->budget -= steps;
  if (ms->control->budget < 0) raiseStop(ms->L);
}

MatchState startState(lua_State *L, const char *s, size_t ls, const char *p, size_t lp) {
  // The capture array is left unset, as entries at or above level are not read.
  MatchState ms;
  ms.srcInit = s;
  ms.srcEnd = s + ls;
  ms.patEnd = p + lp;
  ms.L = L;
  ms.control = &controlOf(L);
  ms.level = ms.depth = 0;
  return ms;
}

// Character classes of the C locale, whatever locale the host has set.
bool isLower(int c) { return c >= 'a' && c <= 'z'; }
bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isAlpha(int c) { return isLower(c) || isUpper(c); }
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isPunct(int c) { return c > 32 && c < 127 && !isAlpha(c) && !isDigit(c); }
bool isHex(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int toLower(int c) { return isUpper(c) ? c - 'A' + 'a' : c; }

// c is a byte value from 0 to 255. An upper-case letter inverts its class: for %D and '7', isDigit
// is true and the result false. The default case returns before the inversion, so %. matches just
// a point.
bool classMatches(int c, int cl) {
  bool res;
  switch (toLower(cl)) {
    case 'a': res = isAlpha(c); break;
    case 'c': res = c < 32 || c == 127; break;
    case 'd': res = isDigit(c); break;
    case 'l': res = isLower(c); break;
    case 'p': res = isPunct(c); break;
    case 's': res = isSpace(c); break;
    case 'u': res = isUpper(c); break;
    case 'w': res = isAlpha(c) || isDigit(c); break;
    case 'x': res = isHex(c); break;
    case 'z': res = c == 0; break;
    default: return cl == c;
  }
  return isUpper(cl) ? !res : res;
}

// p at '[', last at its ']'.
bool setMatches(MatchState *ms, int c, const char *p, const char *last) {
  // sig is the answer for a hit and its opposite the answer for a miss. For [^%d] and '7', sig is
  // false, %d hits, and the result is false.
  bool sig = true;
  if (p[1] == '^') {
    sig = false;
    ++p;
  }
  while (++p < last) {
    step(ms);
    if (*p == kEscape) {
      ++p;
      if (classMatches(c, static_cast<unsigned char>(*p))) return sig;
    } else if (p[1] == '-' && p + 2 < last) {
      p += 2;
      if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p)) return sig;
    } else if (static_cast<unsigned char>(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

bool singleMatches(MatchState *ms, const char *s, const char *p, const char *ep) {
  // The end of the subject matches no class, not even '.', and this is what stops the expansion
  // loops.
  if (s >= ms->srcEnd) return false;
  const int c = static_cast<unsigned char>(*s);
  switch (*p) {
    case '.': return true;
    case kEscape: return classMatches(c, static_cast<unsigned char>(p[1]));
    case '[': return setMatches(ms, c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
  }
}

// The end of the single-character class that starts at p.
const char *classEnd(MatchState *ms, const char *p) {
  const char c = *p++;
  if (c == kEscape) {
    if (p >= ms->patEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
    return p + 1;
  }
  if (c == '[') {
    if (p < ms->patEnd && *p == '^') ++p;
    do {  // the first character of a set may be ']'
      if (p >= ms->patEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
      // An escaped character is skipped with its '%', so "%]" does not close the set. At the
      // pattern's end the loop goes round once more, without reading there, to raise the error
      // above.
      if (*p++ == kEscape && p < ms->patEnd) ++p;
    } while (p >= ms->patEnd || *p != ']');
    return p + 1;
  }
  return p;
}

const char *match(MatchState *ms, const char *s, const char *p);

// p points at the two delimiters. On "(a(b)c)d" with "()", depth runs 1, 2, 1, 0 and the result
// points at 'd'.
const char *matchBalance(MatchState *ms, const char *s, const char *p) {
  if (p + 1 >= ms->patEnd) luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->srcEnd || *s != *p) return nullptr;
  const char open = p[0], close = p[1];
  int depth = 1;
  while (++s < ms->srcEnd) {
    step(ms);
    // The closing byte is tested first, so with two equal delimiters the next occurrence ends the
    // match.
    if (*s == close) {
      if (--depth == 0) return s + 1;
    } else if (*s == open) {
      ++depth;
    }
  }
  return nullptr;
}

// Takes as many repeats as it can, then gives them back one at a time until the rest of the
// pattern fits. For "a*ab" on "aaab" i reaches 3, "ab" fails there, and at i = 2 it matches.
const char *maxExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  ptrdiff_t i = 0;
  while (singleMatches(ms, s + i, p, ep)) {
    step(ms);
    ++i;
  }
  for (; i >= 0; --i) {
    const char *res = match(ms, s + i, ep + 1);
    if (res) return res;
  }
  return nullptr;
}

// Tries the rest of the pattern before each further repeat, so the shortest run wins: "a-b" on
// "aab" takes two. The step charged inside match pays for each round.
const char *minExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  for (;;) {
    const char *res = match(ms, s, ep + 1);
    if (res) return res;
    if (!singleMatches(ms, s, p, ep)) return nullptr;
    ++s;
  }
}

const char *startCapture(MatchState *ms, const char *s, const char *p, ptrdiff_t what) {
  const int level = ms->level;
  if (level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  // The level is raised before the rest is matched, so that a later ')' or %1 finds this capture.
  // On failure it is lowered again, since the caller may try another way.
  ms->level = level + 1;
  const char *res = match(ms, s, p);
  if (!res) ms->level--;
  return res;
}

const char *endCapture(MatchState *ms, const char *s, const char *p) {
  // Searches down for the innermost group still open, so in "((a)b)" the first ')' closes the
  // second capture. If the rest then fails, the group is opened again for backtracking.
  int l = ms->level - 1;
  while (l >= 0 && ms->capture[l].len != kUnfinished) --l;
  if (l < 0) luaL_error(ms->L, "invalid pattern capture");
  ms->capture[l].len = s - ms->capture[l].init;
  const char *res = match(ms, s, p);
  if (!res) ms->capture[l].len = kUnfinished;
  return res;
}

const char *matchCapture(MatchState *ms, const char *s, int digit) {
  const int l = digit - '1';
  // %1 is capture 0. %0, a capture not begun and one still open are errors, since they have no
  // text to compare.
  if (l < 0 || l >= ms->level || ms->capture[l].len == kUnfinished) luaL_error(ms->L, "invalid capture index");
  const size_t len = size_t(ms->capture[l].len);
  step(ms, int64_t(len / kBytesPerStep));
  if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// Returns the end of the match, or null. Items with a single outcome move s and p forward in the
// loop; captures and quantifiers go through match again, so a long plain pattern uses no extra
// depth.
const char *matchBody(MatchState *ms, const char *s, const char *p) {
  for (;;) {
    step(ms);
    if (p == ms->patEnd) return s;
    switch (*p) {
      case '(':
        if (p + 1 < ms->patEnd && p[1] == ')') return startCapture(ms, s, p + 2, kPosition);
        return startCapture(ms, s, p + 1, kUnfinished);
      case ')': return endCapture(ms, s, p + 1);
      case '$':
        // Only a '$' at the very end is an anchor; elsewhere it falls through to the literal case.
        if (p + 1 == ms->patEnd) return s == ms->srcEnd ? s : nullptr;
        break;
      case kEscape:
        if (p + 1 >= ms->patEnd) break;  // classEnd reports it
        if (p[1] == 'b') {
          s = matchBalance(ms, s, p + 2);
          if (!s) return nullptr;
          // Steps over "%b" and its two delimiters.
          p += 4;
          continue;
        }
        if (p[1] == 'f') {
          p += 2;
          if (p >= ms->patEnd || *p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
          const char *ep = classEnd(ms, p);
          // A frontier consumes nothing: the byte before s must be outside the set and the byte at
          // s inside. For "%f[%a]" on " cat" that holds at 'c'. Both edges of the subject count as
          // a zero byte, and a search starting further in still sees the real byte before it.
          const int previous = s == ms->srcInit ? 0 : static_cast<unsigned char>(s[-1]);
          const int current = s < ms->srcEnd ? static_cast<unsigned char>(*s) : 0;
          if (setMatches(ms, previous, p, ep - 1) || !setMatches(ms, current, p, ep - 1)) return nullptr;
          p = ep;
          continue;
        }
        if (isDigit(static_cast<unsigned char>(p[1]))) {
          s = matchCapture(ms, s, static_cast<unsigned char>(p[1]));
          if (!s) return nullptr;
          p += 2;
          continue;
        }
        break;
      default: break;
    }
    // A single-character class and its quantifier.
    const char *ep = classEnd(ms, p);
    const bool m = singleMatches(ms, s, p, ep);
    // The empty quantifier leads to the default case below, so the end of the pattern needs no
    // test of its own.
    const char quantifier = ep < ms->patEnd ? *ep : '\0';
    switch (quantifier) {
      case '?': {
        if (m) {
          const char *res = match(ms, s + 1, ep + 1);
          if (res) return res;
        }
        // When taking the character fails, the loop goes on without it and uses no further depth.
        p = ep + 1;
        continue;
      }
      case '*': return maxExpand(ms, s, p, ep);
      // The first repeat is required, so expansion starts one byte later and may then take none.
      case '+': return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
      case '-': return minExpand(ms, s, p, ep);
      default:
        if (!m) return nullptr;
        ++s;
        p = ep;
        continue;
    }
  }
}

const char *match(MatchState *ms, const char *s, const char *p) {
  // 200 nested calls are allowed and the next one raises. The error abandons the whole MatchState,
  // so depth need not be restored then.
  if (++ms->depth > kMaxDepth) luaL_error(ms->L, "pattern too complex");
  const char *res = matchBody(ms, s, p);
  ms->depth--;
  return res;
}

// Plain search, charged by the bytes it looks at.
const char *findPlain(MatchState *ms, const char *s, size_t ls, const char *p, size_t lp) {
  if (lp == 0) return s;
  // Without this test the subtraction below would wrap.
  if (lp > ls) return nullptr;
  // With ls 10 and lp 3 the starts are 0 to 7 and end is s + 8, so a hit leaves room for the whole
  // of p.
  const char *end = s + (ls - lp) + 1;  // last start + 1
  while (s < end) {
    const char *hit = static_cast<const char *>(std::memchr(s, *p, size_t(end - s)));
    step(ms, 1 + ((hit ? hit : end) - s) / kBytesPerStep);
    if (!hit) return nullptr;
    step(ms, int64_t(lp / kBytesPerStep));
    if (std::memcmp(hit + 1, p + 1, lp - 1) == 0) return hit;
    s = hit + 1;
  }
  return nullptr;
}

void pushCapture(MatchState *ms, int i, const char *s, const char *e) {
  if (i >= ms->level) {
    // Without captures, index 0 stands for the whole match, which is how %1 in a replacement and a
    // bare match get their text.
    if (i != 0) luaL_error(ms->L, "invalid capture index");
    lua_pushlstring(ms->L, s, size_t(e - s));  // the whole match
    return;
  }
  const ptrdiff_t l = ms->capture[i].len;
  if (l == kUnfinished) luaL_error(ms->L, "unfinished capture");
  if (l == kPosition)
    lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
  else
    lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

int pushCaptures(MatchState *ms, const char *s, const char *e) {
  // A null s asks for the explicit captures alone: find has already pushed its positions and must
  // not add the whole match.
  const int n = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, n, "too many captures");
  for (int i = 0; i < n; ++i) pushCapture(ms, i, s, e);
  return n;
}

bool hasSpecials(const char *p, size_t lp) {
  for (size_t i = 0; i < lp; ++i)
    if (p[i] != '\0' && std::strchr("^$*+?.([%-", p[i])) return true;
  return false;
}

// A start position as Lua gives it: negative counts from the end.
size_t startOffset(lua_State *L, int index, size_t length) {
  int64_t pos = optionalIntegerArgument(L, index, 1);
  // For length 5, -2 becomes 4 and gives offset 3, while 9 is held at 5. Zero and positions before
  // the start give offset 0.
  if (pos < 0) pos += int64_t(length) + 1;
  const int64_t init = pos > 0 ? pos - 1 : 0;
  return uint64_t(init) > length ? length : size_t(init);
}

int findOrMatch(lua_State *L, bool find) {
  size_t ls = 0, lp = 0;
  const char *s = luaL_checklstring(L, 1, &ls);
  const char *p = luaL_checklstring(L, 2, &lp);
  const size_t init = startOffset(L, 3, ls);
  MatchState ms = startState(L, s, ls, p, lp);
  if (find && (lua_toboolean(L, 4) || !hasSpecials(p, lp))) {
    const char *hit = findPlain(&ms, s + init, ls - init, p, lp);
    if (!hit) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushinteger(L, hit - s + 1);
    lua_pushinteger(L, lua_Integer(hit - s + lp));
    return 2;
  }
  const bool anchor = lp > 0 && *p == '^';
  const char *pattern = anchor ? p + 1 : p;
  const char *s1 = s + init;
  // The loop also tries the position at the very end, where an empty match can succeed; an
  // anchored pattern gets one attempt.
  do {
    ms.level = 0;
    ms.depth = 0;
    const char *res = match(&ms, s1, pattern);
    if (res) {
      if (!find) return pushCaptures(&ms, s1, res);
      // Lua counts from 1 and includes the end: "l+" in "hello" spans offsets 2 to 4 and gives 3
      // and 4.
      lua_pushinteger(L, s1 - s + 1);
      lua_pushinteger(L, res - s);
      return pushCaptures(&ms, nullptr, nullptr) + 2;
    }
  } while (s1++ < ms.srcEnd && !anchor);
  lua_pushnil(L);
  return 1;
}

int guardedFind(lua_State *L) { return findOrMatch(L, true); }
int guardedMatch(lua_State *L) { return findOrMatch(L, false); }

// The closure holds the subject, the pattern and the next offset, so each call resumes where the
// last one ended. A leading '^' is not stripped here and matches itself.
int gmatchStep(lua_State *L) {
  size_t ls = 0, lp = 0;
  const char *s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char *p = lua_tolstring(L, lua_upvalueindex(2), &lp);
  int64_t start = int64_t(lua_tointeger(L, lua_upvalueindex(3)));
  if (start < 0) start = 0;
  if (uint64_t(start) > ls + 1) return 0;
  MatchState ms = startState(L, s, ls, p, lp);
  for (const char *src = s + start; src <= ms.srcEnd; ++src) {
    ms.level = 0;
    ms.depth = 0;
    const char *e = match(&ms, src, p);
    if (e) {
      lua_Integer next = e - s;
      // Without this an empty match would be found at the same place forever. "x*" on "ab" matches
      // at 0, 1 and 2; the stored offset is then 3, past the end, and the iteration stops.
      if (e == src) ++next;  // an empty match moves on by one
      lua_pushinteger(L, next);
      lua_replace(L, lua_upvalueindex(3));
      return pushCaptures(&ms, src, e);
    }
  }
  return 0;
}

int guardedGmatch(lua_State *L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Extra arguments are dropped so that subject, pattern and offset become upvalues 1 to 3. The
  // checks above have turned numbers into strings in place.
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, gmatchStep, 3);
  return 1;
}

void addString(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  size_t l = 0;
  const char *news = lua_tolstring(ms->L, 3, &l);
  step(ms, int64_t(l / kBytesPerStep));
  for (size_t i = 0; i < l; ++i) {
    if (news[i] != kEscape) {
      luaL_addchar(b, news[i]);
      continue;
    }
    // A '%' at the very end of the replacement adds nothing.
    if (++i == l) break;
    if (!isDigit(static_cast<unsigned char>(news[i]))) {
      luaL_addchar(b, news[i]);
    } else if (news[i] == '0') {
      luaL_addlstring(b, s, size_t(e - s));
    } else {
      // With "(a)b" matched on "ab", the replacement "%1-%0" yields "a-ab".
      pushCapture(ms, news[i] - '1', s, e);
      luaL_addvalue(b);
    }
  }
}

// The string case writes to the buffer itself; the others leave one value on top, which
// luaL_addvalue pops. The buffer may keep pieces on the stack, so nothing else may remain above
// them.
void addValue(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  lua_State *L = ms->L;
  switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING: addString(ms, b, s, e); return;
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      const int n = pushCaptures(ms, s, e);
      lua_call(L, n, 1);
      break;
    }
    default:  // a table
      pushCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
  }
  if (!lua_toboolean(L, -1)) {  // nil or false keeps the original text
    lua_pop(L, 1);
    lua_pushlstring(L, s, size_t(e - s));
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(b);
}

int guardedGsub(lua_State *L) {
  size_t ls = 0, lp = 0;
  const char *src = luaL_checklstring(L, 1, &ls);
  const char *p = luaL_checklstring(L, 2, &lp);
  const int type = lua_type(L, 3);
  luaL_argcheck(L, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                "string/function/table expected");
  // One match at each position, the end included, is the most there can be, so the default sets no
  // real limit. A count of zero or less returns the subject unchanged.
  const int64_t maxCount = optionalIntegerArgument(L, 4, int64_t(ls) + 1);
  const bool anchor = lp > 0 && *p == '^';
  const char *pattern = anchor ? p + 1 : p;
  MatchState ms = startState(L, src, ls, p, lp);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  int64_t n = 0;
  while (n < maxCount) {
    ms.level = 0;
    ms.depth = 0;
    const char *e = match(&ms, src, pattern);
    if (e) {
      ++n;
      addValue(&ms, &b, src, e);
    }
    // After an empty match or none, one byte is copied so that the loop advances: "x*" replaced by
    // "-" in "abc" gives "-a-b-c-" and 4.
    if (e && e > src)
      src = e;
    else if (src < ms.srcEnd)
      luaL_addchar(&b, *src++);
    else
      break;
    if (anchor) break;
  }
  luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
  luaL_pushresult(&b);
  lua_pushinteger(L, lua_Integer(n));
  return 2;
}

}  // namespace

void installPatternFunctions(lua_State *L) {
  const struct {
    const char *name;
    lua_CFunction fn;
  } functions[] = {{"find", guardedFind},
                   {"match", guardedMatch},
                   {"gmatch", guardedGmatch},
                   {"gfind", guardedGmatch},
                   {"gsub", guardedGsub}};
  // gfind is another name for gmatch; it is replaced too, so that it cannot lead to the library's
  // own matcher.
  for (const auto &f : functions) {
    lua_pushcfunction(L, f.fn);
    lua_setfield(L, -2, f.name);
  }
}

}  // namespace mur::script
