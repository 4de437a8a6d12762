/*
 * Loads and renders Lua image scripts. Both entry points start a new sandbox through startChunk,
 * which installs the draw table, loads the chunk and runs it; readHeader then takes the size and
 * the painter from the globals. loadScript keeps the chunk text and the size, and renderScript
 * runs that text again and lets renderBody fill the caller's buffer. The draw functions reach the
 * picture through a Canvas pointer bound to their closures, so setting or clearing canvas.bgra
 * switches drawing on and off. When a protected step fails, the sandbox's error text goes to the
 * caller through copyError.
 */
#include "outside/script_render.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/numeric.h"
#include "outside/image_script.h"
#include "script/sandbox.h"

// The functions below run inside the sandbox's protected calls and may be
// left by a Lua error: plain data only.
namespace mur::isl {
namespace {

using script::chargeSteps;
using script::integerArgument;

// Positions and sizes are held to 2^40 either way, so x + w in fillRect stays within 2^41 and
// cannot overflow int64_t.
constexpr int64_t kCoordinateLimit = int64_t(1) << 40;

// Where draw writes: the render's output while paint() runs, else nothing.
struct Canvas {
  uint8_t *bgra = nullptr;
  int64_t width = 0, height = 0;
};

Canvas *canvasOf(lua_State *L) {
  // Upvalue 1 is the light userdata bound by installDraw. luaL_error does not return, so callers
  // get a canvas with pixels to write.
  Canvas *canvas = static_cast<Canvas *>(lua_touserdata(L, lua_upvalueindex(1)));
  if (!canvas->bgra) luaL_error(L, "draw works only inside paint()");
  return canvas;
}

uint8_t channelValue(lua_Number v) {
  const int64_t i = truncToInt(v);
  return uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
}

// Huge values are limited rather than refused: they lie far outside the canvas, and fillRect clips
// them.
int64_t coordinate(lua_State *L, int index) {
  const int64_t v = integerArgument(L, index);
  return v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v;
}

struct Colour {
  uint8_t bgra[4];
};

// red, green, blue[, alpha] from the arguments at index, stored BGRA.
Colour colourArguments(lua_State *L, int index) {
  Colour c;
  c.bgra[2] = channelValue(luaL_checknumber(L, index));
  c.bgra[1] = channelValue(luaL_checknumber(L, index + 1));
  c.bgra[0] = channelValue(luaL_checknumber(L, index + 2));
  // Both a missing and a nil alpha mean opaque.
  c.bgra[3] = lua_isnoneornil(L, index + 3) ? 255 : channelValue(luaL_checknumber(L, index + 3));
  return c;
}

void fillSpan(Canvas *canvas, int64_t y, int64_t x0, int64_t x1, const Colour &c) {
  // x0 and x1 must already be clipped, as nothing is checked here; x1 is exclusive.
  uint8_t *p = canvas->bgra + (y * canvas->width + x0) * 4;
  for (int64_t x = x0; x < x1; ++x, p += 4) std::memcpy(p, c.bgra, 4);
}

void fillRect(lua_State *L, Canvas *canvas, int64_t x, int64_t y, int64_t w, int64_t h, const Colour &c) {
  // Clips to half-open ranges. With x = -5 and w = 10 the columns are 0 to 4. A zero or negative w
  // puts x1 at or below x0, so the test below returns without drawing.
  const int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  const int64_t x1 = x + w > canvas->width ? canvas->width : x + w;
  const int64_t y1 = y + h > canvas->height ? canvas->height : y + h;
  if (x0 >= x1 || y0 >= y1) return;
  // The clipped area is charged, before the first write, so parts outside the canvas cost nothing.
  chargeSteps(L, (x1 - x0) * (y1 - y0));
  for (int64_t row = y0; row < y1; ++row) fillSpan(canvas, row, x0, x1, c);
}

int drawFill(lua_State *L) {
  Canvas *canvas = canvasOf(L);
  fillRect(L, canvas, 0, 0, canvas->width, canvas->height, colourArguments(L, 1));
  return 0;
}

int drawRect(lua_State *L) {
  Canvas *canvas = canvasOf(L);
  fillRect(L, canvas, coordinate(L, 1), coordinate(L, 2), coordinate(L, 3), coordinate(L, 4),
           colourArguments(L, 5));
  return 0;
}

int drawPoint(lua_State *L) {
  Canvas *canvas = canvasOf(L);
  fillRect(L, canvas, coordinate(L, 1), coordinate(L, 2), 1, 1, colourArguments(L, 3));
  return 0;
}

int64_t clampedFloor(double v, int64_t low, int64_t high) {
  // The limits are compared as doubles before the cast, because converting an out-of-range double
  // to int64_t is undefined. NaN would pass both tests, so callers must rule it out first.
  const double f = std::floor(v);
  return f < double(low) ? low : f > double(high) ? high : int64_t(f);
}

int drawDisc(lua_State *L) {
  Canvas *canvas = canvasOf(L);
  const double cx = luaL_checknumber(L, 1), cy = luaL_checknumber(L, 2), radius = luaL_checknumber(L, 3);
  const Colour c = colourArguments(L, 4);
  // Written as !(radius >= 0) so that NaN is refused along with negative radii. Nothing is drawn
  // in these cases and no error is raised.
  if (!(radius >= 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return 0;
  // The disc's bounding box, with exclusive ends. For cy = 50 and radius = 10 the rows are 40 to
  // 60; row 60 has its centre at 60.5 and is dropped by the distance test below.
  const int64_t y0 = clampedFloor(cy - radius, 0, canvas->height), y1 = clampedFloor(cy + radius + 1, 0, canvas->height);
  const int64_t x0 = clampedFloor(cx - radius, 0, canvas->width), x1 = clampedFloor(cx + radius + 1, 0, canvas->width);
  if (x0 >= x1 || y0 >= y1) return 0;
  // Charges the whole box, since the corners are tested even though they are not drawn: a box of
  // 21 x 21 costs 441 steps.
  chargeSteps(L, (x1 - x0) * (y1 - y0));
  const double r2 = radius * radius;
  for (int64_t y = y0; y < y1; ++y) {
    const double dy = double(y) + 0.5 - cy;
    uint8_t *p = canvas->bgra + (y * canvas->width + x0) * 4;
    for (int64_t x = x0; x < x1; ++x, p += 4) {
      const double dx = double(x) + 0.5 - cx;
      if (dx * dx + dy * dy <= r2) std::memcpy(p, c.bgra, 4);
    }
  }
  return 0;
}

void installDraw(lua_State *L, void *context) {
  const struct {
    const char *name;
    lua_CFunction fn;
  } functions[] = {{"fill", drawFill}, {"rect", drawRect}, {"disc", drawDisc}, {"point", drawPoint}};
  lua_newtable(L);
  for (const auto &f : functions) {
    // The closure holds the address of the Canvas, not a copy, so renderScript can supply the
    // pixels after the functions are installed. The Canvas must stay in place while script code
    // runs.
    lua_pushlightuserdata(L, context);
    lua_pushcclosure(L, f.fn, 1);
    lua_setfield(L, -2, f.name);
  }
  lua_setglobal(L, "draw");
}

enum class Painter { None, Pixel, Paint };

struct Header {
  int32_t width = 0, height = 0;
  Painter painter = Painter::None;
};

bool isFunction(lua_State *L, const char *name) {
  lua_getglobal(L, name);
  const bool yes = lua_isfunction(L, -1);
  lua_pop(L, 1);
  return yes;
}

void readHeader(lua_State *L, void *context) {
  Header &header = *static_cast<Header *>(context);
  lua_getglobal(L, "width");
  lua_getglobal(L, "height");
  // lua_type is tested instead of lua_isnumber, which would also accept strings such as "64". The
  // size test comes before the casts below, so they are exact.
  if (lua_type(L, -2) != LUA_TNUMBER || lua_type(L, -1) != LUA_TNUMBER || !usableScriptSide(lua_tonumber(L, -2)) ||
      !usableScriptSide(lua_tonumber(L, -1)))
    luaL_error(L, "width and height must be whole numbers from 1 to %d", int(kMaxScriptSide));
  header.width = int32_t(lua_tonumber(L, -2));
  header.height = int32_t(lua_tonumber(L, -1));
  lua_pop(L, 2);
  const bool pixel = isFunction(L, "pixel"), paint = isFunction(L, "paint");
  // Equal flags mean that both functions are defined or neither is.
  if (pixel == paint) luaL_error(L, "a script defines exactly one of pixel(x, y) and paint()");
  header.painter = pixel ? Painter::Pixel : Painter::Paint;
}

struct Render {
  Canvas *canvas;
  Painter painter;
};

uint8_t resultChannel(lua_State *L, int index, bool optional) {
  // Only alpha may be nil. A nil colour channel goes on to the type test and raises the error.
  if (optional && lua_isnil(L, index)) return 255;
  if (lua_type(L, index) != LUA_TNUMBER) luaL_error(L, "pixel(x, y) must return numbers: red, green, blue[, alpha]");
  return channelValue(lua_tonumber(L, index));
}

void renderBody(lua_State *L, void *context) {
  const Render &render = *static_cast<Render *>(context);
  Canvas &canvas = *render.canvas;
  if (render.painter == Painter::Paint) {
    lua_getglobal(L, "paint");
    lua_call(L, 0, 0);
    return;
  }
  lua_getglobal(L, "pixel");
  // The function stays in this stack slot for the whole render. It is looked up once, so a script
  // that reassigns the global pixel while rendering does not change what is called.
  const int pixel = lua_gettop(L);
  uint8_t *p = canvas.bgra;
  for (int64_t y = 0; y < canvas.height; ++y)
    for (int64_t x = 0; x < canvas.width; ++x, p += 4) {
      // lua_call consumes the function and its arguments, so each call needs a fresh copy.
      lua_pushvalue(L, pixel);
      lua_pushinteger(L, lua_Integer(x));
      lua_pushinteger(L, lua_Integer(y));
      // Asking for four results makes Lua pad with nil or drop extras, so the indexes below hold
      // however many values the script returns. Three results leave nil at -1, which becomes alpha
      // 255.
      lua_call(L, 2, 4);
      p[2] = resultChannel(L, -4, false);
      p[1] = resultChannel(L, -3, false);
      p[0] = resultChannel(L, -2, false);
      p[3] = resultChannel(L, -1, true);
      // Without this pop the Lua stack would grow by four values for each pixel.
      lua_pop(L, 4);
    }
}

void copyError(char *error, size_t size, const char *text) {
  if (error && size) std::snprintf(error, size, "%s", text);
}

// A fresh sandbox with the draw table, the chunk loaded and run once.
bool startChunk(script::Sandbox &sandbox, int64_t budget, Canvas &canvas, const char *chunk, size_t size,
                const char *name) {
  // The order matters: the draw table must exist before the chunk runs, and && stops at the first
  // failure so that sandbox.error() can report it. canvas.bgra is still null here, so a draw call
  // in the chunk's top-level code raises an error.
  return sandbox.open({budget, kScriptMemory, double(budget) / kSlowestInstructionsPerSecond}) && sandbox.protect(installDraw, &canvas) &&
         sandbox.load(chunk, size, name, 2) && sandbox.runChunk();
}

}  // namespace

bool usableScriptSide(double side) noexcept {
  // NaN fails the first comparison and infinity the second; 2.5 fails the last.
  return side >= 1 && side <= kMaxScriptSide && side == std::floor(side);
}

bool loadScript(const uint8_t *data, size_t size, const char *name, LoadedScript &out, char *error,
                size_t errorSize) noexcept {
  // sizeof counts the terminating zero, which is not part of the file.
  const size_t marker = sizeof kScriptMarker - 1;
  size_t start = marker;
  if (!data || size < marker || std::memcmp(data, kScriptMarker, marker) != 0) {
    copyError(error, errorSize, "not an image script");
    return false;
  }
  // Accepts LF or CR LF after the marker. Any other byte means a different first line, such as one
  // ending in 12 instead of 1. A file that ends at the marker passes with an empty chunk.
  if (start < size && data[start] == '\r') ++start;
  if (start < size && data[start] != '\n') {
    copyError(error, errorSize, "not an image script");
    return false;
  }
  if (start < size) ++start;
  const char *chunk = reinterpret_cast<const char *>(data) + start;
  const size_t chunkSize = size - start;

  script::Sandbox sandbox;
  Canvas canvas;
  Header header;
  if (!startChunk(sandbox, kBaseInstructions, canvas, chunk, chunkSize, name) ||
      !sandbox.protect(readHeader, &header)) {
    copyError(error, errorSize, sandbox.error());
    return false;
  }
  // out is touched only once the script has run and its header is accepted. The text is kept
  // because every render runs it again.
  if (!out.chunk.tryAllocate(chunkSize)) {
    copyError(error, errorSize, "not enough memory");
    return false;
  }
  if (chunkSize) std::memcpy(out.chunk.data(), chunk, chunkSize);
  out.chunkSize = chunkSize;
  out.width = header.width;
  out.height = header.height;
  return true;
}

bool renderScript(const LoadedScript &script, const char *name, uint8_t *bgra, char *error,
                  size_t errorSize) noexcept {
  const int64_t pixels = int64_t(script.width) * script.height;
  const size_t bytes = size_t(pixels) * 4;
  std::memset(bgra, 0, bytes);
  script::Sandbox sandbox;
  Canvas canvas;
  Header header;
  // A 100 x 100 script gets 20,000,000 + 1,000 x 10,000 = 30,000,000 instructions, and so 15
  // seconds in startChunk.
  const int64_t budget = kBaseInstructions + kInstructionsPerPixel * pixels;
  bool ok = startChunk(sandbox, budget, canvas, script.chunk.data(), script.chunkSize, name) &&
            sandbox.protect(readHeader, &header);
  if (ok) {
    // The size is the one read at load, whatever the chunk says now.
    canvas = Canvas{bgra, script.width, script.height};
    Render render{&canvas, header.painter};
    ok = sandbox.protect(renderBody, &render);
    // Reached after a failed render too, since protect returns instead of letting the Lua error
    // through. The closures still hold this Canvas, so the pixel pointer is withdrawn.
    canvas.bgra = nullptr;
  }
  if (!ok) {
    copyError(error, errorSize, sandbox.error());
    // Wipes what was drawn before the failure, so a half-finished picture is not left behind.
    std::memset(bgra, 0, bytes);
  }
  return ok;
}

}  // namespace mur::isl
