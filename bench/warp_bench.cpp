// The push warp on a 1920 x 1080 picture, a push of 200 pixels (a disc of
// 400): our field and remap over the disc's box beside cv::remap alone with
// the same map made beforehand, on one thread and on all; and the whole
// export on a document of that size (copies, filters and the masked load).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "murlib.h"
#include "outside/point_warp.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kFromX = 900, kFromY = 520, kToX = 1060, kToY = 400;

std::vector<uint8_t> &picture() {
  static std::vector<uint8_t> p = makePicture(kW, kH, 5, false);
  return p;
}

const mur::PointPush kPush(kFromX, kFromY, kToX, kToY);

void BM_Warp_Push_Engine(benchmark::State &state) {
  MUR_SetThreadCount(int32_t(state.range(0)));
  const mur::PixelBox whole{0, 0, kW, kH}, box = kPush.changedBox(kW, kH);
  std::vector<uint8_t> out(box.pixels() * 4);
  for (auto _ : state) {
    kPush.apply(mur::packedView(picture().data(), kW, kH, 4), whole,
                mur::packedView(out.data(), box.width(), box.height(), 4), box);
    benchmark::DoNotOptimize(out.data());
  }
  MUR_SetThreadCount(0);
}

// cv::remap of the same box with the map already made: the floor for ours.
void BM_Warp_Remap_OpenCV(benchmark::State &state) {
  const int saved = cv::getNumThreads();
  cv::setNumThreads(state.range(0) == 1 ? 1 : saved);
  const mur::PixelBox box = kPush.changedBox(kW, kH);
  cv::Mat mx(box.height(), box.width(), CV_32FC1), my(box.height(), box.width(), CV_32FC1);
  const double dx = kToX - kFromX, dy = kToY - kFromY, r2 = 4.0 * (dx * dx + dy * dy);
  for (int j = 0; j < box.height(); ++j)
    for (int i = 0; i < box.width(); ++i) {
      const double x = box.left + i, y = box.top + j, d2 = (x - kFromX) * (x - kFromX) + (y - kFromY) * (y - kFromY);
      const double w = d2 < r2 ? (1 - d2 / r2) * (1 - d2 / r2) : 0.0;
      mx.at<float>(j, i) = float(x - dx * w), my.at<float>(j, i) = float(y - dy * w);
    }
  const cv::Mat in(kH, kW, CV_8UC4, picture().data());
  cv::Mat out;
  for (auto _ : state) {
    cv::remap(in, out, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(out.data);
  }
  cv::setNumThreads(saved);
}

void BM_Warp_Export(benchmark::State &state) {
  MUR_CreateImage(nullptr, kW, kH, 32, 0);
  MUR_CreateLayer(1, kW, kH);
  MUR_LoadRGBA32Layer(picture().data(), kW * 4, 1, 0, 0, kW, kH, 0);
  MUR_SetLayer(1);
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  for (auto _ : state) MUR_WarpPointToPoint(kFromX, kFromY, kToX, kToY);
  MUR_DeleteImage();
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_Warp_Push_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Warp_Remap_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Warp_Export)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
