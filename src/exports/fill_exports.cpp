// Flood fill, magic wand and shape masks. Their result carries no meaning
// (always 0).
#include "document/fill.h"
#include "exports/guard.h"
#include "mask/flood_mask.h"
#include "mask/shape_masks.h"
#include "mask/wand.h"

using namespace mur;

// Fills an area with colour, or makes a mask from a wand click or a shape, by handing each request
// to one routine. The four calls under guard show a failure only through the last-error text.
// Colouring from a flood mask takes both its buffers from the host and runs outside guard.
MUR_EXPORT int32_t MUR_IPLFloodFill(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y,
                                    int32_t tolerance, const char *mode) {
  guard("IPLFloodFill Excpt", [&] { floodFill(red, green, blue, x, y, tolerance, mode); });
  return 0;
}

MUR_EXPORT int32_t MUR_IPLMaskWand(int32_t x, int32_t y, int32_t tolerance, int32_t strength, const char *mode) {
  guard("IPLMaskWand Excpt", [&] { maskWand(x, y, tolerance, strength, mode); });
  return 0;
}

MUR_EXPORT int32_t MUR_IPLMaskEllipse(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t strength) {
  guard("IPLMaskEllipse Excpt", [&] { maskEllipse(x0, y0, x1, y1, strength); });
  return 0;
}

MUR_EXPORT int32_t MUR_IPLMaskRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t strength) {
  guard("IPLMaskRectangle Excpt", [&] { maskRectangle(x0, y0, x1, y1, strength); });
  return 0;
}

// The flood buffer is only read, and rgba32 is the one written. Neither comes with a size, so both
// must cover the extent the routine works over.
MUR_EXPORT int32_t MUR_ColorRGBA32FromFloodMask(void *rgba32, const void *flood, int32_t r, int32_t g, int32_t b,
                                                int32_t a) {
  colourRGBA32FromFloodMask(static_cast<uint8_t *>(rgba32), static_cast<const uint8_t *>(flood), r, g, b, a);
  return 0;
}
