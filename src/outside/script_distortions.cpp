/*
 * Warps an RGBA32 image in place by working out, for every destination pixel, which source
 * position it should show. Each effect checks the image, turns its integer slots into doubles and
 * returns true early when the settings would change nothing or lead to a division by zero.
 * Otherwise it passes a lambda to distort, which fills a map with positions, lets the lambda move
 * them and resamples the image through the map. Because the map runs backward, the formulas are
 * the inverse of the movement seen on screen. False means an unusable image or a map that could
 * not be allocated or applied.
 */
#include "outside/script_distortions.h"

#include <algorithm>
#include <cmath>

#include "outside/effects/distort_map.h"
#include "outside/effects/lattice_noise.h"

namespace mur::isl {
namespace {

using fx::Outside;
using fx::Sampling;

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kClear[4] = {0, 0, 0, 0};

// The image through a backward map whose positions move(x, y, sx, sy) sets.
template <class Move>
bool distort(uint8_t *rgba, int32_t w, int32_t h, Sampling sampling, Outside outside, Move &&move) {
  if (!rgba || w <= 0 || h <= 0) return false;
  fx::BackwardMap map;
  if (!map.allocate(w, h)) return false;
  // Has to come before moveAll: some moves add to x and y or return without writing them, so they
  // count on finding the pixel's own position there.
  map.identity();
  map.moveAll(move);
  return map.applyInPlace(packedView(rgba, w, h, 4), sampling, outside, kClear);
}

bool usable(const uint8_t *rgba, int32_t w, int32_t h) { return rgba && w > 0 && h > 0; }
Sampling sampling(int32_t nearest) { return nearest ? Sampling::Nearest : Sampling::Bilinear; }
// Pixel centres lie on whole numbers, so 5 pixels have their middle at 2 and 4 pixels at 1.5.
double middle(int32_t size) { return (double(size) - 1.0) / 2.0; }

}  // namespace

bool twirlEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  // A falloff of 25 gives power 1, a straight fade of the angle; 100 gives 4, which gathers the
  // turn near the middle.
  const double angle = v[3] * kPi / 180.0, power = std::clamp(v[5], 1, 100) / 25.0;
  // The lower clamp keeps the radius above zero for the division below. A 300 x 400 image has a
  // diagonal of 500, so 50 per cent gives 125 pixels.
  const double radius = std::clamp(v[4], 1, 100) * 0.01 * std::hypot(double(w), double(h)) / 2.0;
  if (angle == 0) return true;
  const double cx = middle(w), cy = middle(h);
  return distort(rgba, w, h, sampling(v[7]), Outside::Edge, [&](int32_t, int32_t, double &x, double &y) {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy) / radius;
    // Pixels at or past the radius stay put, which also keeps the base of pow above zero.
    if (!(d < 1)) return;
    // The source lies back against the turn, hence the minus sign. For 90 degrees, power 1 and d =
    // 0.5, a is -45 degrees.
    const double a = -angle * std::pow(1.0 - d, power), c = std::cos(a), s = std::sin(a);
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
  });
}

bool sineDistortionEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  const double periodX = v[3], periodY = v[4], shiftX = v[5], shiftY = v[6], phaseX = v[7], phaseY = v[8];
  // A direction needs both a positive period and a shift, so neither division below can meet a
  // period of 0.
  const bool rows = periodY > 0 && shiftX != 0, columns = periodX > 0 && shiftY != 0;
  if (!rows && !columns) return true;
  return distort(rgba, w, h, sampling(v[9]), Outside::Edge, [&](int32_t px, int32_t py, double &x, double &y) {
    // Both waves are taken from px and py, not from x and y, so moving the rows does not alter the
    // phase of the columns.
    if (rows) x += shiftX * std::sin(2 * kPi * (py + phaseY) / periodY);
    if (columns) y += shiftY * std::sin(2 * kPi * (px + phaseX) / periodX);
  });
}

bool wavesEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  const double wavelength = v[3] * 0.1, height = v[4] * 0.1, direction = v[6] * kPi / 180.0;
  if (!(wavelength > 0) || height == 0) return true;
  const double ux = std::cos(direction), uy = std::sin(direction), cx = middle(w), cy = middle(h);
  const bool circles = v[5] != 0;
  return distort(rgba, w, h, Sampling::Bilinear, Outside::Edge, [&](int32_t, int32_t, double &x, double &y) {
    if (circles) {
      const double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
      // The exact middle has no direction to move in, and k would divide by zero.
      if (!(r > 0)) return;
      // Changes the distance and keeps the direction. With r = 10, wavelength 40 and height 5 the
      // sine is 1, so k = 1.5 and the pixel reads from distance 15.
      const double k = (r + height * std::sin(2 * kPi * r / wavelength)) / r;
      x = cx + dx * k;
      y = cy + dy * k;
      return;
    }
    // Computed once before x changes, so that both axes move by the same phase.
    const double shift = height * std::sin(2 * kPi * (x * ux + y * uy) / wavelength);
    x += shift * ux;
    y += shift * uy;
  });
}

bool dividerEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  // No more cells than pixels, so a cell is at least one pixel wide and high.
  const int32_t columns = std::min(v[3], w), rows = std::min(v[4], h);
  if (columns <= 0 || rows <= 0 || (columns == 1 && rows == 1)) return true;
  const double cellW = double(w) / columns, cellH = double(h) / rows;
  return distort(rgba, w, h, Sampling::Bilinear, Outside::Edge, [&](int32_t, int32_t, double &x, double &y) {
    // Adding 0.5 measures from the image's edge instead of the first pixel's centre. With w = 100
    // and 2 columns, x = 60 gives 60.5 mod 50 = 10.5, then 21, then position 20.5.
    x = std::fmod(x + 0.5, cellW) * columns - 0.5;
    y = std::fmod(y + 0.5, cellH) * rows - 0.5;
  });
}

bool carpetEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  // 64 bits, because the far end of a huge cell can pass the 32-bit range in fold.
  const int64_t cellW = v[3], cellH = v[4];
  if (cellW <= 0 || cellH <= 0) return true;
  // Mirrors one axis: the cell's own pixels in reverse in odd cells.
  const auto fold = [](int64_t p, int64_t cell) {
    const int64_t k = p / cell, local = p % cell;
    // With cells of 32, pixel 35 is the fourth of cell 1 and reads 32 + 31 - 3 = 60. In a cell cut
    // off by the image's edge that may lie outside, where the edge pixel is taken.
    return double(k % 2 ? k * cell + cell - 1 - local : p);
  };
  return distort(rgba, w, h, Sampling::Nearest, Outside::Edge, [&](int32_t px, int32_t py, double &x, double &y) {
    x = fold(px, cellW);
    y = fold(py, cellH);
  });
}

bool voxelEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  const int64_t block = v[3];
  if (block <= 1) return true;
  const auto centre = [block](int64_t p, int32_t size) {
    // With blocks of 8, pixel 13 reads 8 + 4 = 12. The minimum serves a cut-off last block: at
    // size 10, pixel 9 would read 12 and gets 9.
    return double(std::min<int64_t>(p / block * block + block / 2, size - 1));
  };
  return distort(rgba, w, h, Sampling::Nearest, Outside::Edge, [&](int32_t px, int32_t py, double &x, double &y) {
    x = centre(px, w);
    y = centre(py, h);
  });
}

bool glassEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  // size is a double so that px / size keeps its fraction; whole-number division would move each
  // lump as one piece.
  const double reach = v[4] * 0.01, size = std::max(v[5], 1);
  if (reach == 0) return true;
  // Going through uint32_t keeps a negative seed from being sign-extended, so doubling it below
  // cannot wrap.
  const uint64_t seed = uint64_t(uint32_t(v[3]));
  return distort(rgba, w, h, Sampling::Bilinear, Outside::Edge, [&](int32_t px, int32_t py, double &x, double &y) {
    const double nx = px / size, ny = py / size;
    // Each axis has a seed of its own, odd for x and even for y, so the two movements differ and
    // no two settings share a noise field.
    x += reach * (2.0 * fx::valueNoiseAt(seed * 2 + 1, nx, ny) - 1.0);
    y += reach * (2.0 * fx::valueNoiseAt(seed * 2 + 2, nx, ny) - 1.0);
  });
}

bool kaleidoscopeEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  const int32_t wedges = v[5];
  if (wedges <= 0) return true;
  const double cx = v[3], cy = v[4], wedge = 2 * kPi / wedges;
  const bool mirrored = v[6] == 0;
  return distort(rgba, w, h, Sampling::Bilinear, Outside::Edge, [&](int32_t, int32_t, double &x, double &y) {
    const double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
    const double a = std::atan2(dy, dx) + kPi;  // 0..2 pi
    const double k = std::floor(a / wedge);
    double inWedge = a - k * wedge;
    // Odd wedges run backward so that neighbours meet on the same source line. With 6 wedges, 80
    // degrees falls 20 into wedge 1 and becomes 40.
    if (mirrored && std::fmod(k, 2.0) != 0) inWedge = wedge - inWedge;
    x = cx + r * std::cos(inWedge - kPi);
    y = cy + r * std::sin(inWedge - kPi);
  });
}

bool zoomEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  // Slot value 1 gives 1.0 and 101 gives 2.0; the clamp keeps the scale from going below 1.
  const double scale = (std::clamp(v[3], 1, 10000) + 99) / 100.0;
  const double cx = middle(w), cy = middle(h);
  const double fromX = cx + v[4] * 0.001 * w / 2.0, fromY = cy + v[5] * 0.001 * h / 2.0;
  if (scale == 1 && v[4] == 0 && v[5] == 0) return true;
  return distort(rgba, w, h, sampling(v[7]), Outside::Colour, [&](int32_t, int32_t, double &x, double &y) {
    // Division, since the map runs backward: at scale 2 neighbouring pixels read half a pixel
    // apart.
    x = fromX + (x - cx) / scale;
    y = fromY + (y - cy) / scale;
  });
}

bool tiltEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!usable(rgba, w, h)) return false;
  // 0.45 keeps the divisor at 0.1 or more at the strongest tilt.
  const double a = std::clamp(v[3], -1000, 1000) * 0.00045, b = std::clamp(v[4], -1000, 1000) * 0.00045;
  if (a == 0 && b == 0) return true;
  const double cx = middle(w), cy = middle(h), hw = std::max(w / 2.0, 0.5), hh = std::max(h / 2.0, 0.5);
  return distort(rgba, w, h, Sampling::Bilinear, Outside::Colour, [&](int32_t, int32_t, double &x, double &y) {
    // Both axes share the divisor q. Where it is below 1 the position is pushed outward, possibly
    // past the image; where it is above 1 it is drawn toward the middle, which enlarges that side.
    const double u = (x - cx) / hw, t = (y - cy) / hh, q = 1.0 + a * t + b * u;
    x = cx + u / q * hw;
    y = cy + t / q * hh;
  });
}

}  // namespace mur::isl
