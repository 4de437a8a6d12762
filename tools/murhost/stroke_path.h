// Where the dabs of a stroke go: the host walks the pen's path and stamps a
// dab every quarter of the dab's side, so the dabs overlap into a line
// whatever the size. Geometry only; the engine is not called.
#pragma once

#include <vector>

namespace murhost {

struct PenPoint {
  double x, y;
  double pressure;  // 0-1: scales the dab's side and opacity
};

class DabSpacer {
 public:
  // brushSize: the dab's side at full pressure; spacing: the step between
  // dabs as a fraction of the side at the pressure there (at least 1 pixel).
  explicit DabSpacer(double brushSize, double spacing = 0.25) : size_(brushSize), spacing_(spacing) {}

  // Pen down: the first dab goes at p.
  void start(const PenPoint &p, std::vector<PenPoint> &dabs);
  // Pen moves on to p: dabs along the way, pressure interpolated; the
  // distance walked since the last dab carries over to the next segment.
  void moveTo(const PenPoint &p, std::vector<PenPoint> &dabs);
  bool started() const { return started_; }
  void setBrushSize(double brushSize) { size_ = brushSize; }

  double step(double pressure) const;

 private:
  double size_, spacing_;
  PenPoint last_{0, 0, 0};
  double walked_ = 0;  // since the last dab
  bool started_ = false;
};

// A cubic Bezier from p0 to p3 as a polyline of steps of about maxStep
// pixels; the pressure goes linearly from p0's to p3's. Includes both ends.
std::vector<PenPoint> bezierPoints(const PenPoint &p0, const PenPoint &p1, const PenPoint &p2, const PenPoint &p3,
                                   double maxStep = 2.0);

}  // namespace murhost
