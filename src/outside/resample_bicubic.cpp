/*
 * Wraps the caller's packed pixels as OpenCV matrices without copying, resizes them bicubically on
 * the engine's thread count, and reports a standard exception as false.
 */
#include <opencv2/imgproc.hpp>

#include "outside/opencv_threads.h"
#include "outside/resample_filters.h"

namespace mur {

bool resampleBicubic(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh) {
  if (!src || !dst || sw < 1 || sh < 1 || dw < 1 || dh < 1) return false;
  try {
    // cv::Mat takes a mutable pointer; the input is only read.
    const cv::Mat in(sh, sw, CV_8UC4, const_cast<uint8_t *>(src));
    cv::Mat out(dh, dw, CV_8UC4, dst);
    OpenCvThreads threads;
    cv::resize(in, out, out.size(), 0, 0, cv::INTER_CUBIC);
    return out.data == dst;  // OpenCV wrote into the caller's block
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace mur
