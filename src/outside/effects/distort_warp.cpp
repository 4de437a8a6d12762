/*
 * Checks both views and both quadrilaterals, clips the source corners' bounding box to the image,
 * then gives OpenCV one matrix that leads from a destination pixel back into that box. Both
 * quadrilaterals go through the same collinearity test, but a flat source refuses the call while a
 * flat target, like a box wholly off the image, only fills dst.
 */
#include "outside/effects/distort_warp.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "outside/opencv_threads.h"

namespace mur::fx {
namespace {

// Twice the signed area of the triangle a, b, c, exact for any 32-bit corners.
__int128 cross(const Corner &a, const Corner &b, const Corner &c) {
  // A difference of two 32-bit values needs 33 bits, and the products of two such differences no
  // longer fit 64.
  const __int128 bx = int64_t(b.x) - a.x, by = int64_t(b.y) - a.y, cx = int64_t(c.x) - a.x, cy = int64_t(c.y) - a.y;
  return bx * cy - by * cx;
}

void fillView(const ImageView &v, const uint8_t colour[4]) {
  for (int32_t y = 0; y < v.height; ++y) {
    uint8_t *p = v.row(y);
    for (int32_t x = 0; x < v.width; ++x, p += v.channels)
      for (int32_t c = 0; c < v.channels; ++c) p[c] = colour[c];
  }
}

}  // namespace

// Each pass leaves out one corner and tests the other three. The area is an exact integer, so
// comparing with 0 needs no tolerance: (0,0), (4,0), (8,0), (0,5) fails once the last corner is
// left out.
bool degenerateQuad(const Corner q[4]) {
  for (int skip = 0; skip < 4; ++skip) {
    const Corner &a = q[(skip + 1) % 4], &b = q[(skip + 2) % 4], &c = q[(skip + 3) % 4];
    if (cross(a, b, c) == 0) return true;
  }
  return false;
}

bool polygonWarp(const ImageView &src, const ImageView &dst, const Corner source[4], const Corner target[4],
                 const uint8_t uncovered[4]) noexcept {
  if (!src.valid() || !dst.valid() || src.channels != dst.channels) return false;
  const size_t srcBytes = src.rowBytes * size_t(src.height), dstBytes = dst.rowBytes * size_t(dst.height);
  // The spans include row padding, so two views lying side by side in one buffer also count as
  // overlapping.
  if (src.data < dst.data + dstBytes && dst.data < src.data + srcBytes) return false;
  if (degenerateQuad(source)) return false;
  int64_t left = source[0].x, right = left, top = source[0].y, bottom = top;
  for (int k = 1; k < 4; ++k) {
    left = std::min<int64_t>(left, source[k].x), right = std::max<int64_t>(right, source[k].x);
    top = std::min<int64_t>(top, source[k].y), bottom = std::max<int64_t>(bottom, source[k].y);
  }
  // Both ends are inclusive. Corners from 120 to 150 on an image 100 wide become left 120 and
  // right 99, and that crossing marks an empty box.
  left = std::max<int64_t>(left, 0), top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, src.width - 1), bottom = std::min<int64_t>(bottom, src.height - 1);
  if (degenerateQuad(target) || left > right || top > bottom) {
    fillView(dst, uncovered);
    return true;
  }
  try {
    OpenCvThreads threads;
    // The target corners are the input side because the matrix runs backwards; WARP_INVERSE_MAP
    // below makes OpenCV use it without inverting it.
    cv::Point2f from[4], to[4];
    for (int k = 0; k < 4; ++k) {
      from[k] = cv::Point2f(float(target[k].x), float(target[k].y));
      to[k] = cv::Point2f(float(source[k].x), float(source[k].y));
    }
    // Target to source, then into the clipped box.
    cv::Mat back = cv::getPerspectiveTransform(from, to);
    const cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, -double(left), 0, 1, -double(top), 0, 0, 1);
    back = shift * back;
    // Stops a matrix holding NaN or infinity before any pixel is sampled.
    if (!cv::checkRange(back)) return false;
    const int type = CV_8UC(src.channels);
    const cv::Mat whole(src.height, src.width, type, src.data, src.rowBytes);
    const cv::Mat box = whole(cv::Rect(int(left), int(top), int(right - left + 1), int(bottom - top + 1)));
    cv::Mat out(dst.height, dst.width, type, dst.data, dst.rowBytes);
    cv::warpPerspective(box, out, back, out.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                        cv::Scalar(uncovered[0], uncovered[1], uncovered[2], uncovered[3]));
    // OpenCV gives an output a new block when its size or type does not match, so an unchanged
    // pointer shows that the pixels went into dst.
    return out.data == dst.data;
  } catch (...) {
    return false;
  }
}

}  // namespace mur::fx
