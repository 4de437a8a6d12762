// Where a stroke's dabs go: a quarter of the dab's side apart along the
// path, whatever the pen's sampling, with the pressure of the place.
#include "stroke_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace murhost {
namespace {

std::vector<PenPoint> walk(const std::vector<PenPoint> &path, double size) {
  DabSpacer spacer(size);
  std::vector<PenPoint> dabs;
  for (const PenPoint &p : path) spacer.moveTo(p, dabs);
  return dabs;
}

TEST(DabSpacer, DabsFallAQuarterOfTheSideApartAtTheirPressure) {
  struct Case {
    double size, pressure, expectedStep;
  };
  // Full pressure, half pressure, and a tiny dab that still advances a pixel.
  for (const Case k : {Case{40, 1.0, 10}, Case{40, 0.5, 5}, Case{2, 1.0, 1}, Case{40, 0.0, 1}}) {
    const auto dabs = walk({{0, 7, k.pressure}, {100, 7, k.pressure}}, k.size);
    ASSERT_EQ(dabs.size(), size_t(100 / k.expectedStep) + 1) << k.size << " " << k.pressure;
    for (size_t i = 0; i < dabs.size(); ++i) {
      EXPECT_NEAR(dabs[i].x, i * k.expectedStep, 1e-9);
      EXPECT_EQ(dabs[i].y, 7);
      EXPECT_EQ(dabs[i].pressure, k.pressure);
    }
  }
}

TEST(DabSpacer, HowThePenSamplesThePathDoesNotMoveTheDabs) {
  // The same diagonal walked in one move and in 97 uneven ones.
  const auto once = walk({{10, 10, 1}, {310, 410, 1}}, 24);
  std::vector<PenPoint> fine{{10, 10, 1}};
  for (int i = 1; i <= 97; ++i) {
    const double t = std::pow(i / 97.0, 1.3);
    fine.push_back({10 + 300 * t, 10 + 400 * t, 1});
  }
  const auto many = walk(fine, 24);
  ASSERT_EQ(once.size(), many.size());
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_NEAR(once[i].x, many[i].x, 1e-6) << i;
    EXPECT_NEAR(once[i].y, many[i].y, 1e-6) << i;
    if (i > 0) {
      EXPECT_NEAR(std::hypot(once[i].x - once[i - 1].x, once[i].y - once[i - 1].y), 6.0, 1e-9);
    }
  }
}

TEST(DabSpacer, PressureIsThatOfTheDabsPlaceAndStepsFollowIt) {
  // Pressing in from 0 to 1 over 200 pixels: steps grow from 1 to 8 pixels.
  const auto dabs = walk({{0, 0, 0}, {200, 0, 1}}, 32);
  ASSERT_GT(dabs.size(), 30u);
  for (size_t i = 1; i < dabs.size(); ++i) {
    EXPECT_NEAR(dabs[i].pressure, dabs[i].x / 200, 1e-9);
    const double step = dabs[i].x - dabs[i - 1].x;
    EXPECT_NEAR(step, std::max(1.0, 0.25 * 32 * dabs[i - 1].pressure), 1e-9) << i;
  }
  // Lifting again: a step that shrank below the distance walked since the
  // last dab places the next dab at once, never behind the pen.
  const auto lifting = walk({{0, 0, 1}, {30, 0, 1}, {31, 0, 0}, {60, 0, 0}}, 80);
  for (size_t i = 1; i < lifting.size(); ++i) EXPECT_GE(lifting[i].x, lifting[i - 1].x) << i;
  EXPECT_NEAR(lifting.back().x, 60, 1.0);
}

TEST(DabSpacer, PenDownIsOneDabAndStandingStillAddsNone) {
  DabSpacer spacer(20);
  std::vector<PenPoint> dabs;
  EXPECT_FALSE(spacer.started());
  spacer.start({5, 6, 0.7}, dabs);
  EXPECT_TRUE(spacer.started());
  spacer.moveTo({5, 6, 0.7}, dabs);
  spacer.moveTo({5, 6, 0.9}, dabs);
  ASSERT_EQ(dabs.size(), 1u);
  EXPECT_EQ(dabs[0].x, 5);
  EXPECT_EQ(dabs[0].y, 6);
  EXPECT_EQ(dabs[0].pressure, 0.7);
}

TEST(BezierPoints, RunsFromTheFirstPointToTheLastInSmallSteps) {
  const PenPoint p0{0, 0, 0.2}, p1{0, 100, 0.5}, p2{200, 100, 0.5}, p3{200, 0, 1.0};
  const auto pts = bezierPoints(p0, p1, p2, p3, 2.0);
  ASSERT_GE(pts.size(), 2u);
  EXPECT_EQ(pts.front().x, 0);
  EXPECT_EQ(pts.front().y, 0);
  EXPECT_EQ(pts.front().pressure, 0.2);
  EXPECT_NEAR(pts.back().x, 200, 1e-9);
  EXPECT_NEAR(pts.back().y, 0, 1e-9);
  EXPECT_EQ(pts.back().pressure, 1.0);
  for (size_t i = 1; i < pts.size(); ++i) {
    EXPECT_LE(std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y), 2.0 + 1e-9) << i;
    EXPECT_GT(pts[i].pressure, pts[i - 1].pressure);
  }
  // The curve's top: at t = 1/2 it is at 3/4 of the control points' height.
  const PenPoint &mid = pts[pts.size() / 2];
  EXPECT_NEAR(mid.x, 100, 1e-6);
  EXPECT_NEAR(mid.y, 75, 1e-6);
}

TEST(BezierPoints, ControlPointsOnTheChordGiveTheStraightLine) {
  const auto pts = bezierPoints({0, 0, 1}, {30, 15, 1}, {60, 30, 1}, {90, 45, 1}, 1.0);
  for (const PenPoint &p : pts) EXPECT_NEAR(p.y, p.x / 2, 1e-9);
  // A curve of no length is still its two ends.
  EXPECT_EQ(bezierPoints({4, 4, 1}, {4, 4, 1}, {4, 4, 1}, {4, 4, 1}).size(), 2u);
}

}  // namespace
}  // namespace murhost
