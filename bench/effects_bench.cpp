// Two effect operations on a 1920 x 1080 RGBA32 picture beside the OpenCV
// call closest to them, on one thread and on all: the median (our entry
// checks, the plane handling and the masked commit around cv::medianBlur)
// and the linear motion blur (our integer row sums against cv::filter2D
// with the same line kernel).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench_threads.h"
#include "murlib.h"
#include "outside/effects/blur_ops.h"
#include "outside/effects/rank_ops.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kMedianRadius = 3;
constexpr float kDistance = 20.0f;
constexpr int kSamples = 21;

std::vector<uint8_t> &picture() {
  static std::vector<uint8_t> p = makePicture(kW, kH, 11, false);
  return p;
}

mur::ImageView view(std::vector<uint8_t> &bytes) { return mur::packedView(bytes.data(), kW, kH, 4); }

void BM_Effect_Median_Engine(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  std::vector<uint8_t> out(picture().size());
  for (auto _ : state) {
    mur::effects::medianFilter(view(picture()), view(out), kMedianRadius, 15);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Effect_Median_OpenCV(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  const cv::Mat in(kH, kW, CV_8UC4, picture().data());
  cv::Mat out;
  for (auto _ : state) {
    cv::medianBlur(in, out, 2 * kMedianRadius + 1);
    benchmark::DoNotOptimize(out.data);
  }
}

void BM_Effect_MotionBlur_Engine(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  std::vector<uint8_t> out(picture().size());
  for (auto _ : state) {
    mur::effects::motionBlur(view(picture()), view(out), 0.0f, kDistance, kSamples, 0);
    benchmark::DoNotOptimize(out.data());
  }
}

// The same 21 taps along a horizontal line, as an OpenCV kernel.
void BM_Effect_MotionBlur_OpenCV(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  const cv::Mat in(kH, kW, CV_8UC4, picture().data());
  const cv::Mat kernel = cv::Mat::ones(1, kSamples, CV_32F) / float(kSamples);
  cv::Mat out;
  for (auto _ : state) {
    cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(out.data);
  }
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_Effect_Median_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Effect_Median_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Effect_MotionBlur_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Effect_MotionBlur_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
