/*
 * Fills ellipses and rectangles in one flat colour on images of one to four bytes per pixel. Both
 * entry points check the target with fits, clip each row to the image and hand the inclusive
 * column range to fillSpan, with the rows shared out by forRows.
 */
#include "outside/shape_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/parallel.h"

namespace mur {
namespace {

using Wide = unsigned __int128;

bool fits(const ShapeTarget &t) {
  if (!t.pixels.data() || t.width <= 0 || t.height <= 0 || t.bytesPerPixel < 1 || t.bytesPerPixel > 4) return false;
  const size_t used = size_t(t.width) * size_t(t.bytesPerPixel);
  // The last row needs only its used bytes: 3 rows of 40 bytes spaced 64 apart need 2 * 64 + 40 =
  // 168.
  return t.rowBytes >= used && t.pixels.size() >= (size_t(t.height) - 1) * t.rowBytes + used;
}

// Columns x0..x1 (inclusive, already clipped) of row y.
void fillSpan(const ShapeTarget &t, uint32_t colour, int64_t y, int64_t x0, int64_t x1) {
  uint8_t *p = t.pixels.data() + size_t(y) * t.rowBytes + size_t(x0) * size_t(t.bytesPerPixel);
  const size_t count = size_t(x1 - x0 + 1);
  if (t.bytesPerPixel == 1) {
    std::memset(p, int(colour & 0xFFu), count);
    return;
  }
  for (size_t i = 0; i < count; ++i)
    for (int32_t c = 0; c < t.bytesPerPixel; ++c) *p++ = uint8_t(colour >> (8 * c));
}

// The largest d >= 0 with d^2 * ry^2 <= limit, where limit = rx^2 (ry^2 - dy^2).
int64_t halfSpan(Wide limit, Wide ry2) {
  // The double gives only an estimate, and the loops settle it in exact integers. For rx = 5, ry =
  // 3 and dy = 1, limit is 200 and ry2 is 9: 16 * 9 = 144 fits and 25 * 9 = 225 does not, so d =
  // 4.
  int64_t d = int64_t(std::sqrt(double(limit) / double(ry2)));
  while (d > 0 && Wide(d) * Wide(d) * ry2 > limit) --d;
  while (Wide(d + 1) * Wide(d + 1) * ry2 <= limit) ++d;
  return d;
}

}  // namespace

bool fillEllipseOnImage(const ShapeTarget &t, uint32_t colour, int32_t cx, int32_t cy, int32_t rx,
                        int32_t ry) noexcept {
  if (!fits(t) || rx < 1 || ry < 1) return false;
  // The product of the two squares can approach 2^124, hence the 128-bit type.
  const Wide rx2 = Wide(rx) * Wide(rx), ry2 = Wide(ry) * Wide(ry);
  parallel::forRows(t.height, t.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const int64_t dy = y - cy;
      const Wide dy2 = Wide(dy < 0 ? -dy : dy) * Wide(dy < 0 ? -dy : dy);
      // Must come before the subtraction below, which is unsigned and would wrap around for rows
      // beyond the ellipse.
      if (dy2 > ry2) continue;
      const int64_t d = halfSpan(rx2 * (ry2 - dy2), ry2);
      const int64_t x0 = std::max<int64_t>(int64_t(cx) - d, 0);
      const int64_t x1 = std::min<int64_t>(int64_t(cx) + d, t.width - 1);
      if (x0 <= x1) fillSpan(t, colour, y, x0, x1);
    }
  });
  return true;
}

bool fillSolidRectOnImage(const ShapeTarget &t, uint32_t colour, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) noexcept {
  if (!fits(t)) return false;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(right, t.width - 1);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(bottom, t.height - 1);
  // An empty rectangle, or one wholly outside the image, counts as success.
  if (x0 > x1 || y0 > y1) return true;
  parallel::forRows(y1 - y0 + 1, x1 - x0 + 1, [&](int64_t first, int64_t last) {
    // forRows is given the number of clipped rows, so y0 is added back here.
    for (int64_t y = y0 + first; y < y0 + last; ++y) fillSpan(t, colour, y, x0, x1);
  });
  return true;
}

}  // namespace mur
