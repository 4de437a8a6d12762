// Two of the noise, sharpen and edge operations on a 1920 x 1080 picture,
// beside the OpenCV calls doing the same pixel work alone: the unsharp mask
// (RGB24) against cv::GaussianBlur + cv::addWeighted, and the Canny detector
// (grey plane) against cv::GaussianBlur + cv::Canny. One thread and all.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench_threads.h"
#include "murlib.h"
#include "outside/effects/edge_ops.h"
#include "outside/effects/sharpen_ops.h"
#include "outside/imaging_ops.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;
// Both sides of each pair read these, so a change here keeps the engine and OpenCV on the same
// blur.
constexpr float kRadius = 2.2f, kSigma = 1.5f;

std::vector<uint8_t> &rgb24() {
  static std::vector<uint8_t> p = [] {
    const std::vector<uint8_t> rgba = makePicture(kW, kH, 11, false);
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    // The two indices advance together, four bytes read for three written. The source picture is
    // opaque, so leaving out alpha loses nothing.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) rgb[j] = rgba[i], rgb[j + 1] = rgba[i + 1], rgb[j + 2] = rgba[i + 2];
    return rgb;
  }();
  return p;
}

// Derived from rgb24(), so the first call may build both pictures. The benchmarks call it before
// their loops, which keeps that work out of the timing.
std::vector<uint8_t> &grey() {
  static std::vector<uint8_t> g = [] {
    std::vector<uint8_t> plane(size_t(kW) * kH);
    mur::greyFromRGB24(rgb24().data(), kW, kH, kW * 3, plane.data(), kW);
    return plane;
  }();
  return g;
}

void BM_EffectE_UnsharpMask_Engine(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  std::vector<uint8_t> out(rgb24().size());
  const mur::ImageView src = mur::packedView(rgb24().data(), kW, kH, 3), dst = mur::packedView(out.data(), kW, kH, 3);
  for (auto _ : state) {
    mur::unsharpMaskImage(src, dst, 150, 0.0f, kRadius, 7);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_EffectE_UnsharpMask_OpenCV(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  const cv::Mat in(kH, kW, CV_8UC3, rgb24().data());
  cv::Mat blurred, out;
  // Three sigmas to each side, rounded up: 3 * 2.2 = 6.6 becomes 7, so the kernel has 15 taps. The
  // form 2n + 1 keeps the side odd, as GaussianBlur requires.
  const int side = 2 * int(std::ceil(3 * kRadius)) + 1;
  for (auto _ : state) {
    cv::GaussianBlur(in, blurred, cv::Size(side, side), kRadius, kRadius, cv::BORDER_REPLICATE);
    // In other form, in + 1.5 * (in - blurred), which corresponds to the 150 given to the engine.
    // A pixel of 120 over a blurred 100 becomes 150, and results outside 0 to 255 are clamped.
    cv::addWeighted(in, 2.5, blurred, -1.5, 0, out);
    benchmark::DoNotOptimize(out.data);
  }
}

void BM_EffectE_Canny_Engine(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  std::vector<uint8_t> out(grey().size());
  const mur::ImageView src = mur::packedView(grey().data(), kW, kH, 1), dst = mur::packedView(out.data(), kW, kH, 1);
  for (auto _ : state) {
    mur::cannyEdges(src, dst, kSigma, 0.4f, 0.08f);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_EffectE_Canny_OpenCV(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  const cv::Mat in(kH, kW, CV_8UC1, grey().data());
  cv::Mat smoothed, edges;
  const int side = 2 * int(std::ceil(3 * kSigma)) + 1;
  // A 3 x 3 Sobel kernel reaches at most 4 * 255 along one axis, and the square root of 2 allows
  // for both axes together. The fraction 0.08 of that is about 115.4, and the low threshold, 0.4
  // of the high one, about 46.2.
  const double high = 0.08 * 4 * 255 * 1.4142135623730951;
  for (auto _ : state) {
    // cv::Canny does no smoothing of its own, so the blur belongs inside the timed loop.
    cv::GaussianBlur(in, smoothed, cv::Size(side, side), kSigma, kSigma, cv::BORDER_REPLICATE);
    // The final true selects the root of the summed squares as gradient magnitude. The high
    // threshold is scaled for that measure; with the default sum of absolute values it would mean
    // something else.
    cv::Canny(smoothed, edges, 0.4 * high, high, 3, true);
    benchmark::DoNotOptimize(edges.data);
  }
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_EffectE_UnsharpMask_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time again, so that the one-thread and all-core rows can be compared directly.
BENCHMARK(BM_EffectE_UnsharpMask_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectE_Canny_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectE_Canny_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
