/*
 * Scales alpha bytes by a 16-bit coverage value looked up at each pixel's document position. The
 * whole-buffer call is the rectangle call placed at the origin, which clips to the document and
 * then walks the buffer and the planes side by side.
 */
#include "imaging/mask_texture_weight.h"

#include <algorithm>

#include "core/coverage.h"
#include "core/numeric.h"
#include "core/parallel.h"
#include "imaging/host_buffer.h"

namespace mur {

void adjustRGBA32ByMaskAndTexture(uint8_t *rgba32, int32_t width, int32_t height) {
  adjustRGBA32RectByMaskAndTexture(rgba32, 0, 0, width, height);
}

void adjustRGBA32RectByMaskAndTexture(uint8_t *rgba32, int32_t x, int32_t y, int32_t width, int32_t height) {
  const CoveragePlanes planes = coveragePlanes();
  if (!rgba32 || !planes.any() || !packedBufferFits(width, height, 4)) return;
  const auto &doc = engine().doc;
  // The planes are document-sized: the rectangle is clipped to the document.
  const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + width, doc.width);
  const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t(y) + height, doc.height);
  if (x0 >= x1 || y0 >= y1) return;
  parallel::forRows(y1 - y0, x1 - x0, [&](int64_t first, int64_t last) {
    for (int64_t Y = y0 + first; Y < y0 + last; ++Y) {
      // Buffer offsets count from the unclipped corner: with x at -3, x0 is 0 and each row starts
      // 3 pixels in.
      uint8_t *p = rgba32 + (size_t(Y - y) * size_t(width) + size_t(x0 - x)) * 4;
      const size_t rowIndex = size_t(Y) * size_t(doc.width);
      for (int64_t X = x0; X < x1; ++X, p += 4) {
        const uint32_t c = coverageRuleB(planes, rowIndex + size_t(X));
        // Truncated, not rounded: coverage 32768 turns alpha 255 into 127.
        p[3] = uint8_t(int32_t(double(c) * kInv65535 * double(p[3])));
      }
    }
  });
}

}  // namespace mur
