/*
 * Checks two Gaussian blurs over 8-bit images, one set by an amount in hundredths of sigma, the
 * other by a radius of three sigma. Both take source and destination with their own row lengths, a
 * channel mask, and report sizes that do not fit by returning false. Most tests blur a single
 * bright line or pixel, whose spread can be read straight from the output, and fill the
 * destination beforehand so that unwritten bytes show. The thread count of OpenCV is shared by the
 * whole process, so the test that changes it puts the old value back.
 */
#include "outside/blur.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Shorthand for rows without padding: both row lengths are w * bpp.
bool blur(const Bytes &src, int32_t w, int32_t h, int32_t bpp, Bytes &dst, int32_t amount, uint32_t mask = 15) {
  return blurImage(src, w, h, bpp, size_t(w) * bpp, dst, size_t(w) * bpp, amount, mask);
}

TEST(Blur, AmountMapsToSigmaAHundredthOfIt) {
  EXPECT_EQ(blurSigmaForAmount(100), 1.0);
  EXPECT_EQ(blurSigmaForAmount(250), 2.5);
  EXPECT_EQ(blurSigmaForAmount(0), 0.0);
  EXPECT_EQ(blurSigmaForAmount(-40), 0.0);
  // The upper limit is sigma 100; unclamped, this amount would give more than ten million.
  EXPECT_EQ(blurSigmaForAmount(1 << 30), 100.0);
}

// Amount 100: sigma 1 over a 7 x 7 kernel, so a line spreads three columns
// each way and no further; a flat image stays flat up to the edges.
TEST(Blur, ALineSpreadsThreeColumnsAtAmountHundredAndFlatAreasStayFlat) {
  const int32_t w = 15, h = 6;
  // The 77 in the output would show up in columns 3 and 11, which must come out as 0, if the blur
  // left them unwritten.
  Bytes line(size_t(w) * h, 0), out(line.size(), 77);
  for (int32_t y = 0; y < h; ++y) line[size_t(y) * w + 7] = 255;
  ASSERT_TRUE(blur(line, w, h, 1, out, 100));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t *r = out.data() + size_t(y) * w;
    EXPECT_LT(r[7], 255);
    for (int d = 1; d <= 3; ++d) {
      EXPECT_GT(r[7 - d], 0) << d;
      EXPECT_EQ(r[7 - d], r[7 + d]) << d;
      EXPECT_LT(r[7 + d], r[7 + d - 1]) << d;
    }
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[11], 0);
  }
  Bytes flat(size_t(w) * h, 200);
  ASSERT_TRUE(blur(flat, w, h, 1, out, 100));
  // This holds only if the kernel weights sum to one and the borders bring in no darker pixels;
  // the image is 6 rows high and the kernel 7.
  EXPECT_EQ(out, flat);
}

TEST(Blur, ResultsAreTheSameForAnyThreadCountAndRepeatable) {
  const int32_t w = 257, h = 193;
  Bytes src(size_t(w) * h * 4);
  uint32_t state = 12345;
  // A fixed start value gives the same noise on each run; the top byte of the state is used.
  for (auto &b : src) b = uint8_t((state = state * 1103515245u + 12345u) >> 24);
  const int threads = cv::getNumThreads();
  Bytes first(src.size()), again(src.size()), single(src.size());
  ASSERT_TRUE(blur(src, w, h, 4, first, 300));
  ASSERT_TRUE(blur(src, w, h, 4, again, 300));
  cv::setNumThreads(1);
  ASSERT_TRUE(blur(src, w, h, 4, single, 300));
  cv::setNumThreads(threads);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first, single);
  // Without this, a blur that merely copied would pass the two comparisons above.
  EXPECT_NE(first, src);
}

TEST(Blur, OnlyTheMaskedChannelsAreBlurredAndZeroAmountCopies) {
  const int32_t w = 9, h = 9;
  Bytes src(size_t(w) * h * 4, 0);
  // Each channel gets its own background, so a blur that mixed up channels would show in the
  // neighbour.
  for (size_t i = 0; i < src.size(); i += 4) src[i + 1] = 10, src[i + 2] = 20, src[i + 3] = 30;
  uint8_t *centre = &src[(size_t(4) * w + 4) * 4];
  centre[0] = centre[1] = centre[2] = centre[3] = 255;
  Bytes out(src.size());
  ASSERT_TRUE(blur(src, w, h, 4, out, 100, 0b0101));  // first and third channels
  // c is the bright centre pixel and n its right neighbour. Mask bits 0 and 2 are set, so channels
  // 1 and 3 must keep 255 at c and 10 and 30 at n.
  const uint8_t *c = &out[(size_t(4) * w + 4) * 4], *n = &out[(size_t(4) * w + 5) * 4];
  EXPECT_LT(c[0], 255);
  EXPECT_GT(n[0], 0);
  EXPECT_EQ(c[1], 255);
  EXPECT_EQ(n[1], 10);
  EXPECT_LT(c[2], 255);
  EXPECT_GT(n[2], 20);
  EXPECT_EQ(c[3], 255);
  EXPECT_EQ(n[3], 30);
  ASSERT_TRUE(blur(src, w, h, 4, out, 0));
  EXPECT_EQ(out, src);
}

TEST(Blur, WorksInPlaceAndKeepsPaddingBetweenRows) {
  const int32_t w = 10, h = 8;
  const size_t srcRow = 12, dstRow = 16;
  Bytes src(srcRow * h, 0);
  for (int32_t y = 0; y < h; ++y) src[y * srcRow + 5] = 255;
  Bytes padded(dstRow * h, 0xEE);
  ASSERT_TRUE(blurImage(src, w, h, 1, srcRow, padded, dstRow, 100, 1));
  for (int32_t y = 0; y < h; ++y) {
    // Rows are 10 pixels in 16 bytes, so bytes 10 to 15 are padding; the first and last of them
    // are looked at.
    EXPECT_EQ(padded[y * dstRow + 10], 0xEE) << y;
    EXPECT_EQ(padded[y * dstRow + 15], 0xEE) << y;
  }
  Bytes inPlace = src;
  ASSERT_TRUE(blurImage(inPlace, w, h, 1, srcRow, inPlace, srcRow, 100, 1));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) EXPECT_EQ(inPlace[y * srcRow + x], padded[y * dstRow + x]) << x << "," << y;
}

TEST(Blur, SizesThatDoNotFitFailAndLeaveTheDestinationAlone) {
  const Bytes src(64, 9);
  struct Case {
    const char *what;
    int32_t w, h, bpp;
    size_t srcRow, dstRow, srcSize, dstSize;
  };
  // Each case breaks one condition. An 8 x 8 image with rows of 8 bytes needs 64, so a span of 63
  // is one byte short.
  const Case cases[] = {
      {"zero width", 0, 4, 1, 8, 8, 64, 64},
      {"negative height", 8, -1, 1, 8, 8, 64, 64},
      {"five bytes a pixel", 2, 2, 5, 10, 10, 64, 64},
      {"source row too short", 8, 4, 1, 7, 8, 64, 64},
      {"destination row too short", 4, 4, 2, 8, 7, 64, 64},
      {"source span too small", 8, 8, 1, 8, 8, 63, 64},
      {"destination span too small", 4, 4, 4, 16, 16, 64, 63},
  };
  for (const auto &c : cases) {
    Bytes dst(64, 1);
    EXPECT_FALSE(blurImage({src.data(), c.srcSize}, c.w, c.h, c.bpp, c.srcRow, {dst.data(), c.dstSize}, c.dstRow,
                           100, 15))
        << c.what;
    EXPECT_EQ(dst, Bytes(64, 1)) << c.what;
  }
  Bytes dst(64);
  EXPECT_FALSE(blurImage({}, 8, 8, 1, 8, dst, 8, 100, 1));
  // The same geometry passes with a full source, so the refusal above is due to the empty span.
  EXPECT_TRUE(blurImage(src, 8, 8, 1, 8, dst, 8, 100, 1));
}

}  // namespace
}  // namespace mur::test

namespace mur::test {
namespace {

// The radius form: sigma = radius / 3 and a kernel reaching ceil(radius)
// pixels, so a line spreads no further, and OpenCV's blur with that kernel
// gives the same bytes.
TEST(GaussianBlurByRadius, ALineSpreadsNoFurtherThanTheRadius) {
  EXPECT_EQ(blurSigmaForRadius(3.0f), 1.0);
  EXPECT_EQ(blurSigmaForRadius(0.0f), 0.0);
  EXPECT_EQ(blurSigmaForRadius(-2.0f), 0.0);
  const int32_t w = 21, h = 3;
  std::vector<uint8_t> line(size_t(w) * h, 0), out(line.size(), 77);
  for (int32_t y = 0; y < h; ++y) line[size_t(y) * w + 10] = 255;
  for (float radius : {1.0f, 2.5f, 4.0f}) {
    ASSERT_TRUE(gaussianBlurImage(line, w, h, 1, w, out, w, radius, 15));
    // Radius 2.5 reaches 3 pixels, a kernel 7 wide, so columns 6 and 14 are the first that must
    // stay 0.
    const int reach = int(std::ceil(radius));
    EXPECT_GT(out[10 + 1], 0) << radius;
    EXPECT_EQ(out[10 + reach + 1], 0) << radius;
    EXPECT_EQ(out[10 - reach - 1], 0) << radius;
    cv::Mat peer;
    cv::GaussianBlur(cv::Mat(h, w, CV_8UC1, line.data()), peer, cv::Size(2 * reach + 1, 2 * reach + 1),
                     radius / 3.0, radius / 3.0, cv::BORDER_REPLICATE);
    EXPECT_EQ(std::vector<uint8_t>(peer.data, peer.data + line.size()), out) << radius;
  }
  // 0, negative and NaN copy; a tiny radius keeps the line.
  for (float radius : {0.0f, -1.0f, std::nanf(""), 0.1f}) {
    ASSERT_TRUE(gaussianBlurImage(line, w, h, 1, w, out, w, radius, 15));
    EXPECT_EQ(out, line) << radius;
  }
}

// Radii beyond the image act as its larger side, which a flat image shows
// as no change at all, and which ends in a bounded kernel.
TEST(GaussianBlurByRadius, HugeRadiiStayBounded) {
  std::vector<uint8_t> flat(6 * 4 * 4, 90), out(flat.size(), 0);
  ASSERT_TRUE(gaussianBlurImage(flat, 6, 4, 4, 24, out, 24, 1e30f, 15));
  EXPECT_EQ(out, flat);
  std::vector<uint8_t> small(3, 0);
  // The image takes 96 bytes, and a 3-byte destination is refused.
  EXPECT_FALSE(gaussianBlurImage(flat, 6, 4, 4, 24, small, 24, 2.0f, 15));
}

}  // namespace
}  // namespace mur::test
