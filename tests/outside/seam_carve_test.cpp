// Seam carving of RGBA32 pictures: what survives, what is protected, and
// the sizes it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "outside/seam_carve.h"

namespace mur {
namespace {

using Picture = std::vector<uint32_t>;  // packed RGBA32, one value a pixel

constexpr uint32_t kGrey = 0xFF808080u, kInk = 0xFF0000FFu;

Picture carve(const Picture &src, int32_t w, int32_t h, int32_t delta, const std::vector<uint16_t> *protect = nullptr) {
  Picture out(size_t(w + delta) * size_t(h), 0xDEADBEEFu);
  const bool ok = seamCarveRGBA32(reinterpret_cast<const uint8_t *>(src.data()), w, h, w * 4,
                                  protect ? protect->data() : nullptr, w, reinterpret_cast<uint8_t *>(out.data()),
                                  (w + delta) * 4, delta, 1000, 1);
  EXPECT_TRUE(ok);
  return out;
}

// A flat grey picture with a one-pixel ink line that wanders across columns.
Picture wanderingLine(int32_t w, int32_t h, std::vector<int32_t> &lineX) {
  Picture p(size_t(w) * size_t(h), kGrey);
  lineX.clear();
  for (int32_t y = 0; y < h; ++y) {
    lineX.push_back(w / 2 + (y % 4 < 2 ? 0 : 1));
    p[size_t(y) * size_t(w) + size_t(lineX.back())] = kInk;
  }
  return p;
}

TEST(SeamCarve, ShrinkingAndWideningKeepTheDetailWhole) {
  const int32_t w = 24, h = 9;
  std::vector<int32_t> lineX;
  const Picture src = wanderingLine(w, h, lineX);
  for (int32_t delta : {-10, -1, 3, 30}) {  // 30: more than one widening round
    const int32_t nw = w + delta;
    const Picture out = carve(src, w, h, delta);
    for (int32_t y = 0; y < h; ++y) {
      int ink = 0, other = 0;
      for (int32_t x = 0; x < nw; ++x) {
        const uint32_t p = out[size_t(y) * size_t(nw) + size_t(x)];
        ink += p == kInk;
        other += p != kInk && p != kGrey;
      }
      EXPECT_EQ(ink, 1) << delta << " row " << y;
      if (delta < 0) {
        EXPECT_EQ(other, 0) << delta;  // removal invents no colour
      }
    }
  }
}

TEST(SeamCarve, TheMapProtectsWhatItCovers) {
  // A smooth ramp: every seam costs the same, so unprotected carving takes
  // the leftmost columns first.
  const int32_t w = 20, h = 6;
  Picture src(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) src[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | uint32_t(x * 3);
  std::vector<uint16_t> map(src.size(), 0xFFFF);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < 10; ++x) map[size_t(y) * size_t(w) + size_t(x)] = 0;  // left half protected
  const Picture free = carve(src, w, h, -4), kept = carve(src, w, h, -4, &map);
  EXPECT_NE(free[0], src[0]);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(kept[size_t(y) * 16 + size_t(x)], src[size_t(y) * size_t(w) + size_t(x)]) << x << "," << y;
}

TEST(SeamCarve, RefusedSizesLeaveTheDestination) {
  Picture src(16, kGrey), dst(16, 7);
  auto run = [&](int32_t w, int32_t h, int32_t delta, int32_t dstRow) {
    return seamCarveRGBA32(reinterpret_cast<const uint8_t *>(src.data()), w, h, w * 4, nullptr, 0,
                           reinterpret_cast<uint8_t *>(dst.data()), dstRow, delta, 1000, 1);
  };
  EXPECT_FALSE(run(4, 4, -4, 0));        // nothing left
  EXPECT_FALSE(run(0, 4, 1, 4));         // empty source
  EXPECT_FALSE(run(4, 4, 70000, 1 << 20));  // wider than the library makes
  EXPECT_FALSE(run(4, 4, 1, 8));         // destination rows too short
  EXPECT_EQ(dst, Picture(16, 7));
  EXPECT_TRUE(run(4, 4, -3, 4));
  EXPECT_EQ(dst[0], kGrey);
}

}  // namespace
}  // namespace mur
