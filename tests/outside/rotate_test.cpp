// The imaging library's rotation size and turn of RGBA32 images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "outside/imaging_ops.h"
#include "outside/rotate.h"

namespace mur {
namespace {

constexpr float kDegree = 0.017453292500000002f;

TEST(Rotate, TheTurnedSizeHoldsTheImage) {
  struct Case {
    int32_t w, h;
    float radians;
    bool ok;
    int32_t rw, rh;
  };
  // The size is |w cos| + |h sin| by |w sin| + |h cos|, brought to whole pixels: 10 x 10 at 45
  // degrees gives 14.14, so 14, and 1 x 1 at 30 gives 1.37, so 1. A 60000 square at 45 degrees
  // would need about 84853 a side and is refused.
  const Case cases[] = {
      {10, 10, 90 * kDegree, true, 10, 10},  {40, 20, 90 * kDegree, true, 20, 40},
      {10, 10, 45 * kDegree, true, 14, 14},  {40, 20, 180 * kDegree, true, 40, 20},
      {1, 1, 30 * kDegree, true, 1, 1},      {0, 5, 0.0f, false, 0, 0},
      {5, 5, std::numeric_limits<float>::quiet_NaN(), false, 0, 0},
      {5, 5, std::numeric_limits<float>::infinity(), false, 0, 0},
      {60000, 60000, 45 * kDegree, false, 0, 0},
  };
  for (const Case &c : cases) {
    // Starting at -1 shows that a refusal sets both outputs to 0.
    int32_t rw = -1, rh = -1;
    EXPECT_EQ(rotatedPixelSize(c.w, c.h, c.radians, rw, rh), c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(rw, c.rw);
    EXPECT_EQ(rh, c.rh);
  }
}

TEST(Rotate, HalfAndQuarterTurnsMovePixelsExactlyAtEitherQuality) {
  const int32_t w = 5, h = 3;
  std::vector<uint8_t> src(size_t(w) * h * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 13 + 1);
  std::vector<uint8_t> quarter(src.size()), expected(src.size());
  // The exact quarter turn supplies the reference, so the general one must not blur even though 90
  // * kDegree only approximates a right angle.
  rotateQuarterRGBA32(src.data(), w, h, expected.data(), false);
  for (const int32_t quality : {0, 2}) {
    std::vector<uint8_t> turned(src.size(), 0);
    ASSERT_TRUE(rotateRGBA32(src.data(), w, h, turned.data(), h, w, 90 * kDegree, quality));
    EXPECT_EQ(turned, expected) << quality;
    std::vector<uint8_t> half(src.size(), 0);
    ASSERT_TRUE(rotateRGBA32(src.data(), w, h, half.data(), w, h, 180 * kDegree, quality));
    // A half turn flips both axes: (0, 0) comes from (4, 2).
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
          EXPECT_EQ(half[(size_t(y) * w + x) * 4 + c], src[(size_t(h - 1 - y) * w + (w - 1 - x)) * 4 + c]);
  }
}

}  // namespace
}  // namespace mur
