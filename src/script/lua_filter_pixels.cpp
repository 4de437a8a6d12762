// Reading and writing pixels in every colour model, and the mask plane.
#include "imaging/colour_models.h"
#include "script/lua_filter_bindings.h"
#include "script/lua_filter_numbers.h"

namespace mur::script {
namespace {

// Reads see the destination while the single-buffer switch is on.
const uint8_t *readPixel(lua_State *L, const FilterContext &ctx) {
  size_t i = 0;
  // With a width of 100, (-0.5, 2.9) truncates to pixel (0, 2): index 200, byte offset 800.
  // Outside the image the result is null, which each caller has to handle.
  if (!pixelIndex(lua_tonumber(L, 1), lua_tonumber(L, 2), ctx.width, ctx.height, &i)) return nullptr;
  return (ctx.singleBuffer ? ctx.dest : ctx.source) + i * 4;
}

// Writes go to the destination whatever the single-buffer switch says. That buffer is not the
// layer, so neither written nor stopped is consulted here; flush, merge and the end of the run
// decide what reaches the layer.
uint8_t *writePixel(lua_State *L, const FilterContext &ctx) {
  size_t i = 0;
  if (!pixelIndex(lua_tonumber(L, 1), lua_tonumber(L, 2), ctx.width, ctx.height, &i)) return nullptr;
  return ctx.dest + i * 4;
}

// A null pixel reads as zeros, so a script gets the same number of results outside the image as
// inside. count must stay within the four bytes of kZero.
int pushUnits(lua_State *L, const uint8_t *p, int count) {
  static const uint8_t kZero[4] = {};
  if (!p) p = kZero;
  for (int k = 0; k < count; ++k) lua_pushnumber(L, p[k] * kByteToUnit);
  return count;
}

int pushReals(lua_State *L, double a, double b, double c) {
  lua_pushnumber(L, a);
  lua_pushnumber(L, b);
  lua_pushnumber(L, c);
  return 3;
}

// The mean of the three channels: bytes 51, 102 and 153 sum to 306, which gives 1.2 and then 0.4.
// Alpha plays no part.
int getValue(lua_State *L) {
  const uint8_t *p = readPixel(L, filterContext(L));
  lua_pushnumber(L, p ? double(p[0] + p[1] + p[2]) / 255.0 * 0.3333333333333333 : 0.0);
  return 1;
}

int setValue(lua_State *L) {
  // One value goes to all three channels, truncated: 0.5 gives 127. Alpha is kept.
  if (uint8_t *p = writePixel(L, filterContext(L))) p[0] = p[1] = p[2] = channelByte(lua_tonumber(L, 3));
  return 0;
}

int getRGB(lua_State *L) { return pushUnits(L, readPixel(L, filterContext(L)), 3); }
int getAlpha(lua_State *L) {
  const uint8_t *p = readPixel(L, filterContext(L));
  // The offset is added only to a real pixel, so null still reaches pushUnits and reads as 0.
  return pushUnits(L, p ? p + 3 : nullptr, 1);
}
int getRGBA(lua_State *L) { return pushUnits(L, readPixel(L, filterContext(L)), 4); }

// Bytes first..first+count-1 from the arguments after x and y.
int setBytes(lua_State *L, int first, int count) {
  // first moves only the target byte; the values start at argument 3 in each case, so set_alpha
  // takes its alpha there. A missing argument converts to 0: set_rgb(x, y, 1) writes 255, 0, 0.
  if (uint8_t *p = writePixel(L, filterContext(L)))
    for (int k = 0; k < count; ++k) p[first + k] = channelByte(lua_tonumber(L, 3 + k));
  return 0;
}
int setRGB(lua_State *L) { return setBytes(L, 0, 3); }
int setAlpha(lua_State *L) { return setBytes(L, 3, 1); }
int setRGBA(lua_State *L) { return setBytes(L, 0, 4); }

int getHSV(lua_State *L) {
  const uint8_t *p = readPixel(L, filterContext(L));
  if (!p) return pushReals(L, 0, 0, 0);
  double h, s, v;
  RGBToHSV(p[0], p[1], p[2], &h, &s, &v);
  return pushReals(L, h, s, v);
}

// Hue is limited, not wrapped: 400 becomes 359, not 40. NaN becomes 0 in each component, and the
// alpha byte is left alone.
int setHSV(lua_State *L) {
  if (uint8_t *p = writePixel(L, filterContext(L)))
    HSVToRGB(clampReal(lua_tonumber(L, 3), 0, 359), clampReal(lua_tonumber(L, 4), 0, 1),
             clampReal(lua_tonumber(L, 5), 0, 1), &p[0], &p[1], &p[2]);
  return 0;
}

int getHSL(lua_State *L) {
  const uint8_t *p = readPixel(L, filterContext(L));
  if (!p) return pushReals(L, 0, 0, 0);
  double h, s, l;
  RGBToHSL(p[0], p[1], p[2], &h, &s, &l);
  return pushReals(L, h, s, l);
}

int setHSL(lua_State *L) {
  if (uint8_t *p = writePixel(L, filterContext(L)))
    HSLToRGB(clampReal(lua_tonumber(L, 3), 0, 359), clampReal(lua_tonumber(L, 4), 0, 1),
             clampReal(lua_tonumber(L, 5), 0, 1), &p[0], &p[1], &p[2]);
  return 0;
}

// There is no direct conversion here: the bytes go through XYZ first, and its three results feed
// XYZToLab.
int getLab(lua_State *L) {
  const uint8_t *p = readPixel(L, filterContext(L));
  if (!p) return pushReals(L, 0, 0, 0);
  double x, y, z, l, a, b;
  RGBToXYZ(p[0], p[1], p[2], &x, &y, &z);
  XYZToLab(x, y, z, &l, &a, &b);
  return pushReals(L, l, a, b);
}

int setLab(lua_State *L) {
  if (uint8_t *p = writePixel(L, filterContext(L)))
    LabToRGB(lua_tonumber(L, 3), lua_tonumber(L, 4), lua_tonumber(L, 5), &p[0], &p[1], &p[2]);
  return 0;
}

int getCMYK(lua_State *L) {
  const uint8_t *p = readPixel(L, filterContext(L));
  // These starting values are black in CMYK, so a read outside the image gives black, as the RGB
  // reads do.
  double c = 0, m = 0, y = 0, k = 1;
  if (p) CMYToCMYK(1.0 - p[0] / 255.0, 1.0 - p[1] / 255.0, 1.0 - p[2] / 255.0, &c, &m, &y, &k);
  // pushReals pushes the first three and its count is dropped; k follows as the fourth result,
  // which keeps the order c, m, y, k.
  pushReals(L, c, m, y);
  lua_pushnumber(L, k);
  return 4;
}

int setCMYK(lua_State *L) {
  if (uint8_t *p = writePixel(L, filterContext(L)))
    CMYKToRGB(lua_tonumber(L, 3), lua_tonumber(L, 4), lua_tonumber(L, 5), lua_tonumber(L, 6), &p[0], &p[1], &p[2]);
  return 0;
}

int getMask(lua_State *L) {
  const FilterContext &ctx = filterContext(L);
  size_t i = 0;
  const bool inside = pixelIndex(lua_tonumber(L, 1), lua_tonumber(L, 2), ctx.width, ctx.height, &i);
  // Without a mask plane each pixel inside the image reads as 1, fully selected; outside the image
  // the answer is 0 with or without a plane.
  lua_pushnumber(L, !inside ? 0.0 : ctx.mask ? ctx.mask[i] * kInv65535 : 1.0);
  return 1;
}

// trunc(m x 65535) kept to its low 16 bits, as the plane stores it.
int setMask(lua_State *L) {
  FilterContext &ctx = filterContext(L);
  size_t i = 0;
  // Unlike the pixel setters, this changes the mask plane directly, with no commit to hold it
  // back. So a stopped run has to be turned away here, and written is set first so that progress
  // can no longer stop the run.
  if (ctx.stopped) return 0;
  ctx.written = true;
  if (ctx.mask && pixelIndex(lua_tonumber(L, 1), lua_tonumber(L, 2), ctx.width, ctx.height, &i))
    ctx.mask[i] = uint16_t(uint64_t(truncToInt(lua_tonumber(L, 3) * 65535.0)));
  return 0;
}

// The names are what scripts call. registerPixelFunctions takes the count from the array, so a new
// entry needs no other change.
constexpr NamedFunction kFunctions[] = {
    {"get_value", getValue}, {"set_value", setValue}, {"get_rgb", getRGB},   {"set_rgb", setRGB},
    {"get_alpha", getAlpha}, {"set_alpha", setAlpha}, {"get_rgba", getRGBA}, {"set_rgba", setRGBA},
    {"get_hsv", getHSV},     {"set_hsv", setHSV},     {"get_hsl", getHSL},   {"set_hsl", setHSL},
    {"get_lab", getLab},     {"set_lab", setLab},     {"get_cmyk", getCMYK}, {"set_cmyk", setCMYK},
    {"get_mask", getMask},   {"set_mask", setMask},
};

}  // namespace

void registerPixelFunctions(lua_State *L, FilterContext *ctx) {
  registerFunctions(L, ctx, kFunctions, sizeof kFunctions / sizeof kFunctions[0]);
}

}  // namespace mur::script
