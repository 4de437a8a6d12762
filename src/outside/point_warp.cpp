/*
 * Slides the pixels around a point by computing, for each output pixel, where in the source its
 * colour comes from, and letting OpenCV interpolate there. A caller can ask for the changed box,
 * then the read box that covers its sources, and pass views of exactly those boxes to apply. The
 * push itself is fixed at construction, and the other methods only read it.
 */
#include "outside/point_warp.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/opencv_threads.h"

namespace mur {
namespace {

constexpr double kMinimumRadius = 4.0;
constexpr int32_t kBandRows = 16;

// v clamped to [0, limit] before it becomes an integer, so far-off points
// stay well defined.
int32_t clampedEdge(double v, int32_t limit) { return int32_t(std::clamp(v, 0.0, double(limit))); }

PixelBox clippedBox(double left, double top, double right, double bottom, int32_t width, int32_t height) {
  PixelBox b{clampedEdge(left, width), clampedEdge(top, height), clampedEdge(right, width),
             clampedEdge(bottom, height)};
  // A box wholly outside the picture has both edges clamped to the same side, such as -50 and -20
  // to 0 and 0; it is returned as all zeros.
  if (b.empty()) return {};
  return b;
}

}  // namespace

// The differences are taken in 64 bits because two int32_t positions can lie further apart than
// int32_t holds. radius_ uses dx_ and dy_, so it must stay declared after them. A move of (3, 4)
// gives radius 10; a move of one pixel gets the minimum, 4.
PointPush::PointPush(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) noexcept
    : fromX_(fromX),
      fromY_(fromY),
      dx_(double(int64_t(toX) - fromX)),
      dy_(double(int64_t(toY) - fromY)),
      radius_(std::max(2.0 * std::hypot(dx_, dy_), kMinimumRadius)) {}

bool PointPush::displaces(int64_t x, int64_t y) const {
  const double rx = double(x) - fromX_, ry = double(y) - fromY_;
  return moves() && rx * rx + ry * ry < radius_ * radius_;
}

PixelBox PointPush::changedBox(int32_t width, int32_t height) const {
  if (!moves() || width <= 0 || height <= 0) return {};
  // From 10 with radius 4 this covers 6 to 14, with 15 as the exclusive edge. Pixels exactly on
  // the radius are included though their weight is 0.
  return clippedBox(std::ceil(fromX_ - radius_), std::ceil(fromY_ - radius_), std::floor(fromX_ + radius_) + 1.0,
                    std::floor(fromY_ + radius_) + 1.0, width, height);
}

PixelBox PointPush::readBox(int32_t width, int32_t height) const {
  const PixelBox c = changedBox(width, height);
  if (c.empty()) return {};
  // The weight is at most 1, so no source position lies further off than the move itself; the
  // extra pixel is the second bilinear sample.
  const double gx = std::abs(dx_) + 1.0, gy = std::abs(dy_) + 1.0;
  return clippedBox(c.left - gx, c.top - gy, c.right + gx, c.bottom + gy, width, height);
}

bool PointPush::apply(const ImageView &source, const PixelBox &sourceBox, const ImageView &out,
                      const PixelBox &outBox) const noexcept {
  if (!source.valid() || !out.valid() || source.channels != out.channels || sourceBox.empty() || outBox.empty() ||
      source.width != sourceBox.width() || source.height != sourceBox.height() || out.width != outBox.width() ||
      out.height != outBox.height())
    return false;
  const double r2 = radius_ * radius_, inverse = 1.0 / r2;
  const int type = CV_8UC(source.channels);
  const cv::Mat in(source.height, source.width, type, source.data, source.rowBytes);
  // Rounded up: 40 rows make 3 bands, the last with 8 rows.
  const int32_t width = outBox.width(), bands = (outBox.height() + kBandRows - 1) / kBandRows;
  try {
    OpenCvThreads threads;
    // Band by band, so the map stays small and warm in the cache.
    parallel::forRows(bands, int64_t(width) * kBandRows, [&](int64_t first, int64_t last) {
      Buffer<float> mapX, mapY;
      mapX.allocate(size_t(width) * kBandRows);
      mapY.allocate(size_t(width) * kBandRows);
      for (int64_t band = first; band < last; ++band) {
        const int32_t top = int32_t(band) * kBandRows, rows = std::min(kBandRows, outBox.height() - top);
        for (int32_t j = 0; j < rows; ++j) {
          const double y = double(outBox.top + top + j), ry = y - fromY_;
          float *mx = mapX.data() + size_t(j) * size_t(width), *my = mapY.data() + size_t(j) * size_t(width);
          for (int32_t i = 0; i < width; ++i) {
            const double x = double(outBox.left + i), rx = x - fromX_;
            const double d2 = rx * rx + ry * ry, q = d2 * inverse;
            // Beyond the radius the polynomial would grow again, so it is cut to 0. For a push of
            // (3, 0) the radius is 6; 3 pixels right of the start q = 0.25 and w = 0.5625, so the
            // colour comes from 1.6875 pixels to the left.
            const double w = d2 < r2 ? (1.0 - q) * (1.0 - q) : 0.0;
            // Map positions count from the corner of sourceBox, because the source view holds only
            // that box.
            mx[i] = float(x - dx_ * w - sourceBox.left);
            my[i] = float(y - dy_ * w - sourceBox.top);
          }
        }
        cv::Mat dst(rows, width, type, out.row(top), out.rowBytes);
        const cv::Mat mx(rows, width, CV_32FC1, mapX.data()), my(rows, width, CV_32FC1, mapY.data());
        cv::remap(in, dst, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        // OpenCV reallocates a destination whose size or type does not fit; the pixels would then
        // miss the caller's memory, so this counts as a failure.
        if (dst.data != out.row(top)) throw std::bad_alloc();
      }
    });
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace mur
