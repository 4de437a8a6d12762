#include "stroke_path.h"

#include <algorithm>
#include <cmath>

namespace murhost {
namespace {

PenPoint lerp(const PenPoint &a, const PenPoint &b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.pressure + (b.pressure - a.pressure) * t};
}

}  // namespace

double DabSpacer::step(double pressure) const {
  const double side = std::max(1.0, size_ * std::clamp(pressure, 0.0, 1.0));
  return std::max(1.0, spacing_ * side);
}

void DabSpacer::start(const PenPoint &p, std::vector<PenPoint> &dabs) {
  dabs.push_back(p);
  last_ = p;
  walked_ = 0;
  started_ = true;
}

void DabSpacer::moveTo(const PenPoint &p, std::vector<PenPoint> &dabs) {
  if (!started_) return start(p, dabs);
  const double length = std::hypot(p.x - last_.x, p.y - last_.y);
  double at = 0;  // distance along this segment
  auto along = [&](double d) { return length > 0 ? lerp(last_, p, d / length) : p; };
  for (;;) {
    // The step follows the pressure where the pen is; a step that shrank
    // below the distance already walked places the next dab at once.
    const double toNext = std::max(0.0, step(along(at).pressure) - walked_);
    if (at + toNext > length) break;
    at += toNext;
    walked_ = 0;
    dabs.push_back(along(at));
  }
  walked_ += length - at;
  last_ = p;
}

std::vector<PenPoint> bezierPoints(const PenPoint &p0, const PenPoint &p1, const PenPoint &p2, const PenPoint &p3,
                                   double maxStep) {
  // The curve moves at most 3 x its longest control leg per unit of t, so
  // that many steps keep each one within maxStep.
  const double leg = std::max({std::hypot(p1.x - p0.x, p1.y - p0.y), std::hypot(p2.x - p1.x, p2.y - p1.y),
                               std::hypot(p3.x - p2.x, p3.y - p2.y)});
  const int steps = std::max(1, int(std::ceil(3 * leg / std::max(maxStep, 0.01))));
  std::vector<PenPoint> out;
  out.reserve(size_t(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
                   p0.pressure + (p3.pressure - p0.pressure) * t});
  }
  return out;
}

}  // namespace murhost
