// Creating, selecting and configuring layers, with the texture-plane and
// undo hooks each of them has.
#pragma once

#include <cstdint>

namespace mur {

int32_t createLayer(int32_t slot, int32_t width, int32_t height);
void setLayer(int32_t slot);
void setLayerOptions(int32_t slot, int32_t visible, int32_t alphaLocked, int32_t opacityPercent,
                     const char *modeName);

}  // namespace mur
