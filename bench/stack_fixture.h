// Generated documents shared by the compositing benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

constexpr int kViewW = 1920, kViewH = 1080;

// An RGBA32 picture of w x h: smooth colours, and when holey about half of
// the pixels transparent (discs on a grid), the rest half- or fully opaque.
std::vector<uint8_t> makePicture(int w, int h, int seed, bool holey);

// The engine document: opaque background and five layers in Normal,
// Multiply, Screen, Overlay and Normal at 60 %.
void buildEngineStack();

struct StackLayer {
  const char *mode;
  int opacity;  // percent
  std::vector<uint8_t> rgba;
};
const std::vector<StackLayer> &stackLayers();

}  // namespace bench
