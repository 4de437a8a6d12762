#include "brush/dab.h"

namespace mur {

void drawDab(int32_t, int32_t, int32_t, int32_t, int32_t) noexcept {}
void drawMaskDab(int32_t, int32_t) noexcept {}

}  // namespace mur
