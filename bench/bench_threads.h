// The thread setting of one benchmark run, for the engine and for OpenCV
// beside it: the argument 1 is one thread, 0 every core.
#pragma once

#include <opencv2/core/utility.hpp>

#include <cstdint>

#include "murlib.h"

namespace bench {

class BenchThreads {
 public:
  explicit BenchThreads(int64_t arg) : saved_(cv::getNumThreads()) {
    MUR_SetThreadCount(int32_t(arg));
    cv::setNumThreads(arg == 1 ? 1 : saved_);
  }
  ~BenchThreads() {
    MUR_SetThreadCount(0);
    cv::setNumThreads(saved_);
  }
  BenchThreads(const BenchThreads &) = delete;
  BenchThreads &operator=(const BenchThreads &) = delete;

 private:
  int saved_;
};

}  // namespace bench
