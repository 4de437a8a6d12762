// The layer table: deletion, counting, swapping and whole-layer copies.
#pragma once

#include <cstdint>

namespace mur {

void deleteLayer(int32_t slot);
int32_t layerCount();
void swapLayers(int32_t a, int32_t b);
void getLayerData(void *dst, int32_t slot);
void setLayerData(const void *src, int32_t slot);
void copyLayerData(int32_t src, int32_t dst);
void findDataExtents(int32_t slot, int32_t *left, int32_t *top, int32_t *right, int32_t *bottom);
void setAlphaLayerOpacity(int32_t opacityPercent);
// Opacity percent to the 0-256 weight: percent * 2.56, truncated, in 16 bits.
uint16_t opacityFromPercent(int32_t percent);
// Copies a mode name as a slot stores it: empty unless shorter than 50 characters.
void storeModeName(char (&dst)[50], const char *name);

}  // namespace mur
