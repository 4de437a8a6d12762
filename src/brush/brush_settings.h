// Brush and colour settings: the setters store their arguments and the values
// derived from them; nothing is drawn and the document is not looked at.
#pragma once

#include <cstdint>

namespace mur {

void setColour8(int32_t r, int32_t g, int32_t b);
void setColour16(int32_t r, int32_t g, int32_t b);
// Twelve values: red, green, blue of banks 0 to 3 (low 8 bits of each).
void setColourBanks(const int32_t (&rgb)[12]);
void setRandomSeed(int32_t seed);
void setBlendStrength(int32_t strength);
void setPrimaryColourStrength(int32_t strength);
void setDensity(int32_t density);
void setOpacity(int32_t percent);
void setRotation(int32_t mode, int32_t degrees);
void setMixMode(int32_t type, int32_t value);
void setBrushSize(int32_t size);
void setScaledSize(int32_t n);
void setPixelColourVary(int32_t amount);
void setPixelLuminanceVary(int32_t amount);

// The brush size as shapes, grit and scale maps may use it: the stored size
// limited to 0, the document's maximum brush size and 1000. Settings outlive
// documents, so a size set for a larger maximum must not run past the planes.
int32_t brushSizeInUse();

}  // namespace mur
