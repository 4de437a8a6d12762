/*
 * Rewrites one layer slot's pixels in place, taking each pixel's mean before its colour changes,
 * since the alpha is worked out from it last.
 */
#include "brush/blob.h"

#include "core/engine_state.h"

namespace mur {

void createBlobFromImage(int32_t slot, int32_t mode) {
  LayerSlot *s = slotWithPixels(slot);
  if (!s) return;
  for (int64_t y = 0; y < s->height; ++y) {
    uint16_t *p = s->px() + y * int64_t(s->stride);
    for (int64_t x = 0; x < s->width; ++x, p += 4) {
      const uint32_t g = (uint32_t(p[0]) + p[1] + p[2]) / 3;
      if (mode != 1) {
        p[0] = p[1] = p[2] = 32767;
      } else if (g < 32767) {
        // A black pixel has t = 0.5 and rises to 32767; at g = 32767 t is 0.
        const double t = double(32767 - g) * (1.0 / 65534.0);
        for (int c = 0; c < 3; ++c) p[c] = uint16_t(double(65535 - p[c]) * t + double(p[c]));
      } else {
        const double t = double(g - 32767) * (1.0 / 65534.0);
        for (int c = 0; c < 3; ++c) p[c] = uint16_t(double(p[c]) - double(p[c]) * t);
      }
      // Results run from 10239 to 65485, so the cast cannot overflow.
      if (p[3] > 8191) p[3] = uint16_t(double(g) * 0.843 + 10239.0);
    }
  }
}

}  // namespace mur
