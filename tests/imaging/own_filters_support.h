// Running one own filter on small RGBA32 images, and building them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "imaging/own_filters.h"
#include "imaging/own_filters/filter_context.h"

namespace mur::test {

// The seventeen parameters as the caller's integers.
struct FilterArgs {
  uint8_t inPlace = 0;
  int32_t level[6] = {0, 0, 0, 0, 0, 0};
  int32_t option1 = 0, option2 = 0;
  uint8_t sw[6] = {0, 0, 0, 0, 0, 0};
  int32_t tint[3] = {0, 0, 0};
};

struct Image {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> px;
  Image() = default;
  Image(int32_t width, int32_t height, std::initializer_list<uint8_t> fill = {0, 0, 0, 0})
      : w(width), h(height), px(size_t(width) * height * 4) {
    const std::vector<uint8_t> f(fill);
    for (size_t i = 0; i < px.size(); ++i) px[i] = f[i % 4];
  }
  uint8_t *at(int32_t x, int32_t y) { return &px[(size_t(y) * w + x) * 4]; }
  const uint8_t *at(int32_t x, int32_t y) const { return &px[(size_t(y) * w + x) * 4]; }
  void set(int32_t x, int32_t y, std::initializer_list<uint8_t> c) {
    uint8_t *p = at(x, y);
    for (uint8_t v : c) *p++ = v;
  }
  std::vector<int> pixel(int32_t x, int32_t y) const {
    const uint8_t *p = at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
};

inline void applyTo(Image &src, Image &dst, const char *name, const FilterArgs &a) {
  ApplyNamedFilterToBuffers(src.px.data(), dst.px.data(), src.w, src.h, name, a.inPlace, a.level[0], a.level[1],
                            a.level[2], a.level[3], a.level[4], a.level[5], a.option1, a.option2, a.sw[0], a.sw[1],
                            a.sw[2], a.sw[3], a.sw[4], a.sw[5], a.tint[0], a.tint[1], a.tint[2]);
}

// The filter on a copy of src, not in place: the destination starts as the
// entry's copy of the source.
inline Image filtered(const Image &src, const char *name, FilterArgs a = {}) {
  Image s = src, d(src.w, src.h, {0x5A, 0x5A, 0x5A, 0x5A});
  a.inPlace = 0;
  applyTo(s, d, name, a);
  return d;
}

using Px = std::vector<int>;

}  // namespace mur::test
