/*
 * Each fill checks its arguments and turns pixel coordinates into a position in percent, which
 * fill evaluates over parallel row bands and colourAt turns into four bytes. Positions are not
 * clamped on the way, because colourAt holds the end colours outside the stops. Degenerate
 * geometry is no failure: it runs the same path with a constant position of 0.
 */
#include "outside/gradient.h"

#include <cmath>

#include "core/parallel.h"

namespace mur {
namespace {

constexpr int32_t kMaxStops = 4;

bool usable(const ImageView &image, const GradientStop *stops, int32_t count) {
  return image.valid() && image.channels == 4 && stops && count >= 1 && count <= kMaxStops;
}

// The colour at position t (0-100).
void colourAt(double t, const GradientStop *stops, int32_t count, uint8_t *out) {
  if (!(t > stops[0].position)) {  // NaN included
    for (int c = 0; c < 4; ++c) out[c] = stops[0].rgba[c];
    return;
  }
  // Ends on the last stop at or below t. Of two stops sharing a position the later one wins, so
  // the divisor below is never zero.
  int32_t i = 0;
  while (i + 1 < count && t >= stops[i + 1].position) ++i;
  if (i + 1 == count) {
    for (int c = 0; c < 4; ++c) out[c] = stops[i].rgba[c];
    return;
  }
  const GradientStop &a = stops[i], &b = stops[i + 1];
  // Stops at 20 and 60 with t = 30 give f = 0.25, so a byte going from 100 to 200 becomes 125.
  const double f = (t - a.position) / double(b.position - a.position);
  for (int c = 0; c < 4; ++c) out[c] = uint8_t(std::lround(a.rgba[c] + (b.rgba[c] - a.rgba[c]) * f));
}

// position(x, y) for every pixel, in row bands.
template <class Position>
void fill(const ImageView &image, const GradientStop *stops, int32_t count, Position &&position) {
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *px = image.row(int32_t(y));
      for (int32_t x = 0; x < image.width; ++x, px += 4) colourAt(position(double(x), double(y)), stops, count, px);
    }
  });
}

}  // namespace

bool gradientLinear(const ImageView &image, double x0, double y0, double x1, double y1, const GradientStop *stops,
                    int32_t count) {
  if (!usable(image, stops, count)) return false;
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  // The negated test also catches NaN coordinates.
  if (!(length2 > 0) || !std::isfinite(length2)) {
    fill(image, stops, count, [](double, double) { return 0.0; });
    return true;
  }
  // For an axis from (0, 0) to (10, 0), pixel (5, 7) gives 50 / 100 * 100 = 50.
  fill(image, stops, count, [&](double x, double y) { return ((x - x0) * dx + (y - y0) * dy) / length2 * 100.0; });
  return true;
}

bool gradientRadial(const ImageView &image, double cx, double cy, double radius, const GradientStop *stops,
                    int32_t count) {
  if (!usable(image, stops, count)) return false;
  if (!(radius > 0) || !std::isfinite(radius)) {
    fill(image, stops, count, [](double, double) { return 0.0; });
    return true;
  }
  fill(image, stops, count, [&](double x, double y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius * 100.0; });
  return true;
}

}  // namespace mur
