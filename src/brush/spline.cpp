#include "brush/spline.h"

#include <cmath>

#include "core/engine_state.h"

namespace mur {
namespace {

// The quadratic through a, b and c at t = 0, 1/2 and 1 as
// a + t (4b - 3a - c) + t^2 (2a - 4b + 2c): the coefficients of integer
// points are exact, so equal points give a constant and t = 1 gives c.
double quadraticAt(double t, double a, double b, double c) {
  return a + t * ((4.0 * b - 3.0 * a - c) + t * (2.0 * a - 4.0 * b + 2.0 * c));
}

// The curve stays within a few times 2^32 of the origin, so the truncated
// value fits 64 bits; the low 32 bits are the result.
int32_t wrapped(double v) { return int32_t(uint32_t(uint64_t(int64_t(std::trunc(v))))); }

const SplinePoint &pointAt(int32_t index) {
  const SplineState &s = engine().spline;
  if (index < 0 || s.count == 0) return s.curve[0];
  return s.curve[index < s.count ? index : s.count - 1];
}

}  // namespace

void quadraticThrough(const SplinePoint control[3], SplinePoint *out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const double t = count > 1 ? double(i) / double(count - 1) : 0.0;
    out[i] = {quadraticAt(t, control[0].x, control[1].x, control[2].x),
              quadraticAt(t, control[0].y, control[1].y, control[2].y),
              quadraticAt(t, control[0].z, control[1].z, control[2].z)};
  }
}

void calcSpline3(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t x3, uint32_t y3) {
  SplineState &s = engine().spline;
  s.control[0] = {double(x1), double(y1), 0.0};
  s.control[1] = {double(x2), double(y2), 0.0};
  s.control[2] = {double(x3), double(y3), 0.0};
  quadraticThrough(s.control, s.curve, SplineState::kCurvePoints);
  s.count = SplineState::kCurvePoints;
}

int32_t splinePointCount() { return engine().spline.count; }
int32_t splinePointX(int32_t index) { return wrapped(pointAt(index).x); }
int32_t splinePointY(int32_t index) { return wrapped(pointAt(index).y); }

}  // namespace mur
