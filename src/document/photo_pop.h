// The photo enhancement several effects share: sharpen, contrast and
// saturation of the current layer, through the work buffers.
#pragma once

#include <cstdint>

namespace mur {

// Runs an own filter on the 32-bit work buffers (name, level1 out of 1000);
// true when it ran.
using OwnFilterRunner = bool (*)(const char *name, int32_t level1);

// 1. The layer's colour sharpened (level 5) through the 24-bit work buffers,
//    which are made for it and freed after.
// 2. When the low byte of switchValue is 1, "Hyper Contrast" at level 1; then
//    "Hyper Contrast" at amount; each result written into the layer, and the
//    source buffer refreshed from it.
// 3. The saturation scaled by (saturation - 50) x 0.04 + 1 above 50, else by
//    saturation x 0.06 - 2, on the source buffer, and written into the layer.
// Writes go through the selection. A step whose buffers or filter are missing
// is passed over; nothing is reported.
void photoPop(int32_t amount, double saturation, int32_t switchValue, OwnFilterRunner runOwnFilter) noexcept;

}  // namespace mur
