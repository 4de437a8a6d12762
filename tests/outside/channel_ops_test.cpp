// Channel split, combine and the red/blue exchange on padded rows.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "outside/channel_ops.h"

namespace mur {
namespace {

TEST(ChannelOps, SplitAndCombineMoveOneChannelOnly) {
  const int32_t w = 5, h = 3;
  for (int32_t bpp : {1, 3, 4}) {
    // Rows are 8, 18 or 23 bytes, so the image has at most 69 bytes and iota gives each its own
    // value; a byte taken from the wrong place is noticed.
    const int32_t row = w * bpp + 3;  // padded rows
    std::vector<uint8_t> image(size_t(row) * h);
    std::iota(image.begin(), image.end(), uint8_t(0));
    const std::vector<uint8_t> original = image;
    std::vector<uint8_t> plane(size_t(w + 1) * h, 0);
    const int32_t c = bpp - 1;
    ASSERT_TRUE(splitChannel(image.data(), w, h, bpp, row, c, plane.data(), w + 1));
    // Checks the last pixel, x = 4 and y = 2. With 4 bytes a pixel, plane byte 16 must equal image
    // byte 23 * 2 + 19 = 65.
    EXPECT_EQ(plane[size_t(w + 1) * 2 + 4], image[size_t(row) * 2 + size_t(4 * bpp + c)]);
    for (auto &v : plane) v = uint8_t(255 - v);
    ASSERT_TRUE(combineChannel(image.data(), w, h, bpp, row, c, plane.data(), w + 1));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t i = 0; i < row; ++i) {
        const size_t k = size_t(y) * size_t(row) + size_t(i);
        // Only the chosen channel may come back inverted; other channels and the three padding
        // bytes must match the original.
        const bool inChannel = i < w * bpp && i % bpp == c;
        EXPECT_EQ(image[k], inChannel ? uint8_t(255 - original[k]) : original[k]) << bpp << " " << i;
      }
    EXPECT_FALSE(splitChannel(image.data(), w, h, bpp, row, bpp, plane.data(), w + 1));  // no such channel
    EXPECT_FALSE(combineChannel(image.data(), w, h, bpp, row, -1, plane.data(), w + 1));
  }
  uint8_t px[4] = {};
  EXPECT_FALSE(splitChannel(px, 1, 1, 4, 2, 0, px, 1));  // rows shorter than a pixel
  EXPECT_FALSE(splitChannel(px, 0, 1, 4, 4, 0, px, 1));
}

TEST(ChannelOps, RedAndBlueExchange) {
  // The RGB row is 7 bytes long: two pixels and a padding byte, 0xEE, that must not move.
  std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8}, rgb = {1, 2, 3, 4, 5, 6, 0xEE};
  ASSERT_TRUE(swapRedBlue(rgba.data(), 2, 1, 4, 8));
  EXPECT_EQ(rgba, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
  ASSERT_TRUE(swapRedBlue(rgb.data(), 2, 1, 3, 7));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 0xEE}));
  // Two bytes a pixel are refused.
  EXPECT_FALSE(swapRedBlue(rgb.data(), 2, 1, 2, 7));
}

}  // namespace
}  // namespace mur
