// The spline service: the curve through three points and how its points
// are read back.
#include <algorithm>
#include <climits>

#include "brush/spline.h"

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Spline = FreshEngine;

TEST_F(Spline, BeforeAnyCurveEveryQueryIsZero) {
  EXPECT_EQ(MUR_GetSplinePointCount(), 0);
  for (int32_t index : {0, 5, 99, 150, -1, INT_MIN}) {
    EXPECT_EQ(MUR_GetSplinePointX(index), 0) << index;
    EXPECT_EQ(MUR_GetSplinePointY(index), 0) << index;
  }
}

TEST_F(Spline, RunsFromTheFirstPointToTheThirdAndClampsIndexes) {
  MUR_CalcSpline3(10, 20, 300, 40, 500, 600, 12345);
  EXPECT_EQ(MUR_GetSplinePointCount(), 100);
  EXPECT_EQ(MUR_GetSplinePointX(0), 10);
  EXPECT_EQ(MUR_GetSplinePointY(0), 20);
  EXPECT_EQ(MUR_GetSplinePointX(99), 500);
  EXPECT_EQ(MUR_GetSplinePointY(99), 600);
  // Beyond the count: the last point; below 0: the first.
  for (int32_t index : {100, 150, INT_MAX}) {
    EXPECT_EQ(MUR_GetSplinePointX(index), MUR_GetSplinePointX(99));
    EXPECT_EQ(MUR_GetSplinePointY(index), MUR_GetSplinePointY(99));
  }
  for (int32_t index : {-1, -100, INT_MIN}) {
    EXPECT_EQ(MUR_GetSplinePointX(index), 10);
    EXPECT_EQ(MUR_GetSplinePointY(index), 20);
  }
  // A new curve replaces the old.
  MUR_CalcSpline3(1, 2, 3, 4, 5, 6, 0);
  EXPECT_EQ(MUR_GetSplinePointCount(), 100);
  EXPECT_EQ(MUR_GetSplinePointX(99), 5);
}

TEST_F(Spline, EvenlySpacedPointsGiveTheLineSampledEvenly) {
  MUR_CalcSpline3(0, 0, 50, 100, 100, 200, 0);
  for (int32_t i = 0; i < 100; ++i) {
    EXPECT_EQ(MUR_GetSplinePointX(i), 100 * i / 99) << i;
    EXPECT_EQ(MUR_GetSplinePointY(i), 200 * i / 99) << i;
  }
}

TEST_F(Spline, PassesThroughTheMiddlePointHalfWay) {
  // y = 400 t (1 - t) peaks at the middle point (50, 100) between samples
  // 49 and 50, and z stays 0.
  MUR_CalcSpline3(0, 0, 50, 100, 100, 0, 0);
  int32_t highest = 0;
  for (int32_t i = 0; i < 100; ++i) highest = std::max(highest, MUR_GetSplinePointY(i));
  EXPECT_EQ(highest, 99);
  EXPECT_EQ(MUR_GetSplinePointY(49), 99);
  EXPECT_EQ(MUR_GetSplinePointY(50), 99);
  EXPECT_EQ(MUR_GetSplinePointX(49), 49);
  EXPECT_EQ(MUR_GetSplinePointX(50), 50);
  for (const SplinePoint &p : engine().spline.curve) EXPECT_EQ(p.z, 0.0);
}

TEST_F(Spline, CoordinatesTruncateTowardZero) {
  // x = 200 t^2 - 100 t dips below 0: at t = 25/99 it is -12.499.
  MUR_CalcSpline3(0, 0, 0, 0, 100, 0, 0);
  EXPECT_EQ(MUR_GetSplinePointX(25), -12);
}

TEST_F(Spline, UnsignedInputsComeBackWithTheirOwnBits) {
  // -1 and INT_MIN are the unsigned 4294967295 and 2147483648: out of the
  // int32 range as values, returned modulo 2^32. Equal points give exactly
  // that value all along, not a hair below it.
  MUR_CalcSpline3(-1, INT_MIN, -1, INT_MIN, -1, INT_MIN, 0);
  for (int32_t i : {0, 42, 99}) {
    EXPECT_EQ(MUR_GetSplinePointX(i), -1) << i;
    EXPECT_EQ(MUR_GetSplinePointY(i), INT_MIN) << i;
  }
  EXPECT_EQ(engine().spline.control[0].x, 4294967295.0);
  EXPECT_EQ(engine().spline.control[1].y, 2147483648.0);
  // Points all at 3e9 give 3e9 everywhere, beyond INT_MAX.
  MUR_CalcSpline3(int32_t(3000000000u), 0, int32_t(3000000000u), 0, int32_t(3000000000u), 0, 0);
  EXPECT_EQ(MUR_GetSplinePointX(57), int32_t(3000000000u));
  // A curve that climbs past 2^32 wraps: from 0 through 2^32 - 1 to 2^32 - 1
  // it overshoots by about an eighth near t = 3/4.
  MUR_CalcSpline3(0, 0, -1, 0, -1, 0, 0);
  const long double m = 4294967295.0L, t = 74.0L / 99.0L;
  const long double value = m * (1.0L - 2.0L * (t - 0.5L) * (t - 1.0L));
  ASSERT_GT(value, 4294967296.0L);
  const int64_t wrapped = int64_t(value) - (int64_t(1) << 32);
  EXPECT_NEAR(double(MUR_GetSplinePointX(74)), double(wrapped), 1.0);
}

TEST(QuadraticThrough, ACountOfOneGivesTheFirstPoint) {
  const SplinePoint control[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  SplinePoint out[2];
  quadraticThrough(control, out, 1);
  EXPECT_EQ(out[0].x, 1.0);
  EXPECT_EQ(out[0].z, 3.0);
  quadraticThrough(control, out, 2);
  EXPECT_EQ(out[1].y, 8.0);
}

}  // namespace
}  // namespace mur::test
