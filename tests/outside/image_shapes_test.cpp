/*
 * Paints filled ellipses and rectangles into a small image and compares the result with a plain
 * inside test run over each pixel. Buffers start zeroed and the colour's bytes are nonzero, so the
 * bytes left in a pixel show whether the shape reached it. Ellipses are reduced to one byte a
 * pixel and compared whole; rectangles are checked pixel by pixel.
 */
#include "outside/image_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mur {
namespace {

constexpr int32_t kW = 40, kH = 30;

// 1 where the shape painted (colour byte 1), row after row.
std::vector<uint8_t> painted(const std::vector<uint8_t> &rgb) {
  std::vector<uint8_t> out(rgb.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) out[i] = rgb[3 * i] == 1;
  return out;
}

std::vector<uint8_t> ellipseReference(int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
  std::vector<uint8_t> out(size_t(kW) * kH);
  for (int64_t y = 0; y < kH; ++y)
    for (int64_t x = 0; x < kW; ++x) {
      const int64_t dx = x - cx, dy = y - cy;
      // The box test matters when a radius is 0: with rx 0 and ry 4 the quadratic shrinks to dx *
      // dx * 16 <= 0, true for the whole column dx = 0, and only the dy limits stop it four pixels
      // from the centre.
      out[size_t(y) * kW + x] = (dy <= ry && -dy <= ry && dx <= rx && -dx <= rx) && dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
    }
  return out;
}

TEST(ImageShapes, EllipseMatchesItsInsideTestAtAndAcrossTheEdges) {
  struct Case {
    int64_t cx, cy, rx, ry;
  };
  const Case cases[] = {{20, 15, 2, 2},  {20, 15, 7, 3},  {0, 0, 5, 5},     {39, 29, 6, 9}, {-3, 10, 5, 4},
                        {20, -5, 30, 8}, {20, 15, 0, 4},  {20, 15, 5, 0},   {45, 15, 4, 4}, {20, 15, 100, 100},
                        {-40, 50, 3, 3}, {19, 14, 19, 14}};
  for (const Case &c : cases) {
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3, 0);
    ASSERT_TRUE(fillEllipseOnImage(packedView(rgb.data(), kW, kH, 3), 0x010101, c.cx, c.cy, c.rx, c.ry));
    EXPECT_EQ(painted(rgb), ellipseReference(c.cx, c.cy, c.rx, c.ry))
        << c.cx << "," << c.cy << " r " << c.rx << "," << c.ry;
  }
}

TEST(ImageShapes, EllipseRadiiOfHostRangeDoNotOverflow) {
  // A radius of 2^31 - 1 about a far centre still covers the image exactly
  // where the 128-bit test says so: here every pixel (the image is deep inside).
  std::vector<uint8_t> rgb(size_t(kW) * kH * 3, 0);
  const int64_t r = (int64_t(1) << 31) - 1;
  // The centre works out at -2147483648 + 2147483647 = -1 on both axes, while rx * rx * ry * ry is
  // near 2^124, far beyond 64 bits.
  ASSERT_TRUE(fillEllipseOnImage(packedView(rgb.data(), kW, kH, 3), 0x010101, int64_t(INT32_MIN) + r,
                                 int64_t(INT32_MIN) + r, r, r));
  EXPECT_EQ(painted(rgb), std::vector<uint8_t>(size_t(kW) * kH, 1));
  EXPECT_FALSE(fillEllipseOnImage(packedView(rgb.data(), kW, kH, 3), 0, 0, 0, kMaxShapeRadius + 1, 2));
  EXPECT_FALSE(fillEllipseOnImage(packedView(rgb.data(), kW, kH, 3), 0, 0, 0, 2, -1));
  EXPECT_FALSE(fillEllipseOnImage(packedView(nullptr, kW, kH, 3), 0, 0, 0, 2, 2));
}

TEST(ImageShapes, RectangleIsInclusiveAndClipped) {
  struct Case {
    int64_t left, top, right, bottom;
  };
  // A rectangle with right below left, or one wholly outside the image, paints nothing yet still
  // returns true. In the INT64 case right - left would itself overflow.
  const Case cases[] = {{3, 4, 10, 6},  {0, 0, 0, 0},    {-5, -5, 2, 1},       {38, 28, 100, 100},
                        {10, 10, 9, 12}, {50, 0, 60, 29}, {INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX}};
  for (const Case &c : cases) {
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4, 0);
    ASSERT_TRUE(fillRectOnImage(packedView(rgba.data(), kW, kH, 4), 0x04030201, c.left, c.top, c.right, c.bottom));
    for (int64_t y = 0; y < kH; ++y)
      for (int64_t x = 0; x < kW; ++x) {
        const bool in = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        const uint8_t *p = rgba.data() + (size_t(y) * kW + size_t(x)) * 4;
        ASSERT_EQ(p[0] == 1 && p[1] == 2 && p[2] == 3 && p[3] == 4, in) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace mur
