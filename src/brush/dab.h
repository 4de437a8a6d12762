// Dab rendering: one stamp of the brush shape, thinned by grit, opacity,
// texture and mask, coloured from the current colour or the blend buffer and
// composited by the mix type. Integer arithmetic on 16-bit channels, nothing
// allocated.
#pragma once

#include <cstdint>

namespace mur {

void drawDab(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) noexcept;
void drawMaskDab(int32_t x, int32_t y) noexcept;

}  // namespace mur
