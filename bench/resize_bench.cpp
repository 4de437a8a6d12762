// Bicubic resampling of a 3840 x 2160 RGBA32 picture to 1920 x 1080: the
// engine's "Bicubic" against OpenCV's cv::resize (INTER_CUBIC) called
// directly, on one thread and on all; and the named "Cubic 2" kernel, which
// widens with the reduction (8 x 8 taps here) for reference.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "murlib.h"
#include "outside/resample_filters.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kSrcW = 3840, kSrcH = 2160, kDstW = 1920, kDstH = 1080;

const std::vector<uint8_t> &source() {
  static const std::vector<uint8_t> p = makePicture(kSrcW, kSrcH, 7, true);
  return p;
}

void BM_Resize_Engine(benchmark::State &state) {
  MUR_SetThreadCount(int32_t(state.range(0)));
  std::vector<uint8_t> out(size_t(kDstW) * kDstH * 4);
  for (auto _ : state) {
    mur::resampleBicubic(source().data(), kSrcW, kSrcH, out.data(), kDstW, kDstH);
    benchmark::DoNotOptimize(out.data());
  }
  MUR_SetThreadCount(0);
}

void BM_Resize_Cubic2Kernel(benchmark::State &state) {
  MUR_SetThreadCount(int32_t(state.range(0)));
  std::vector<uint8_t> out(size_t(kDstW) * kDstH * 4);
  for (auto _ : state) {
    mur::resampleFiltered(source().data(), kSrcW, kSrcH, out.data(), kDstW, kDstH, mur::ResampleFilter::Cubic2);
    benchmark::DoNotOptimize(out.data());
  }
  MUR_SetThreadCount(0);
}

void BM_Resize_OpenCV(benchmark::State &state) {
  const int before = cv::getNumThreads();
  cv::setNumThreads(state.range(0) == 1 ? 1 : before);
  const cv::Mat in(kSrcH, kSrcW, CV_8UC4, const_cast<uint8_t *>(source().data()));
  cv::Mat out;
  for (auto _ : state) {
    cv::resize(in, out, cv::Size(kDstW, kDstH), 0, 0, cv::INTER_CUBIC);
    benchmark::DoNotOptimize(out.data);
  }
  cv::setNumThreads(before);
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_Resize_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resize_Cubic2Kernel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resize_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
