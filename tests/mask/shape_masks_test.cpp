/*
 * Checks masking by rectangle and ellipse, and the colouring of an RGBA32 image through flood
 * flags. The shape tests call an export, turn the plane into a map of 0 and 1, and compare it with
 * a map computed independently by the fixture's helpers. Drawing a shape passes the whole plane
 * through 8-bit grey, so pixels outside the shape can change too. Tests that draw repeatedly
 * therefore reset the plane between shapes.
 */
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class ShapeMask : public Document {
 protected:
  // 0 where the shape masked fully (strength 100), row after row; every
  // other value must be the untouched 0xFFFF.
  std::vector<uint8_t> masked() {
    std::vector<uint8_t> out(size_t(W) * H);
    for (size_t i = 0; i < out.size(); ++i) {
      const uint16_t v = engine().mask.plane[i];
      EXPECT_TRUE(v == 0 || v == 0xFFFF) << i << ": " << v;
      // 1 marks a masked pixel, the same form rectangle and ellipse return, so the vectors compare
      // directly.
      out[i] = v == 0;
    }
    return out;
  }
  // Both corners are included. Bounds with l > r, such as 1, 1, 0, 0, match no pixel and stand for
  // an empty result.
  static std::vector<uint8_t> rectangle(int64_t l, int64_t t, int64_t r, int64_t b) {
    std::vector<uint8_t> out(size_t(W) * H);
    for (int64_t y = 0; y < H; ++y)
      for (int64_t x = 0; x < W; ++x) out[size_t(y) * W + size_t(x)] = x >= l && x <= r && y >= t && y <= b;
    return out;
  }
  // The ellipse equation multiplied out, so no division rounds the edge. With centre (20, 15) and
  // radii 10 and 5, pixel (30, 15) gives 2500 <= 2500 and is inside, while (30, 16) gives 2600 and
  // is outside.
  static std::vector<uint8_t> ellipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
    std::vector<uint8_t> out(size_t(W) * H);
    for (int64_t y = 0; y < H; ++y)
      for (int64_t x = 0; x < W; ++x) {
        const int64_t dx = x - cx, dy = y - cy;
        out[size_t(y) * W + size_t(x)] = dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
      }
    return out;
  }
};

TEST_F(ShapeMask, RectangleCornersInAnyOrderBothIncluded) {
  MUR_IPLMaskRectangle(50, 40, 10, 20, 100);
  const std::vector<uint8_t> reversed = masked();
  EXPECT_EQ(reversed, rectangle(10, 20, 50, 40));
  MUR_ClearMask(0, 0, 0);
  MUR_IPLMaskRectangle(10, 20, 50, 40, 100);
  EXPECT_EQ(masked(), reversed);
}

TEST_F(ShapeMask, RectanglesAtAndBeyondThePlanesEdges) {
  struct Case {
    int32_t x0, y0, x1, y1;
    int64_t l, t, r, b;
  };
  const Case cases[] = {
      {-10, -10, 5, 5, 0, 0, 5, 5},
      {60, 40, 1000, 1000, 60, 40, 63, 47},
      {0, 0, 63, 47, 0, 0, 63, 47},
      {63, 47, 63, 47, 63, 47, 63, 47},
      {64, 0, 100, 47, 1, 1, 0, 0},  // wholly right of the plane
      {-5, -9, -1, -1, 1, 1, 0, 0},  // wholly above and left
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 63, 47},
      {INT32_MAX, 0, INT32_MAX, 10, 1, 1, 0, 0},
  };
  for (const Case &c : cases) {
    MUR_ClearMask(0, 0, 0);
    MUR_IPLMaskRectangle(c.x0, c.y0, c.x1, c.y1, 100);
    EXPECT_EQ(masked(), rectangle(c.l, c.t, c.r, c.b)) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST_F(ShapeMask, EllipsesFitTheirBoxWithRadiiOfAtLeastTwo) {
  struct Case {
    int32_t x0, y0, x1, y1;
    int64_t cx, cy, rx, ry;
  };
  // Each radius is half the box's side by integer division, but at least 2, and the centre is the
  // smaller corner plus the radius. For x from 10 to 11 the half is 0, so the radius is 2 and the
  // centre 12, beyond the box itself.
  const Case cases[] = {
      {10, 10, 30, 20, 20, 15, 10, 5},
      {30, 20, 10, 10, 20, 15, 10, 5},
      {10, 10, 10, 20, 12, 15, 2, 5},   // x0 = x1: radius 2
      {10, 10, 11, 11, 12, 12, 2, 2},
      {-20, -20, 20, 20, 0, 0, 20, 20},  // the corner of the plane
      {40, 30, 90, 70, 65, 50, 25, 20},  // past the far corner
      {-100, 5, -60, 9, -80, 7, 20, 2},  // wholly outside
      {0, 0, 63, 47, 31, 23, 31, 23},
  };
  for (const Case &c : cases) {
    MUR_ClearMask(0, 0, 0);
    MUR_IPLMaskEllipse(c.x0, c.y0, c.x1, c.y1, 100);
    EXPECT_EQ(masked(), ellipse(c.cx, c.cy, c.rx, c.ry)) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
  // The host's widest box covers the plane.
  MUR_ClearMask(0, 0, 0);
  MUR_IPLMaskEllipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 100);
  // Written out instead of using ellipse, whose 64-bit products would overflow with radii near
  // 2^31.
  EXPECT_EQ(masked(), std::vector<uint8_t>(size_t(W) * H, 1));
}

TEST_F(ShapeMask, StrengthGivesTheInsidesGrey) {
  struct Case {
    int32_t percent;
    uint16_t inside;
  };
  // Grey trunc(P x 2.559) loaded back: 0 is black, which loads as 0xFFFF.
  const Case cases[] = {{100, 0}, {50, 0x8000}, {1, 0xFD00}, {0, 0xFFFF}, {150, 0}, {INT32_MAX, 0}, {-5, 0xFFFF}};
  // Percent 50 gives trunc(127.95) = 127, which loads as (255 - 127) * 256 = 0x8000. Percentages
  // outside 0 to 100 act like the nearer end, so -5 clears the inside to unmasked.
  for (const Case &c : cases) {
    MUR_ClearMask(65280, 65280, 65280);  // all 0 first, so a clearing inside shows
    MUR_IPLMaskRectangle(2, 2, 3, 3, c.percent);
    EXPECT_EQ(maskAt(2, 3), c.inside) << c.percent;
    EXPECT_EQ(maskAt(4, 4), 0) << c.percent;
  }
}

TEST_F(ShapeMask, TheRestOfThePlaneMakesTheEightBitRoundTrip) {
  struct Case {
    uint16_t before, after;
  };
  // The low byte is lost: 0x1234 saves as grey 255 - 0x12 = 237 and loads as 18 * 256 = 0x1200.
  // 0xFF00 saves as black, which loads as 0xFFFF.
  const Case cases[] = {{0x80FF, 0x8000}, {0xFFFF, 0xFFFF}, {0xFF00, 0xFFFF}, {0x1234, 0x1200}, {0, 0}, {0x00FF, 0}};
  for (const Case &c : cases) {
    for (int shape = 0; shape < 2; ++shape) {
      for (size_t i = 0; i < size_t(W) * H; ++i) engine().mask.plane[i] = c.before;
      if (shape) MUR_IPLMaskEllipse(0, 0, 4, 4, 100);
      else MUR_IPLMaskRectangle(0, 0, 4, 4, 100);
      EXPECT_EQ(maskAt(40, 40), c.after) << std::hex << c.before;
      EXPECT_EQ(maskAt(2, 2), 0);
    }
  }
}

TEST_F(ShapeMask, AFailedAllocationSetsTheTextAndLeavesThePlane) {
  // This value would become 0x8000 in the 8-bit round trip, so finding it unchanged shows that the
  // plane was not written back at all.
  maskAt(40, 40) = 0x80FF;
  alloc_seam::failAllocation(1);
  MUR_IPLMaskEllipse(0, 0, 10, 10, 100);
  EXPECT_STREQ(MUR_GetLastError(), "IPLMaskEllipse Excpt");
  alloc_seam::failAllocation(1);
  MUR_IPLMaskRectangle(0, 0, 10, 10, 100);
  // Switches the failure off before the checks, so later allocations are not affected.
  alloc_seam::failAllocation(0);
  EXPECT_STREQ(MUR_GetLastError(), "IPLMaskRectangle Excpt");
  EXPECT_EQ(maskAt(40, 40), 0x80FF);
  EXPECT_EQ(maskAt(5, 5), 0xFFFF);
}

TEST_F(ShapeMask, NothingWithoutADocument) {
  // Without a document both calls must return quietly: no error text is set, unlike after a failed
  // allocation.
  MUR_DeleteImage();
  MUR_IPLMaskEllipse(0, 0, 10, 10, 100);
  MUR_IPLMaskRectangle(0, 0, 10, 10, 100);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

using FloodMask = Document;

TEST_F(FloodMask, ColoursExactlyThePixelsFlaggedOne) {
  std::vector<uint8_t> image(size_t(W) * H * 4, 0x11), flags(size_t(W) * H, 0);
  // Only the value 1 selects a pixel; 2 and 255 are there to show that other nonzero flags do not.
  flags[3] = 1, flags[4] = 2, flags[5] = 255, flags[size_t(W) * H - 1] = 1;
  MUR_ColorRGBA32FromFloodMask(image.data(), flags.data(), 1, 2, 0x103, -1);
  std::vector<uint8_t> want(size_t(W) * H * 4, 0x11);
  for (size_t i : {size_t(3), size_t(W) * H - 1}) {
    want[4 * i] = 1, want[4 * i + 1] = 2, want[4 * i + 2] = 3, want[4 * i + 3] = 255;  // the low bytes
  }
  EXPECT_EQ(image, want);
  // A null image or null flags makes the call do nothing, so the image must still match the
  // earlier result.
  MUR_ColorRGBA32FromFloodMask(nullptr, flags.data(), 1, 2, 3, 4);
  MUR_ColorRGBA32FromFloodMask(image.data(), nullptr, 1, 2, 3, 4);
  EXPECT_EQ(image, want);
}

}  // namespace
}  // namespace mur::test
