/*
 * Changes the source positions held in a BackwardMap according to one transform. moveThrough picks
 * the formula by kind, and the meaning of each entry of v depends on that kind. Every formula
 * starts from the position already in the map, so calls made one after another combine. As the map
 * runs from destination to source, formulas describe where colour is fetched from: reading nearer
 * the centre enlarges the picture there.
 */
#include "outside/effects/distort_transforms.h"

#include <algorithm>
#include <cmath>

#include "outside/effects/lattice_noise.h"
#include "outside/effects/stable_hash.h"

namespace mur::fx {
namespace {

using Transform = TransformList::Transform;
using Kind = TransformList::Kind;

constexpr double kPi = 3.14159265358979323846;
// Fixed seeds make the displacements repeat from run to run; marble has one for each axis so that
// x and y do not move in step.
constexpr uint64_t kMarbleSeedX = 0x6D61726231ull, kMarbleSeedY = 0x6D61726232ull, kFrostSeed = 0x66726F7374ull;

// Pixel centres lie at integers, so a width of 100 has its centre at 49.5. The offset is halved
// too: 20 moves the centre by 10 pixels.
double centreOf(double offset, int32_t size) { return (double(size) - 1.0 + offset) / 2.0; }

// The radial transforms: within the radius about the centre, a position at
// distance r (d = r / radius) moves to the centre plus its offset scaled by
// scale(d) or turned by turn(d) radians.
template <class Scale>
void scaleWithin(BackwardMap &map, double cx, double cy, double rx, double ry, Scale &&scale) {
  // Written as a negated comparison so that a NaN radius is turned away along with zero and
  // negative ones.
  if (!(rx > 0) || !(ry > 0)) return;
  map.moveAll([&](int32_t, int32_t, double &x, double &y) {
    const double dx = x - cx, dy = y - cy, u = dx / rx, v = dy / ry;
    const double d = std::sqrt(u * u + v * v);
    // The centre is skipped because some scale functions divide by d; positions on or beyond the
    // rim stay as they are.
    if (!(d > 0) || !(d < 1)) return;
    const double k = scale(d);
    x = cx + dx * k;
    y = cy + dy * k;
  });
}

template <class Turn>
void turnWithin(BackwardMap &map, double cx, double cy, double radius, Turn &&turn) {
  if (!(radius > 0)) return;
  map.moveAll([&](int32_t, int32_t, double &x, double &y) {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy) / radius;
    if (!(d < 1)) return;
    // The angle is negated because turning the source position one way turns the visible picture
    // the other way.
    const double a = -turn(d), c = std::cos(a), s = std::sin(a);
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
  });
}

// A triangle wave of period 1 in [-1, 1], 0 at 0 and rising like a sine.
double zigZag(double t) { return 4.0 * std::fabs(t - std::floor(t + 0.75) + 0.25) - 1.0; }

template <class Shape>
void straightWaves(BackwardMap &map, double amplitude, double wavelength, int32_t mode, Shape &&shape) {
  if (!(wavelength > 0)) return;
  map.moveAll([&](int32_t, int32_t, double &x, double &y) {
    // Both old coordinates are kept so that the shift in y uses x as it was before its own shift.
    // Mode 0 moves x alone, mode 1 y alone, any other value both.
    const double ox = x, oy = y;
    if (mode != 1) x = ox + amplitude * shape(oy / wavelength);
    if (mode != 0) y = oy + amplitude * shape(ox / wavelength);
  });
}

void bumpMap(const Transform &t, BackwardMap &map) {
  const int32_t width = t.width, height = t.height;
  const float strength = float(t.v[0]);
  const int64_t lastX = t.mapWidth - 1, lastY = t.mapHeight - 1;
  const auto clampIndex = [](int64_t v, int64_t last) { return v < 0 ? 0 : v > last ? last : v; };
  map.moveAll([&](int32_t, int32_t, double &x, double &y) {
    const float px = float(x), py = float(y);
    // The position is clamped to the image before scaling, so the index stays within the map: with
    // width 200 and mapWidth 50, pixel 100 reads column 25.
    const int64_t cx = clampIndex(int64_t(std::floor(px)), width - 1) * t.mapWidth / width;
    const int64_t cy = clampIndex(int64_t(std::floor(py)), height - 1) * t.mapHeight / height;
    auto at = [&](int64_t mx, int64_t my) {
      return int32_t(t.map[size_t(clampIndex(my, lastY)) * size_t(t.mapWidth) + size_t(clampIndex(mx, lastX))]);
    };
    // The slope is the difference of the two neighbours on each axis, with indices past the border
    // clamped. Neighbours of 0 and 255 at strength 20 move the position by 20 x 255 / 510 = 10
    // pixels; a flat area moves nothing.
    const float gx = float(at(cx + 1, cy) - at(cx - 1, cy)), gy = float(at(cx, cy + 1) - at(cx, cy - 1));
    x = px + strength * gx / 510.0f;
    y = py + strength * gy / 510.0f;
  });
}

double marbleNoise(uint64_t seed, double x, double y) {
  // Each layer has twice the frequency and half the weight of the one before; 1.75 is the sum of
  // the weights.
  const double n = valueNoiseAt(seed, x, y) + 0.5 * valueNoiseAt(seed + 1, x * 2, y * 2) +
                   0.25 * valueNoiseAt(seed + 2, x * 4, y * 4);
  return n / 1.75 * 2.0 - 1.0;  // about -1..1
}

}  // namespace

void moveThrough(const Transform &t, BackwardMap &map) {
  const int32_t w = t.width, h = t.height;
  const double *v = t.v;
  switch (t.kind) {
    case Kind::BumpMap: bumpMap(t, map); return;
    case Kind::Elliptical: {
      const bool bulge = t.mode == 0;
      // Both formulas reach 1 at the rim, so no seam shows. At d = 0.5 the bulge scales by 0.667
      // and reads from 0.333 of the radius, enlarging the middle; the other reads from 0.707 and
      // shrinks it.
      scaleWithin(map, centreOf(v[2], w), centreOf(v[3], h), v[0], v[1], [bulge](double d) {
        return bulge ? std::asin(d) / (d * kPi / 2) : std::sin(d * kPi / 2) / d;
      });
      return;
    }
    case Kind::Lens:
      // The scale grows from 0.5 near the centre, a twofold enlargement, to 1 at the rim; d = 0.6
      // gives 1 - 0.8 / 2 = 0.6.
      scaleWithin(map, centreOf(v[1], w), centreOf(v[2], h), v[0], v[0],
                  [](double d) { return 1.0 - std::sqrt(1.0 - d * d) / 2.0; });
      return;
    case Kind::Marble: {
      const double amount = 4.0 * v[0], sx = v[1], sy = v[2];
      if (!(sx > 0) || !(sy > 0)) return;
      map.moveAll([&](int32_t, int32_t, double &x, double &y) {
        const double nx = x / sx, ny = y / sy;
        // Both shifts are worked out from the same incoming position before either coordinate
        // changes.
        const double mx = amount * marbleNoise(kMarbleSeedX, nx, ny), my = amount * marbleNoise(kMarbleSeedY, nx, ny);
        x += mx;
        y += my;
      });
      return;
    }
    case Kind::Offset: {
      const double dx = v[0], dy = v[1];
      const bool wrap = t.mode == 2;
      map.moveAll([&](int32_t, int32_t, double &x, double &y) {
        x -= dx;
        y -= dy;
        if (wrap) {
          // Using floor wraps negative positions as well: with w = 100, -30 has floor -1 and
          // becomes 70.
          x -= double(w) * std::floor(x / double(w));
          y -= double(h) * std::floor(y / double(h));
        }
      });
      return;
    }
    case Kind::Pinch: {
      // A setting of 50 gives s = 0 and no change. At 100, s = 1 and d = 0.5 scales by 1.414,
      // drawing the picture inwards; at 0, s = -1 scales by 0.707 and swells it.
      const double s = (v[1] - 50.0) / 50.0;
      scaleWithin(map, centreOf(v[2], w), centreOf(v[3], h), v[0], v[0],
                  [s](double d) { return std::pow(std::sin(d * kPi / 2), -s); });
      return;
    }
    case Kind::Ripple: {
      const double radius = v[0], wavelength = v[1], amplitude = v[2];
      if (!(wavelength > 0)) return;
      const bool fade = t.mode == 0;
      scaleWithin(map, centreOf(v[3], w), centreOf(v[4], h), radius, radius, [&](double d) {
        // r is above zero here because scaleWithin skips the centre. With radius 50, wavelength 20
        // and amplitude 4, r = 5 sits on a crest and reads from 5 + 4 x 0.9 = 8.6 when fading.
        const double r = d * radius;
        return (r + amplitude * std::sin(2 * kPi * r / wavelength) * (fade ? 1.0 - d : 1.0)) / r;
      });
      return;
    }
    case Kind::Spin: {
      const double angle = v[1] * kPi / 180;
      // The turn is full at the centre and fades to none at the rim: 90 degrees leaves 45 at half
      // the radius.
      turnWithin(map, centreOf(v[2], w), centreOf(v[3], h), v[0], [angle](double d) { return angle * (1 - d); });
      return;
    }
    case Kind::SpinWave: {
      const double angle = v[1] * kPi / 180, waves = v[2];
      // The cosine swings the turn back and forth, v[2] cycles from centre to rim, while the same
      // linear fade closes it at the edge.
      turnWithin(map, centreOf(v[3], w), centreOf(v[4], h), v[0],
                 [&](double d) { return angle * (1 - d) * std::cos(2 * kPi * waves * d); });
      return;
    }
    case Kind::Wave: straightWaves(map, v[0], v[1], t.mode, [](double u) { return std::sin(2 * kPi * u); }); return;
    case Kind::Wow: {
      const double sign = t.mode == 0 ? 1.0 : -1.0;
      // The sine is zero at centre and rim, so the strongest turn, a quarter circle, falls at half
      // the radius.
      turnWithin(map, centreOf(0, w), centreOf(0, h), v[0],
                 [sign](double d) { return sign * kPi / 2 * std::sin(kPi * d); });
      return;
    }
    case Kind::ZigZag: straightWaves(map, v[0], v[1], t.mode, zigZag); return;
    case Kind::Random: {
      // The cap keeps the cast and the span small, and the fraction is dropped, so a reach below 1
      // changes nothing.
      const int64_t reach = int64_t(std::min(v[0], 1.0e6));
      if (reach <= 0) return;
      const uint64_t span = uint64_t(2 * reach + 1);
      map.moveAll([&](int32_t x, int32_t y, double &sx, double &sy) {
        // The hash depends only on the destination pixel, so the scatter does not vary with the
        // order of the bands. Its low half drives x and its high half y; a reach of 3 gives span 7
        // and shifts of -3 to 3.
        const uint64_t bits = hashXY(kFrostSeed, x, y);
        sx = double(int64_t(uint32_t(bits) % span) - reach) + sx;
        sy = double(int64_t(uint32_t(bits >> 32) % span) - reach) + sy;
      });
      return;
    }
  }
}

}  // namespace mur::fx
