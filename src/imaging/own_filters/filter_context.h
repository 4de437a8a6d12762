// The one record through which every own filter gets its buffers and
// parameters. Process-wide and kept between calls: each entry refills it
// completely, nothing else resets it, and filters may leave changes in it
// (the sweeps leave inPlace at 1, "Vignette" may leave level1 at 0.001).
#pragma once

#include <cstdint>

namespace mur {

struct FilterContext {
  uint8_t *destination = nullptr;  // RGBA32, written by every filter
  uint8_t *source = nullptr;       // read when inPlace is 0
  int32_t width = 0, height = 0;
  int32_t stride = 0;  // 4 * width
  // The caller's integers x 0.001, so 0-1000 gives 0.0-1.0.
  double level1 = 0, level2 = 0, level3 = 0, level4 = 0, level5 = 0, level6 = 0;
  int32_t option1 = 0, option2 = 0;  // option2 is stored, read by no filter
  uint8_t switch1 = 0, switch2 = 0, switch3 = 0, switch4 = 0, switch5 = 0, switch6 = 0;
  double tint[3] = {0, 0, 0};  // the caller's integers / 255; stored, read by no filter
  uint8_t inPlace = 0;         // nonzero: filters read the destination
};

extern FilterContext g_filterContext;

}  // namespace mur
