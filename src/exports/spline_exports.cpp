// Splines and the point warp.
#include "brush/spline.h"
#include "document/warp.h"
#include "exports/guard.h"

using namespace mur;

// The coordinates are unsigned values; the result carries no meaning.
MUR_EXPORT int32_t MUR_CalcSpline3(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                                   int32_t) {
  calcSpline3(uint32_t(x1), uint32_t(y1), uint32_t(x2), uint32_t(y2), uint32_t(x3), uint32_t(y3));
  return 0;
}
MUR_EXPORT int32_t MUR_GetSplinePointCount(void) { return splinePointCount(); }
MUR_EXPORT int32_t MUR_GetSplinePointX(int32_t index) { return splinePointX(index); }
MUR_EXPORT int32_t MUR_GetSplinePointY(int32_t index) { return splinePointY(index); }

// No failure text: a copy that cannot be had leaves everything as it was.
MUR_EXPORT void MUR_WarpPointToPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  guardWithoutText([&] { warpPointToPoint(x1, y1, x2, y2); });
}
