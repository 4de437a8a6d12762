// Dabs: one stamp of the brush into the stroke, the layer or the mask.
#include "brush/dab.h"
#include "exports/guard.h"

using namespace mur;

MUR_EXPORT void MUR_DrawDabGrit(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
  drawDab(x, y, red, green, blue);
}

MUR_EXPORT void MUR_DrawDabGritMask(int32_t x, int32_t y) { drawMaskDab(x, y); }
