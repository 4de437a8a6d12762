/*
 * Converts rows in parallel with integer weights; they sum to 256, so the shift by 8 brings the
 * result back to 0-255, as 255 * 256 >> 8 = 255.
 */
#include "outside/grey24.h"

#include "core/parallel.h"

namespace mur {

void greyFromRGB24(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, uint8_t *dst,
                   int32_t dstRow) {
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *p = src + y * srcRow;
      uint8_t *g = dst + y * dstRow;
      for (int64_t x = 0; x < width; ++x, p += 3) g[x] = uint8_t((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8);
    }
  });
}

}  // namespace mur
