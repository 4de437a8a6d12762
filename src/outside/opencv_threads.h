// OpenCV keeps its own thread pool setting; an OpenCV call made for the
// engine runs on as many threads as the engine's parallel layer allows and
// leaves the setting as it found it.
#pragma once

#include <opencv2/core/utility.hpp>

#include "core/parallel.h"

namespace mur {

class OpenCvThreads {
 public:
  OpenCvThreads() : saved_(cv::getNumThreads()) {
    if (const int32_t n = parallel::threadCount(); n > 0) cv::setNumThreads(n);
  }
  ~OpenCvThreads() {
    if (parallel::threadCount() > 0) cv::setNumThreads(saved_);
  }
  OpenCvThreads(const OpenCvThreads &) = delete;
  OpenCvThreads &operator=(const OpenCvThreads &) = delete;

 private:
  int saved_;
};

}  // namespace mur
