/*
 * Draws one packed RGBA32 image over another by clipping to the shared rectangle and blending it
 * pixel by pixel. Rows of the overlap are split into bands, each writing its own destination rows.
 */
#include "outside/overlay.h"

#include <algorithm>
#include <cstring>

#include "core/parallel.h"

namespace mur {
namespace {

inline void over(uint8_t *d, const uint8_t *s) {
  const uint32_t sa = s[3], da = d[3];
  // Tested before sa == 0, so a transparent source still passes its colour on to a transparent
  // destination.
  if (sa == 255 || da == 0) {
    std::memcpy(d, s, 4);
    return;
  }
  if (sa == 0) return;
  // sa is at least 1 here, so A is never zero. It is at most 65025, so the colour sums fit in 32
  // bits. With sa = 128 over da = 255, A = 65025, and colour 200 over 100 gives 150.
  const uint32_t t = da * (255 - sa), A = sa * 255 + t;
  for (int c = 0; c < 3; ++c) d[c] = uint8_t((uint32_t(s[c]) * sa * 255 + uint32_t(d[c]) * t + A / 2) / A);
  d[3] = uint8_t((A + 127) / 255);
}

}  // namespace

bool overlayAlphaRGBA32(uint8_t *dst, int32_t dw, int32_t dh, const uint8_t *src, int32_t sw, int32_t sh, int64_t x,
                        int64_t y) {
  if (!dst || !src || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(x + sw, dw), y1 = std::min<int64_t>(y + sh, dh);
  if (x0 >= x1 || y0 >= y1) return false;
  // Bands count from the top of the overlap, hence y0 + first.
  parallel::forRows(y1 - y0, x1 - x0, [&](int64_t first, int64_t last) {
    for (int64_t row = y0 + first; row < y0 + last; ++row) {
      uint8_t *d = dst + (size_t(row) * size_t(dw) + size_t(x0)) * 4;
      const uint8_t *s = src + (size_t(row - y) * size_t(sw) + size_t(x0 - x)) * 4;
      for (int64_t i = x0; i < x1; ++i, d += 4, s += 4) over(d, s);
    }
  });
  return true;
}

}  // namespace mur
