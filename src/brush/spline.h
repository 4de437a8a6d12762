// The spline service: the host hands three points and reads back 100 points
// of a curve through them, one coordinate at a time.
//
// The curve is the quadratic through the three points, met at the parameter
// values 0, 1/2 and 1 (the middle point half way along, which is what the
// curve's parameter of 50 per cent asks), sampled at t = i / 99 for
// i = 0..99: the first sample is the first point, the last the third.
// Evaluated in double precision with every z 0.
#pragma once

#include <cstdint>

#include "core/spline_state.h"

namespace mur {

// count points of the quadratic through control[0..2], evenly in its
// parameter from the first point to the last; count of 1 gives the first.
void quadraticThrough(const SplinePoint control[3], SplinePoint *out, int32_t count);

// The coordinates are taken as unsigned 32-bit values (modulo 2^32).
void calcSpline3(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t x3, uint32_t y3);
int32_t splinePointCount();
// A coordinate of curve point index truncated toward zero and taken modulo
// 2^32, so an unsigned input comes back with its own bits. An index below 0
// reads the first point, one at or beyond the count the last; 0 before any
// curve.
int32_t splinePointX(int32_t index);
int32_t splinePointY(int32_t index);

}  // namespace mur
