// Connected fills on a 3840 x 2160 picture whose background (a faint noise
// of +-3 a channel) is one large region broken by rings and bars: the
// engine's scan-line search, its fill, and the whole fill and wand exports,
// against OpenCV's cv::floodFill on the same picture (4-connected, fixed
// range of 3 a channel, which picks the same region as our squared distance
// of 31 here). OpenCV fills 3-channel images, so it gets the RGB24 copy;
// it searches on one thread, the engine on one (/1) and on every core (/0).
#include <benchmark/benchmark.h>

#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "mask/marker_colour.h"
#include "murlib.h"
#include "outside/flood_fill.h"

namespace bench {
namespace {

constexpr int kW = 3840, kH = 2160, kStartX = 5, kStartY = 5;
constexpr int32_t kTolerance = 8;  // squared distance trunc(8 x 0.00002 x 195075) = 31
constexpr int32_t kDistance = 31;

const std::vector<uint8_t> &picture() {
  static const std::vector<uint8_t> p = [] {
    std::vector<uint8_t> px(size_t(kW) * kH * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t *q = px.data() + (size_t(y) * kW + x) * 4;
        seed = seed * 1664525u + 1013904223u;
        const int dx = x % 400 - 200, dy = y % 400 - 200, d2 = dx * dx + dy * dy;
        const bool wall = (d2 > 120 * 120 && d2 < 130 * 130) || (x % 997 < 6 && y % 800 > 100);
        if (wall) {
          q[0] = 20, q[1] = 30, q[2] = 40;
        } else {
          q[0] = uint8_t(120 + int(seed >> 24) % 7 - 3), q[1] = uint8_t(140 + int(seed >> 16 & 0xFF) % 7 - 3);
          q[2] = uint8_t(160 + int(seed >> 8 & 0xFF) % 7 - 3);
        }
        q[3] = 255;
      }
    // The start pixel holds the noise's centre, so the whole background is in reach.
    uint8_t *start = px.data() + (size_t(kStartY) * kW + kStartX) * 4;
    start[0] = 120, start[1] = 140, start[2] = 160;
    return px;
  }();
  return p;
}

const std::vector<uint8_t> &pictureRGB() {
  static const std::vector<uint8_t> p = [] {
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    for (size_t i = 0; i < size_t(kW) * kH; ++i) std::memcpy(&rgb[3 * i], &picture()[4 * i], 3);
    return rgb;
  }();
  return p;
}

// The engine's thread count for one benchmark (1: one thread; 0: every core).
struct Threads {
  explicit Threads(const benchmark::State &state) { MUR_SetThreadCount(int32_t(state.range(0))); }
  ~Threads() { MUR_SetThreadCount(0); }
};

void BM_Fill_ColourMatchMask(benchmark::State &state) {
  Threads threads(state);
  std::vector<uint8_t> image = picture(), flags(size_t(kW) * kH);
  const mur::ImageView ref = mur::packedView(image.data(), kW, kH, 4);
  for (auto _ : state) {
    mur::colourMatchMask(ref, kStartX, kStartY, kDistance, flags);
    benchmark::DoNotOptimize(flags.data());
  }
  size_t picked = 0;
  for (uint8_t f : flags) picked += f;
  state.counters["picked"] = double(picked);
}

void BM_Fill_FloodFillImage(benchmark::State &state) {
  Threads threads(state);
  std::vector<uint8_t> image(picture().size());
  const mur::ImageView ref = mur::packedView(image.data(), kW, kH, 4);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(image.data(), picture().data(), image.size());
    state.ResumeTiming();
    mur::floodFillImage(ref, kStartX, kStartY, mur::packColour(1, 2, 3), kDistance);
    benchmark::DoNotOptimize(image.data());
  }
}

void BM_Fill_OpenCV(benchmark::State &state) {
  cv::setNumThreads(1);
  cv::Mat image(kH, kW, CV_8UC3);
  const cv::Scalar diff(3, 3, 3);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(image.data, pictureRGB().data(), pictureRGB().size());
    state.ResumeTiming();
    cv::floodFill(image, cv::Point(kStartX, kStartY), cv::Scalar(1, 2, 3), nullptr, diff, diff,
                  4 | cv::FLOODFILL_FIXED_RANGE);
    benchmark::DoNotOptimize(image.data);
  }
  cv::setNumThreads(-1);
}

void BM_Fill_OpenCVMaskOnly(benchmark::State &state) {
  cv::setNumThreads(1);
  const cv::Mat image(kH, kW, CV_8UC3, const_cast<uint8_t *>(pictureRGB().data()));
  cv::Mat mask(kH + 2, kW + 2, CV_8UC1);
  const cv::Scalar diff(3, 3, 3);
  for (auto _ : state) {
    mask.setTo(0);
    cv::floodFill(image, mask, cv::Point(kStartX, kStartY), cv::Scalar(), nullptr, diff, diff,
                  4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (1 << 8));
    benchmark::DoNotOptimize(mask.data);
  }
  // OpenCV marks the mask's one-pixel border itself: only the inside counts.
  state.counters["picked"] = double(cv::countNonZero(mask(cv::Rect(1, 1, kW, kH))));
  cv::setNumThreads(-1);
}

void BM_Fill_MarkerColour(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(mur::findMarkerColour(picture().data(), size_t(kW) * kH));
}

// The exports on a document of the picture: the work buffer from the layer,
// the marker, the search and (for the fill) the masked write back.
class Document {
 public:
  Document() {
    MUR_CreateImage(nullptr, kW, kH, 32, 0);
    MUR_CreateLayer(2, kW, kH);
    MUR_SetLayer(2);
    reload();
  }
  ~Document() { MUR_DeleteImage(); }
  void reload() { MUR_LoadRGBA32Layer(picture().data(), kW * 4, 2, 0, 0, kW, kH, 0); }
};

void BM_Fill_PaintConnected(benchmark::State &state) {
  Threads threads(state);
  Document doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc.reload();
    state.ResumeTiming();
    MUR_IPLFloodFill(1, 2, 3, kStartX, kStartY, kTolerance, "Paint Connected");
  }
}

void BM_Wand_Connected(benchmark::State &state) {
  Threads threads(state);
  Document doc;
  for (auto _ : state) MUR_IPLMaskWand(kStartX, kStartY, kTolerance, 100, "Connected");
}

void BM_Wand_NonConnected(benchmark::State &state) {
  Threads threads(state);
  Document doc;
  for (auto _ : state) MUR_IPLMaskWand(kStartX, kStartY, kTolerance, 100, "Non-connected");
}

void BM_Wand_ColorRange(benchmark::State &state) {
  Document doc;
  for (auto _ : state) MUR_IPLMaskWand(kStartX, kStartY, 1000, 100, "Color Range");
}

}  // namespace

BENCHMARK(BM_Fill_ColourMatchMask)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill_FloodFillImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill_OpenCVMaskOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill_MarkerColour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill_PaintConnected)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Wand_Connected)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Wand_NonConnected)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Wand_ColorRange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
