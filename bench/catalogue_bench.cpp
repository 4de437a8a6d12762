// The effects menu end to end on a 1920 x 1080 partly transparent layer
// (the 16-bit layer to 8 bits, the effect, the masked write back), beside
// the OpenCV call doing the same pixel work on 8-bit pixels alone, on one
// thread and on all.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench_threads.h"
#include "murlib.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;

// Built on the first call and then shared by each benchmark here, which calls it before its timed
// loop. Transparent gaps, half-opaque rings and opaque discs (alpha 0, 128 and 255) are all
// present.
const std::vector<uint8_t> &picture() {
  static const std::vector<uint8_t> p = makePicture(kW, kH, 23, true);
  return p;
}

void runEffect(benchmark::State &state, const char *name, int32_t amount1, int32_t amount2, int32_t amount3,
               int32_t amount4) {
  // Declared first, so the thread counts are set before the image is made and put back after
  // MUR_DeleteImage has run.
  const BenchThreads threads(state.range(0));
  MUR_CreateImage(nullptr, kW, kH, 64, 0);
  MUR_CreateLayer(2, kW, kH);
  // MUR_LoadRGBA32 takes no layer number, unlike MUR_LoadRGBA32Layer, so the layer is made current
  // first.
  MUR_SetLayer(2);
  MUR_LoadRGBA32(picture().data(), kW * 4, 0);
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  for (auto _ : state)
    MUR_IPLImageProcess(0, name, 0, amount1, amount2, amount3, amount4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
  MUR_DeleteImage();
}

void BM_Effect_ValueBlur(benchmark::State &state) { runEffect(state, "Value Blur", 300, 300, 0, 0); }
// Radius 20.6 (amount 500).
void BM_Effect_GaussianBlur(benchmark::State &state) { runEffect(state, "Gaussian Blur", 500, 0, 0, 0); }
void BM_Effect_BrightnessContrast(benchmark::State &state) {
  runEffect(state, "Brightness and Contrast", 600, 550, 0, 0);
}
// Amount 50 %, radius 2.2, one pass.
void BM_Effect_UnsharpMask(benchmark::State &state) { runEffect(state, "Unsharp Mask", 200, 0, 500, 0); }

void BM_OpenCV_GaussianBlur(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  // The Mat wraps the shared picture without copying it; the const_cast holds because the blur
  // only reads its input and writes to out.
  const cv::Mat in(kH, kW, CV_8UC4, const_cast<uint8_t *>(picture().data()));
  cv::Mat out;
  // A radius of 20.6 taken as three sigmas gives about 6.87. The 43 taps are 2 * 21 + 1, with 20.6
  // rounded up to 21.
  const double sigma = 20.6 / 3;
  for (auto _ : state) cv::GaussianBlur(in, out, cv::Size(43, 43), sigma, sigma, cv::BORDER_REPLICATE);
}

void BM_OpenCV_BrightnessContrast(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  const cv::Mat in(kH, kW, CV_8UC4, const_cast<uint8_t *>(picture().data()));
  cv::Mat table(1, 256, CV_8UC4), out;
  // Colour is scaled and shifted with clamping: 0 becomes 20, 100 becomes 130, and inputs from 214
  // up become 255. The fourth channel maps to itself, so alpha passes through unchanged.
  for (int i = 0; i < 256; ++i) table.at<cv::Vec4b>(i) = cv::Vec4b(cv::saturate_cast<uchar>(i * 1.1 + 20),
                                                                  cv::saturate_cast<uchar>(i * 1.1 + 20),
                                                                  cv::saturate_cast<uchar>(i * 1.1 + 20), uchar(i));
  for (auto _ : state) cv::LUT(in, table, out);
}

void BM_OpenCV_UnsharpMask(benchmark::State &state) {
  const BenchThreads threads(state.range(0));
  cv::Mat rgba(kH, kW, CV_8UC4, const_cast<uint8_t *>(picture().data())), in, blurred, out;
  // Converted once outside the loop, so dropping alpha is not timed and the filter works on three
  // channels.
  cv::cvtColor(rgba, in, cv::COLOR_RGBA2RGB);
  for (auto _ : state) {
    // An empty Size makes OpenCV derive the kernel from sigma, which for 8-bit pixels and 2.2
    // gives 15 taps.
    cv::GaussianBlur(in, blurred, cv::Size(0, 0), 2.2, 2.2, cv::BORDER_REPLICATE);
    // This equals in + 0.5 * (in - blurred): 200 over a blurred 180 gives 210. The weights sum to
    // 1, so flat areas keep their value.
    cv::addWeighted(in, 1.5, blurred, -0.5, 0, out);
  }
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_Effect_ValueBlur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// UseRealTime measures wall-clock time; the calling thread's CPU time would leave out work done on
// other threads.
BENCHMARK(BM_Effect_GaussianBlur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCV_GaussianBlur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Effect_BrightnessContrast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCV_BrightnessContrast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Effect_UnsharpMask)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCV_UnsharpMask)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
