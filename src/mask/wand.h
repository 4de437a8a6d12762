// The magic wand: a selection chosen by colour similarity from a start point,
// added to the mask plane (the layer is never written).
#pragma once

#include <cstdint>

namespace mur {

// tolerance: 50000 = 100 percent; strength: percent. mode is one of
// "Non-connected", "Color Range", "Luminance Range", "Hue Range", "HSL
// Range", "Connected", "Alpha Connected", "Alpha Non-connected"; any other
// text, a start outside the document or no document-sized current layer
// does nothing.
void maskWand(int32_t x, int32_t y, int32_t tolerance, int32_t strength, const char *mode);

}  // namespace mur
