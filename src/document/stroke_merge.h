// Operations that merge into layers and also touch the brush or imaging
// state: the end of a stroke, and the older merged RGBA32 load.
#pragma once

#include <cstdint>

namespace mur {

// Blends the paint layer's rectangle into the slot, then clears the paint
// layer; nothing unless both have pixels.
void mergePaintLayer(int32_t slot);

// The older whole-document load: weighs the packed buffer by mask and texture
// in place when masked, clears the current layer within the selection, then
// merges the buffer into the slot in Normal mode at full opacity.
void loadRGBA32Merged(int32_t slot, uint8_t *rgba32, int32_t width, int32_t height, bool masked);

}  // namespace mur
