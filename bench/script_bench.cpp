// The image-script library: effect 51's rotation of a 1920 x 1080 RGBA32
// picture against OpenCV's cv::warpAffine (bilinear, transparent border),
// on one thread and on all; and the render of the soft-disc example script
// at 64 x 64 (one Lua call a pixel, load and render).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "murlib.h"
#include "outside/image_script.h"
#include "outside/script_effects.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;

const std::vector<uint8_t> &picture() {
  static const std::vector<uint8_t> p = makePicture(kW, kH, 11, true);
  return p;
}

void BM_Rotate_Engine(benchmark::State &state) {
  MUR_SetThreadCount(int32_t(state.range(0)));
  std::vector<uint8_t> image = picture();
  for (auto _ : state) {
    mur::isl::rotateRGBA32(image.data(), kW, kH, 33, 100);
    benchmark::DoNotOptimize(image.data());
  }
  MUR_SetThreadCount(0);
}

void BM_Rotate_OpenCV(benchmark::State &state) {
  const int before = cv::getNumThreads();
  cv::setNumThreads(state.range(0) == 1 ? 1 : before);
  const cv::Mat in(kH, kW, CV_8UC4, const_cast<uint8_t *>(picture().data()));
  const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(kW / 2.0f - 0.5f, kH / 2.0f - 0.5f), 33, 1.0);
  cv::Mat out;
  for (auto _ : state) {
    cv::warpAffine(in, out, turn, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(out.data);
  }
  cv::setNumThreads(before);
}

void BM_Script_RenderSoftDisc(benchmark::State &state) {
  const std::string path = std::string(MURLIB_EXAMPLES) + "/scripts/soft-disc.mis";
  std::vector<uint8_t> out(64 * 64 * 4);
  for (auto _ : state) {
    mur::isl::initialize();
    mur::isl::loadScriptFromFile(path.c_str());
    mur::isl::initBuffers();
    mur::isl::executeScript(out.data(), out.size());
    mur::isl::finish();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_Rotate_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rotate_OpenCV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Script_RenderSoftDisc)->Unit(benchmark::kMillisecond);

}  // namespace bench
