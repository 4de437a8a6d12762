#include "outside/image_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/parallel.h"

namespace mur {
namespace {

using Wide = unsigned __int128;

// Rows first..last of the image, each given its span [left(y), right(y)]
// (already clipped), painted in the colour. Rows are independent.
template <class SpanFn>
void paintSpans(const ImageView &image, uint32_t colour, int64_t first, int64_t last, SpanFn &&span) {
  if (first > last) return;
  uint8_t bytes[4];
  std::memcpy(bytes, &colour, 4);
  const size_t bpp = size_t(image.channels);
  parallel::forRows(last - first + 1, image.width, [&](int64_t a, int64_t b) {
    for (int64_t y = first + a; y < first + b; ++y) {
      int64_t left, right;
      if (!span(y, left, right)) continue;
      uint8_t *p = image.at(left, y);
      for (int64_t x = left; x <= right; ++x, p += bpp) std::memcpy(p, bytes, bpp);
    }
  });
}

bool clipSpan(const ImageView &image, int64_t left, int64_t right, int64_t &l, int64_t &r) {
  l = std::max<int64_t>(left, 0);
  r = std::min<int64_t>(right, image.width - 1);
  return l <= r;
}

// The largest dx >= 0 with dx^2 * ry2 <= limit: a floating estimate put
// right by the exact test.
int64_t halfWidth(Wide limit, Wide ry2) {
  if (ry2 == 0) return -1;  // caller handles the flat ellipse
  int64_t dx = int64_t(std::sqrt(double(limit) / double(ry2)));
  auto fits = [&](int64_t d) { return Wide(d) * Wide(d) * ry2 <= limit; };
  while (dx > 0 && !fits(dx)) --dx;
  while (fits(dx + 1)) ++dx;
  return dx;
}

}  // namespace

bool fillEllipseOnImage(const ImageView &image, uint32_t colour, int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
  if (!image.valid() || rx < 0 || ry < 0 || rx > kMaxShapeRadius || ry > kMaxShapeRadius) return false;
  // The centre may lie far outside; rows and columns are clipped before any
  // product is formed, and the products are 128-bit.
  if (cx > INT64_MAX / 4 || cx < INT64_MIN / 4 || cy > INT64_MAX / 4 || cy < INT64_MIN / 4) return true;
  const int64_t first = std::max<int64_t>(cy - ry, 0), last = std::min<int64_t>(cy + ry, image.height - 1);
  const Wide rx2 = Wide(rx) * Wide(rx), ry2 = Wide(ry) * Wide(ry);
  paintSpans(image, colour, first, last, [&](int64_t y, int64_t &l, int64_t &r) {
    const int64_t dy = y - cy;
    const int64_t dx = ry == 0 ? rx : halfWidth(rx2 * (ry2 - Wide(dy) * Wide(dy)), ry2);
    return clipSpan(image, cx - dx, cx + dx, l, r);
  });
  return true;
}

bool fillRectOnImage(const ImageView &image, uint32_t colour, int64_t left, int64_t top, int64_t right,
                     int64_t bottom) {
  if (!image.valid()) return false;
  const int64_t first = std::max<int64_t>(top, 0), last = std::min<int64_t>(bottom, image.height - 1);
  paintSpans(image, colour, first, last,
             [&](int64_t, int64_t &l, int64_t &r) { return clipSpan(image, left, right, l, r); });
  return true;
}

}  // namespace mur
