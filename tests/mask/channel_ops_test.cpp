/*
 * Checks how the 16-bit mask plane scales alpha in 8-bit RGBA buffers, how an alpha range replaces
 * pixels, and how bytes move between RGB and RGBA buffers. The mask tests set values through
 * maskAt, run an export on a host buffer and compare bytes, including those that must not change.
 * The last test needs no document and runs its conversions as a chain on two shared buffers, so
 * the order of its steps matters.
 */
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;
using MaskAlpha = Document;

TEST_F(MaskAlpha, WholeDocumentAlphaScalesByTheHighByte) {
  // The expected alpha is (alpha * (high byte + 1)) >> 8, and the low byte has no effect. Adding 1
  // makes a high byte of 255 exact: (200 * 256) >> 8 = 200.
  const struct { uint16_t v; uint8_t alpha, want; } cases[] = {
      {0xFFFF, 200, 200}, {0xFF00, 200, 200},  // high byte 255: unchanged
      {0x00FF, 200, 0},                        // high byte 0: cleared
      {0x8000, 200, 100},                      // (200 * 129) >> 8
      {0x0100, 200, 1},                        // (200 * 2) >> 8
      {0xFE00, 255, 254},                      // (255 * 255) >> 8
  };
  Bytes buf(size_t(W) * H * 4, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    maskAt(int32_t(i), 0) = cases[i].v;
    // Three different colour values make a write to the wrong channel show.
    buf[4 * i] = 11, buf[4 * i + 1] = 22, buf[4 * i + 2] = 33, buf[4 * i + 3] = cases[i].alpha;
  }
  EXPECT_EQ(MUR_ApplyMaskToAlpha_RGBA32(buf.data()), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(buf[4 * i + 3], cases[i].want) << std::hex << cases[i].v;
    EXPECT_EQ(buf[4 * i], 11);
    EXPECT_EQ(buf[4 * i + 2], 33);
  }
}

TEST_F(MaskAlpha, RectangleMapsItsFirstPixelToX0Y0AndKeepsToTheStride) {
  // Document columns 10..13, rows 5..7 in a buffer with 8 bytes of padding a row.
  const int32_t x0 = 10, y0 = 5, x1 = 13, y1 = 7, w = 4, h = 3, stride = w * 4 + 8;
  Bytes buf(size_t(stride) * h, 200);
  maskAt(10, 5) = 0;       // buffer (0, 0)
  maskAt(12, 6) = 0x8000;  // buffer (2, 1)
  maskAt(13, 7) = 0x00FF;  // buffer (3, 2), the inclusive corner
  maskAt(14, 7) = 0;       // just outside: must not reach the padding
  maskAt(9, 5) = 0;
  EXPECT_EQ(MUR_ApplyMaskToAlphaRect_RGBA32(buf.data(), stride, x0, y0, x1, y1), 0);
  // The inclusive corner (3, 2) is at 2 * 24 + 3 * 4 + 3 = 63.
  auto alpha = [&](int32_t bx, int32_t by) { return buf[size_t(by) * stride + size_t(bx) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(2, 1), 100);
  EXPECT_EQ(alpha(3, 2), 0);
  // If the mapping started one column early, the 0 at document (10, 5) would land here.
  EXPECT_EQ(alpha(1, 0), 200);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t b = w * 4; b < stride; ++b) EXPECT_EQ(buf[size_t(y) * stride + b], 200) << "padding";
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(buf[size_t(y) * stride + size_t(x) * 4 + c], 200) << "colour";
}

TEST_F(MaskAlpha, ReplaceByAlphaRangeLeavesThePlaneAlone) {
  // Alpha 100, tolerance 2: T = trunc(5.12) = 5.
  Bytes img(size_t(W) * H * 4, 0);
  const uint8_t alphas[] = {94, 95, 100, 105, 106};
  // The distances from 100 are 6, 5, 0, 5 and 6, so a distance equal to T still counts as inside.
  for (size_t i = 0; i < std::size(alphas); ++i) img[4 * i] = 7, img[4 * i + 3] = alphas[i];
  // This mask value lies under a replaced pixel, where a stray write to the plane would show.
  maskAt(1, 0) = 0x4444;
  EXPECT_EQ(MUR_ReplaceFromRGBAImageAlphaRange(img.data(), 100, 2, 1, 2, 3, 0x1FF), 0);
  const Bytes replaced = {1, 2, 3, 0xFF}, kept94 = {7, 0, 0, 94}, kept106 = {7, 0, 0, 106};
  EXPECT_EQ(Bytes(img.begin(), img.begin() + 4), kept94);
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(Bytes(img.begin() + 4 * i, img.begin() + 4 * i + 4), replaced) << i;
  EXPECT_EQ(Bytes(img.begin() + 16, img.begin() + 20), kept106);
  EXPECT_EQ(Bytes(img.begin() + 20, img.begin() + 24), (Bytes{0, 0, 0, 0})) << "alpha 0 is 100 away";
  EXPECT_EQ(maskAt(1, 0), 0x4444);
}

TEST(ChannelOps, ShuffleTightlyPackedBuffersOfTheGivenSize) {
  // 3 x 2 pixels, no document needed; one sentinel pixel past each end.
  const int32_t w = 3, h = 2, n = w * h;
  Bytes rgba(size_t(n + 1) * 4), rgb(size_t(n + 1) * 3);
  for (int i = 0; i < n; ++i) {
    rgba[4 * i] = uint8_t(10 + i), rgba[4 * i + 1] = uint8_t(20 + i), rgba[4 * i + 2] = uint8_t(30 + i),
    rgba[4 * i + 3] = uint8_t(40 + i);
  }
  // Later steps overwrite rgba, so this copy keeps the sentinel pixel to compare with at the end.
  const Bytes source = rgba;

  std::fill(rgb.begin(), rgb.end(), 0xEE);
  EXPECT_EQ(MUR_RGBAlphaToRGB(rgb.data(), w, h, rgba.data()), 0);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[3 * i + c], 40 + i);
  EXPECT_EQ(rgb[3 * n], 0xEE);

  // The step before wrote only rgb, so rgba still holds its first values.
  EXPECT_EQ(MUR_RGBAToRGB(rgb.data(), w, h, rgba.data()), 0);
  for (int i = 0; i < n; ++i) EXPECT_EQ((Bytes{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}),
                                        (Bytes{uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i)}));
  EXPECT_EQ(rgb[3 * n], 0xEE);

  for (int i = 0; i < n; ++i) rgb[3 * i] = 200, rgb[3 * i + 1] = 100, rgb[3 * i + 2] = uint8_t(i);
  EXPECT_EQ(MUR_RGBToRGBA(rgba.data(), w, h, rgb.data()), 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ((Bytes{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]}), (Bytes{200, 100, uint8_t(i)}));
    EXPECT_EQ(rgba[4 * i + 3], 40 + i) << "destination alpha stays";
  }

  rgb[0] = 10, rgb[1] = 20, rgb[2] = 31;  // (10 + 20 + 31) / 3 = 20
  EXPECT_EQ(MUR_RGBToRGBAlpha(rgba.data(), w, h, rgb.data()), 0);
  EXPECT_EQ(rgba[3], 20);
  // 305 / 3 is cut to 101, and the last pixel shows that the loop reaches the end.
  EXPECT_EQ(rgba[4 * 5 + 3], (200 + 100 + 5) / 3);
  EXPECT_EQ(rgba[4 * 5], 200) << "colour bytes stay";
  EXPECT_EQ(Bytes(rgba.end() - 4, rgba.end()), Bytes(source.end() - 4, source.end())) << "sentinel";
}

}  // namespace
}  // namespace mur::test
