#include "imaging/mask_texture_weight.h"

#include <algorithm>

#include "core/coverage.h"

namespace mur {

void adjustRGBA32ByMaskAndTexture(uint8_t *rgba32, int32_t width, int32_t height) {
  const CoveragePlanes planes = coveragePlanes();
  if (!rgba32 || !planes.any() || width <= 0) return;
  const auto &doc = engine().doc;
  // The planes are document-sized: pixels beyond the document are not weighed.
  const int32_t w = std::min(width, doc.width), h = std::min(height, doc.height);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t *p = rgba32 + (size_t(y) * size_t(width)) * 4;
    for (int32_t x = 0; x < w; ++x, p += 4) {
      const uint32_t c = coverageRuleB(planes, size_t(y) * doc.width + x);
      p[3] = uint8_t(int32_t(double(c) * 0.000015259021896696422 * double(p[3])));
    }
  }
}

}  // namespace mur
