// The last spline the host asked for: its three control points and the
// points of the curve through them, which the host reads back one by one.
#pragma once

#include <cstdint>

namespace mur {

struct SplinePoint {
  double x = 0, y = 0, z = 0;
};

struct SplineState {
  static constexpr int32_t kCurvePoints = 100;
  SplinePoint control[3];
  SplinePoint curve[kCurvePoints];
  int32_t count = 0;  // 0 until the first curve
};

}  // namespace mur
