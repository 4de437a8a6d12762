// The own filters on a 1920 x 1080 partly transparent RGBA32 picture, and
// the Gaussian blur they use (our imaging call, on OpenCV) against
// cv::GaussianBlur with the same kernel, on one thread and on all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "imaging/own_filters.h"
#include "bench_threads.h"
#include "murlib.h"
#include "outside/blur.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;
constexpr float kRadius = 10.0f;

const std::vector<uint8_t> &picture() {
  static const std::vector<uint8_t> p = makePicture(kW, kH, 11, true);
  return p;
}

void runFilter(benchmark::State &state, const char *name, int32_t l1, int32_t l2, int32_t l3) {
  const BenchThreads threads(state.range(0));
  std::vector<uint8_t> src = picture(), dst(src.size());
  for (auto _ : state) {
    // Not in place: the entry copies the source in first, so every round
    // starts from the same picture.
    mur::ApplyNamedFilterToBuffers(src.data(), dst.data(), kW, kH, name, 0, l1, l2, l3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0);
    benchmark::DoNotOptimize(dst.data());
  }
}

void BM_Filter_ValueBlur(benchmark::State &state) { runFilter(state, "Value Blur", 0, 500, 0); }
void BM_Filter_NoiseReduction(benchmark::State &state) { runFilter(state, "Noise Reduction", 500, 100, 0); }
void BM_Filter_AdaptiveBlur(benchmark::State &state) { runFilter(state, "Adaptive Blur", 700, 500, 500); }

void BM_GaussianBlur_Engine(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  std::vector<uint8_t> out(picture().size());
  for (auto _ : state) {
    mur::gaussianBlurImage(picture(), kW, kH, 4, size_t(kW) * 4, out, size_t(kW) * 4, kRadius, 15);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_GaussianBlur_OpenCV(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  const cv::Mat in(kH, kW, CV_8UC4, const_cast<uint8_t *>(picture().data()));
  const int side = 2 * int(std::ceil(kRadius)) + 1;
  cv::Mat out;
  for (auto _ : state) {
    cv::GaussianBlur(in, out, cv::Size(side, side), kRadius / 3.0, kRadius / 3.0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(out.data);
  }
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_Filter_ValueBlur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter_NoiseReduction)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter_AdaptiveBlur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlur_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlur_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
