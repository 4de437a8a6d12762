/*
 * Checks the ellipse and rectangle fills against small byte buffers whose right contents can be
 * worked out independently. A test builds a buffer, wraps it with plane(), fills it and then
 * compares pixels, counts matches or expects a refusal. The buffer must outlive the target,
 * because the target holds a pointer into it.
 */
#include "outside/shape_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Rows are packed, so the stride is w * bpp. The sizes are not compared with the buffer, which
// lets the refusal test describe an image larger than its bytes.
ShapeTarget plane(Bytes &b, int32_t w, int32_t h, int32_t bpp = 1) {
  return {{b.data(), b.size()}, w, h, bpp, size_t(w) * size_t(bpp)};
}

// The ellipse holds exactly the pixels with dx^2 ry^2 + dy^2 rx^2 <= rx^2 ry^2.
TEST(ShapeFill, EllipseHoldsThePixelsInsideTheExactEquation) {
  const int32_t w = 31, h = 23;
  struct Case {
    int32_t cx, cy, rx, ry;
  };
  // The third ellipse is centred on the image corner. The fourth is centred beyond the right edge
  // and reaches back to column 40 - 12 = 28. The last covers the whole image.
  for (const Case c : {Case{15, 11, 9, 5}, Case{15, 11, 2, 2}, Case{0, 0, 7, 30}, Case{40, 11, 12, 4},
                       Case{15, 11, 100, 100}}) {
    Bytes b(size_t(w) * h, 3);
    ASSERT_TRUE(fillEllipseOnImage(plane(b, w, h), 0xC8, c.cx, c.cy, c.rx, c.ry));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const int64_t dx = x - c.cx, dy = y - c.cy;
        const bool inside = dx * dx * c.ry * c.ry + dy * dy * c.rx * c.rx <= int64_t(c.rx) * c.rx * c.ry * c.ry;
        ASSERT_EQ(b[size_t(y) * w + x], inside ? 0xC8 : 3) << c.rx << " " << x << "," << y;
      }
  }
}

TEST(ShapeFill, ColourBytesGoToTheChannelsInOrder) {
  Bytes b(5 * 5 * 4, 0);
  ASSERT_TRUE(fillEllipseOnImage(plane(b, 5, 5, 4), 0x44332211u, 2, 2, 1, 1));
  EXPECT_EQ(Bytes(b.begin() + (2 * 5 + 2) * 4, b.begin() + (2 * 5 + 3) * 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(b[0], 0);
  Bytes rgb(4 * 2 * 3, 0);
  ASSERT_TRUE(fillSolidRectOnImage(plane(rgb, 4, 2, 3), 0x030201u, 1, 1, 1, 1));
  // Pixel (1, 1) starts at byte (1 * 4 + 1) * 3 = 15.
  EXPECT_EQ(Bytes(rgb.begin() + 15, rgb.begin() + 18), (Bytes{1, 2, 3}));
  EXPECT_EQ(rgb[18], 0);
}

// Edges inclusive, clipped to the image.
TEST(ShapeFill, RectangleIsInclusiveAndClipped) {
  const int32_t w = 8, h = 6;
  struct Case {
    int32_t l, t, r, b;
    int count;
  };
  // The third case keeps columns 6 to 7 and rows 4 to 5, so 4 pixels. Left beyond right gives
  // none, and the extreme limits give all 48.
  for (const Case c : {Case{1, 1, 3, 2, 6}, Case{-5, -5, 0, 0, 1}, Case{6, 4, 100, 100, 4}, Case{5, 1, 4, 3, 0},
                       Case{8, 0, 9, 5, 0}, Case{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 48}}) {
    Bytes b(size_t(w) * h, 0);
    ASSERT_TRUE(fillSolidRectOnImage(plane(b, w, h), 9, c.l, c.t, c.r, c.b));
    int count = 0;
    for (uint8_t v : b) count += v == 9;
    EXPECT_EQ(count, c.count) << c.l << "," << c.t;
  }
}

TEST(ShapeFill, RefusesImagesThatDoNotFit) {
  Bytes b(10, 0);
  EXPECT_FALSE(fillSolidRectOnImage(plane(b, 4, 3), 1, 0, 0, 3, 2));  // 12 bytes needed
  EXPECT_FALSE(fillEllipseOnImage(plane(b, 4, 3), 1, 1, 1, 2, 2));
  EXPECT_FALSE(fillEllipseOnImage(plane(b, 2, 2), 1, 1, 1, 0, 2));
  EXPECT_FALSE(fillSolidRectOnImage(plane(b, 0, 2), 1, 0, 0, 3, 2));
  EXPECT_FALSE(fillSolidRectOnImage({{b.data(), b.size()}, 2, 2, 5, 10}, 1, 0, 0, 3, 2));
  EXPECT_EQ(b, Bytes(10, 0));
}

}  // namespace
}  // namespace mur::test
