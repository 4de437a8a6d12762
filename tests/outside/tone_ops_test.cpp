// Sharpen, saturation, blur more, the red/blue exchange and the bump-map
// displacement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "murlib.h"
#include "outside/blur.h"
#include "outside/bump_map.h"
#include "outside/tone_ops.h"

namespace mur {
namespace {

using Bytes = std::vector<uint8_t>;

std::span<const uint8_t> in(const Bytes &b) { return {b.data(), b.size()}; }
std::span<uint8_t> out(Bytes &b) { return {b.data(), b.size()}; }

TEST(Sharpen, MovesEachChannelAwayFromItsNeighbourhoodMean) {
  // A 3 x 3 grey image with a bright centre, one byte a channel, 3 channels.
  Bytes src(27, 100);
  for (int c = 0; c < 3; ++c) src[4 * 3 + c] = 190;
  Bytes dst(27, 0);
  ASSERT_TRUE(sharpenImage(in(src), 3, 3, 3, 9, out(dst), 9, 5, 7));
  // Centre: S = 8 x 100 + 190; 9v - S = 720; 190 + 5 x 720 / 90 = 230.
  EXPECT_EQ(dst[12], 230);
  // Corner (0, 0): its neighbourhood repeats the edges, holding the centre
  // once: S = 8 x 100 + 190; 9v - S = -90; 100 - 5 = 95.
  EXPECT_EQ(dst[0], 95);
  // Level 100 drives both to the limits; level 0 copies.
  ASSERT_TRUE(sharpenImage(in(src), 3, 3, 3, 9, out(dst), 9, 100, 7));
  EXPECT_EQ(dst[12], 255);
  EXPECT_EQ(dst[0], 0);
  ASSERT_TRUE(sharpenImage(in(src), 3, 3, 3, 9, out(dst), 9, 0, 7));
  EXPECT_EQ(dst, src);
}

TEST(Sharpen, ChannelMaskAndBadSizes) {
  Bytes src(4 * 4 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 37);
  Bytes dst(src.size(), 0);
  ASSERT_TRUE(sharpenImage(in(src), 4, 4, 4, 16, out(dst), 16, 30, 0b0101));
  int changedRed = 0;
  for (size_t i = 0; i < src.size(); i += 4) {
    changedRed += dst[i] != src[i];
    EXPECT_EQ(dst[i + 1], src[i + 1]);
    EXPECT_EQ(dst[i + 3], src[i + 3]);
  }
  EXPECT_GT(changedRed, 0);
  const Bytes before = dst;
  EXPECT_FALSE(sharpenImage(in(src), 5, 4, 4, 16, out(dst), 16, 5, 7));          // rows too short
  EXPECT_FALSE(sharpenImage(in(src), 4, 4, 2, 8, out(dst), 8, 5, 7));            // 2 bytes a pixel
  EXPECT_FALSE(sharpenImage(in(src), 4, 4, 4, 16, {src.data(), src.size()}, 16, 5, 7));  // in place
  EXPECT_FALSE(sharpenImage(in(src), 0, 4, 4, 16, out(dst), 16, 5, 7));
  EXPECT_EQ(dst, before);
}

TEST(Saturation, ScalesTheDistanceFromGrey) {
  struct Case {
    double factor;
    Bytes in, out;
  };
  // grey of (200, 100, 50) = (77 x 200 + 150 x 100 + 29 x 50) >> 8 = 124
  const Case cases[] = {
      {1.0, {200, 100, 50, 9}, {200, 100, 50, 9}},
      {0.0, {200, 100, 50, 9}, {124, 124, 124, 9}},
      {2.0, {200, 100, 50, 9}, {255, 76, 0, 9}},  // 124 + 2 x 76 clamped; 124 - 48; 124 - 148 clamped
      {-1.0, {200, 100, 50, 9}, {48, 148, 198, 9}},
      {0.5, {200, 100, 50, 9}, {162, 112, 87, 9}},
      {std::nan(""), {200, 100, 50, 9}, {124, 124, 124, 9}},
  };
  for (const auto &c : cases) {
    Bytes p = c.in;
    ASSERT_TRUE(modifySaturation(out(p), 1, 1, 4, 4, c.factor));
    EXPECT_EQ(p, c.out) << c.factor;
  }
}

TEST(BlurMore, GaussianOfSizePlusOneMixedByStrength) {
  constexpr int32_t w = 9, h = 7;
  Bytes src(size_t(w) * h * 3, 0);
  src[(3 * w + 4) * 3] = 255;  // one red dot
  Bytes full(src.size()), blurred(src.size()), half(src.size());
  ASSERT_TRUE(blurMore(in(src), w, h, 3, w * 3, out(full), w * 3, 0, 1.0f, 15));
  ASSERT_TRUE(blurImage(in(src), w, h, 3, w * 3, out(blurred), w * 3, 100, 7));
  EXPECT_EQ(full, blurred);  // size 0 is sigma 1, full strength is the blur itself
  ASSERT_TRUE(blurMore(in(src), w, h, 3, w * 3, out(half), w * 3, 0, 0.5f, 15));
  for (size_t i = 0; i < src.size(); ++i)
    EXPECT_EQ(half[i], uint8_t(src[i] + int(float(int(blurred[i]) - src[i]) * 0.5f))) << i;
  Bytes none(src.size());
  ASSERT_TRUE(blurMore(in(src), w, h, 3, w * 3, out(none), w * 3, 3, 0.0f, 15));
  EXPECT_EQ(none, src);
  Bytes wider(src.size());
  ASSERT_TRUE(blurMore(in(src), w, h, 3, w * 3, out(wider), w * 3, 1, 1.0f, 15));
  EXPECT_LT(wider[(3 * w + 4) * 3], full[(3 * w + 4) * 3]);  // size 1: sigma 2 spreads further
  EXPECT_FALSE(blurMore(in(src), w, h, 3, w * 3, {src.data(), src.size()}, w * 3, 0, 1.0f, 15));
}

TEST(BlurMore, BufferExportDividesTheAmountByFive) {
  constexpr int32_t w = 9, h = 7;
  Bytes buf(size_t(w) * h * 3, 10);
  buf[(3 * w + 4) * 3 + 1] = 250;
  const Bytes original = buf;
  Bytes expected(buf.size());
  ASSERT_TRUE(blurMore(in(original), w, h, 3, w * 3, out(expected), w * 3, 0, 0.6f, 15));
  MUR_BlurMoreBufferRGB24(buf.data(), w, h, 4, 60);  // 4 / 5 = 0
  EXPECT_EQ(buf, expected);
  buf = original;
  ASSERT_TRUE(blurMore(in(original), w, h, 3, w * 3, out(expected), w * 3, 2, 1.0f, 15));
  MUR_BlurMoreBufferRGB24(buf.data(), w, h, 14, 100);
  EXPECT_EQ(buf, expected);
  buf = original;
  for (auto [bw, bh] : {std::pair{0, 7}, {9, -1}, {INT32_MAX, INT32_MAX}}) MUR_BlurMoreBufferRGB24(buf.data(), bw, bh, 5, 50);
  MUR_BlurMoreBufferRGB24(nullptr, w, h, 5, 50);
  EXPECT_EQ(buf, original);
}

// A 6 x 1 strip to displace, its pixels numbered by their red byte.
class BumpMap : public ::testing::Test {
 protected:
  static constexpr int32_t w = 6, h = 1;
  Bytes src = Bytes(w * 4 * h);
  Bytes dst = Bytes(w * 4 * h, 0);
  void SetUp() override {
    for (int x = 0; x < w; ++x) src[x * 4] = uint8_t(10 * x + 10), src[x * 4 + 3] = 255;
  }
  bool process(const TransformList &t, int32_t mode) {
    return t.process(in(src), w, h, w * 4, out(dst), w * 4, 4, mode, 0x030201);
  }
  int red(int x) const { return dst[x * 4]; }
};

TEST_F(BumpMap, FlatMapOrEmptyListCopies) {
  TransformList t;
  ASSERT_TRUE(process(t, 1));
  EXPECT_EQ(dst, src);
  const Bytes flat(w * h, 77);
  ASSERT_TRUE(t.addBumpMapDisplacement(w, h, 50.0f, {flat.data(), flat.size()}, w, h));
  std::fill(dst.begin(), dst.end(), 0);
  ASSERT_TRUE(process(t, 1));
  EXPECT_EQ(dst, src);
}

TEST_F(BumpMap, SlopeMovesThePictureAndUncoversTheFill) {
  // A ramp rising 51 a pixel: gx = 102 inside, 51 at the two ends.
  Bytes ramp(w * h);
  for (int x = 0; x < w; ++x) ramp[x] = uint8_t(51 * x);
  TransformList t;
  // Strength 10: inside, 10 x 102 / 510 = 2 pixels to the right.
  ASSERT_TRUE(t.addBumpMapDisplacement(w, h, 10.0f, {ramp.data(), ramp.size()}, w, h));
  ASSERT_TRUE(process(t, 0));
  EXPECT_EQ(red(0), 20);  // the edge cell: 1 pixel
  EXPECT_EQ(red(1), 40);
  EXPECT_EQ(red(3), 60);
  EXPECT_EQ(red(4), 1);   // (6, 0) lies outside: the fill colour
  EXPECT_EQ(dst[4 * 4 + 1], 2);
  EXPECT_EQ(dst[4 * 4 + 2], 3);
  EXPECT_EQ(dst[4 * 4 + 3], 255);
  // Half the strength with bilinear sampling: one pixel.
  t.clear();
  ASSERT_TRUE(t.addBumpMapDisplacement(w, h, 5.0f, {ramp.data(), ramp.size()}, w, h));
  ASSERT_TRUE(process(t, 1));
  EXPECT_EQ(red(0), 15);  // half a pixel: between 10 and 20
  EXPECT_EQ(red(2), 40);
}

TEST_F(BumpMap, HugeOrNaNStrengthsAndBadSizes) {
  Bytes ramp(w * h);
  for (int x = 0; x < w; ++x) ramp[x] = uint8_t(51 * x);
  TransformList t;
  ASSERT_TRUE(t.addBumpMapDisplacement(w, h, 3.0e38f, {ramp.data(), ramp.size()}, w, h));
  ASSERT_TRUE(process(t, 1));
  for (int x = 0; x < w; ++x) EXPECT_EQ(red(x), 1);  // everything slides out
  t.clear();
  ASSERT_TRUE(t.addBumpMapDisplacement(w, h, std::nanf(""), {ramp.data(), ramp.size()}, w, h));
  ASSERT_TRUE(process(t, 1));
  EXPECT_EQ(dst, src);
  const Bytes before = dst;
  EXPECT_FALSE(t.addBumpMapDisplacement(w, h, 1.0f, {ramp.data(), 3}, w, h));  // map smaller than stated
  EXPECT_FALSE(t.process(in(src), w + 1, h, w * 4, out(dst), w * 4, 4, 1, 0));  // not the transform's size
  EXPECT_FALSE(t.process(in(src), w, h, w * 4, {src.data(), src.size()}, w * 4, 4, 1, 0));  // in place
  EXPECT_EQ(dst, before);
}

}  // namespace
}  // namespace mur
