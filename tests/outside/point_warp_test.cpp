// The push warp: the field itself, and pushing the current layer through
// the work buffers.
#include <cstring>

#include "core/parallel.h"
#include "imaging/work_buffers.h"
#include "outside/point_warp.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// A w x h RGBA32 picture of fine detail (no two neighbours alike), opaque.
std::vector<uint8_t> detailPicture(int32_t w, int32_t h) {
  std::vector<uint8_t> p(size_t(w) * h * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *q = &p[(size_t(y) * w + x) * 4];
      // Values wrap at 256, yet red moves by 7 per column and 3 per row, so a sample taken one
      // pixel off shows up in the bytes.
      q[0] = uint8_t(x * 7 + y * 3), q[1] = uint8_t(x * x + y), q[2] = uint8_t(y * 11), q[3] = 255;
    }
  return p;
}

// Source and destination boxes both span the picture, which makes this the reference that the
// smaller boxes are compared with. out starts at zero, so apply has to fill the pixels outside the
// disc too. EXPECT is used because ASSERT cannot return from a function with a value.
std::vector<uint8_t> pushWhole(const PointPush &push, std::vector<uint8_t> &picture, int32_t w, int32_t h) {
  const PixelBox whole{0, 0, w, h};
  std::vector<uint8_t> out(picture.size());
  EXPECT_TRUE(push.apply(packedView(picture.data(), w, h, 4), whole, packedView(out.data(), w, h, 4), whole));
  return out;
}

TEST(PointPush, MovesAVerticalLineAlongThePushNearTheStartOnly) {
  constexpr int32_t W = 64, H = 48;
  std::vector<uint8_t> picture(size_t(W) * H * 4, 0);
  for (int32_t y = 0; y < H; ++y) picture[(size_t(y) * W + 20) * 4] = 255;  // red line at x = 20
  const PointPush push(20, 24, 26, 24);                                        // R = 12
  const std::vector<uint8_t> out = pushWhole(push, picture, W, H);
  auto reddest = [&](int32_t y) {
    int32_t best = 0;
    for (int32_t x = 1; x < W; ++x)
      if (out[(size_t(y) * W + x) * 4] > out[(size_t(y) * W + best) * 4]) best = x;
    return best;
  };
  EXPECT_GT(reddest(24), 20);
  EXPECT_LE(reddest(24), 26);
  EXPECT_GE(reddest(30), 20);
  EXPECT_LT(reddest(30), reddest(24));  // weaker away from the start
  // Row 12 is exactly R = 12 above the start and already stays put, so the rim does not belong to
  // the disc.
  for (int32_t y : {0, 11, 12, 40, 47}) EXPECT_EQ(reddest(y), 20) << y;
  // Rows at least R away are copied exactly.
  EXPECT_EQ(std::memcmp(out.data(), picture.data(), size_t(W) * 12 * 4), 0);
}

TEST(PointPush, BoxesCoverTheDiscAndItsReach) {
  const PointPush push(30, 20, 36, 28);  // length 10, R = 20
  const PixelBox c = push.changedBox(100, 100), r = push.readBox(100, 100);
  // R is twice the length, and right and bottom are exclusive: 30 - 20 = 10, 30 + 20 + 1 = 51 and
  // 20 + 20 + 1 = 41.
  EXPECT_EQ(c.left, 10);
  EXPECT_EQ(c.top, 0);  // clipped
  EXPECT_EQ(c.right, 51);
  EXPECT_EQ(c.bottom, 41);
  // A displaced pixel takes its colour from up to one push away, here 6 across and 8 down, so the
  // read box must be that much larger wherever the picture allows.
  EXPECT_LE(r.left, c.left - 6);
  EXPECT_GE(r.right, c.right + 6);
  EXPECT_EQ(r.top, 0);
  EXPECT_GE(r.bottom, c.bottom + 8);
  EXPECT_TRUE(push.displaces(30, 20));
  EXPECT_FALSE(push.displaces(50, 20));
  // Zero length, or a disc off the picture, changes nothing.
  EXPECT_FALSE(PointPush(5, 5, 5, 5).moves());
  EXPECT_TRUE(PointPush(5, 5, 5, 5).changedBox(100, 100).empty());
  EXPECT_FALSE(PointPush(5, 5, 5, 5).displaces(5, 5));
  EXPECT_TRUE(PointPush(-500, 50, -490, 50).changedBox(100, 100).empty());
  // A push across the whole range reaches everything without overflowing.
  const PixelBox all = PointPush(0, 0, INT32_MAX, INT32_MIN).readBox(100, 100);
  // The length is about 3.04e9 and R twice that, both beyond int32_t, and the box must still clip
  // to the picture.
  EXPECT_EQ(all.pixels(), 100u * 100u);
}

TEST(PointPush, TheReadBoxGivesTheSameBytesAsTheWholePicture) {
  constexpr int32_t W = 120, H = 90;
  std::vector<uint8_t> picture = detailPicture(W, H);
  // One push sits inside; the other two start near a corner and one of them ends outside the
  // picture at (-4, 89), so clipped read boxes are covered.
  for (const PointPush &push : {PointPush(60, 45, 70, 38), PointPush(3, 80, -4, 89), PointPush(118, 2, 111, 9)}) {
    const std::vector<uint8_t> whole = pushWhole(push, picture, W, H);
    const PixelBox c = push.changedBox(W, H), r = push.readBox(W, H);
    // part holds only the read box, and its first pixel is (r.left, r.top) of the picture; apply
    // gets r as well so that it can map picture coordinates into it.
    std::vector<uint8_t> part(size_t(r.width()) * r.height() * 4), out(c.pixels() * 4);
    for (int32_t j = 0; j < r.height(); ++j)
      std::memcpy(&part[size_t(j) * r.width() * 4], &picture[(size_t(r.top + j) * W + r.left) * 4],
                  size_t(r.width()) * 4);
    ASSERT_TRUE(push.apply(packedView(part.data(), r.width(), r.height(), 4), r,
                           packedView(out.data(), c.width(), c.height(), 4), c));
    for (int32_t j = 0; j < c.height(); ++j)
      EXPECT_EQ(std::memcmp(&out[size_t(j) * c.width() * 4], &whole[(size_t(c.top + j) * W + c.left) * 4],
                            size_t(c.width()) * 4),
                0)
          << j;
  }
}

TEST(PointPush, SameBytesForAnyThreadCount) {
  constexpr int32_t W = 420, H = 400;
  std::vector<uint8_t> picture = detailPicture(W, H);
  const PointPush push(210, 200, 290, 170);  // a disc of about 170 pixels
  // Guards the test itself: a box no larger than kSmallWork might not be split among threads, and
  // the comparison would prove nothing.
  ASSERT_GT(push.changedBox(W, H).pixels(), size_t(parallel::kSmallWork));
  const int32_t saved = parallel::threadCount();
  parallel::setThreadCount(1);
  const std::vector<uint8_t> one = pushWhole(push, picture, W, H);
  parallel::setThreadCount(8);
  const std::vector<uint8_t> eight = pushWhole(push, picture, W, H);
  parallel::setThreadCount(saved);
  EXPECT_EQ(one, eight);
  // Equal outputs would also come from a push that did nothing.
  EXPECT_NE(one, picture);
}

TEST(PointPush, RefusesViewsThatDoNotFitTheirBoxes) {
  std::vector<uint8_t> a(16 * 16 * 4, 7), b(16 * 16 * 4, 9), grey(16 * 16, 1);
  const PointPush push(8, 8, 10, 8);
  const PixelBox box{0, 0, 16, 16}, smaller{0, 0, 8, 16};
  // Each call breaks one condition: a source box narrower than its view, a one-channel
  // destination, a null source, an empty destination box. b is filled with 9 so that a write would
  // show.
  EXPECT_FALSE(push.apply(packedView(a.data(), 16, 16, 4), smaller, packedView(b.data(), 16, 16, 4), box));
  EXPECT_FALSE(push.apply(packedView(a.data(), 16, 16, 4), box, packedView(grey.data(), 16, 16, 1), box));
  EXPECT_FALSE(push.apply(packedView(nullptr, 16, 16, 4), box, packedView(b.data(), 16, 16, 4), box));
  EXPECT_FALSE(push.apply(packedView(a.data(), 16, 16, 4), box, packedView(b.data(), 16, 16, 4), PixelBox{}));
  EXPECT_EQ(b, std::vector<uint8_t>(16 * 16 * 4, 9));
  alloc_seam::failAllocation(1);
  EXPECT_FALSE(push.apply(packedView(a.data(), 16, 16, 4), box, packedView(b.data(), 16, 16, 4), box));
  alloc_seam::failAllocation(0);
  EXPECT_EQ(b, std::vector<uint8_t>(16 * 16 * 4, 9));
}

// The current layer (slot 2) holds a half-transparent picture whose colours
// are whole 8-bit values, so what the load brings back can be compared.
class Warp : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    // Each value sits in the high byte with a zero low byte, so going from 16 bits to 8 and back
    // by << 8 loses nothing.
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        setPx(2, x, y, uint16_t((x * 4) << 8), uint16_t((y * 5) << 8), uint16_t(((x + y) & 255) << 8),
              uint16_t((x < W / 2 ? 128 : 255) << 8));
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
    source = std::vector<uint8_t>(workBuffer(WorkBuffer::Source32), workBuffer(WorkBuffer::Source32) + W * H * 4);
    layer = std::vector<uint16_t>(px(2, 0, 0), px(2, 0, 0) + W * H * 4);
  }
  std::vector<uint8_t> bufferBytes(WorkBuffer which) {
    const uint8_t *p = workBuffer(which);
    return std::vector<uint8_t>(p, p + W * H * 4);
  }
  std::vector<uint16_t> layerNow() { return std::vector<uint16_t>(px(2, 0, 0), px(2, 0, 0) + W * H * 4); }
  std::vector<uint8_t> source;
  std::vector<uint16_t> layer;
};

TEST_F(Warp, PushesTheLayerInsideTheDiscAndLeavesTheSourceAlone) {
  const PointPush push(30, 24, 36, 20);
  MUR_WarpPointToPoint(30, 24, 36, 20);
  EXPECT_EQ(bufferBytes(WorkBuffer::Source32), source);  // the premultiplied copy was ours
  const std::vector<uint16_t> now = layerNow();
  const std::vector<uint8_t> dest = bufferBytes(WorkBuffer::Dest32);
  size_t changed = 0;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = (size_t(y) * W + x) * 4;
      for (int c = 0; c < 4; ++c) EXPECT_EQ(now[i + c], dest[i + c] << 8);
      if (!push.displaces(x, y)) {
        EXPECT_EQ(0, std::memcmp(&dest[i], &source[i], 4)) << x << "," << y;
      } else {
        // A small shift can land on the same bytes, so changes are counted instead of demanded per
        // pixel. R is about 14.4, giving a disc of some 650 pixels.
        changed += std::memcmp(&dest[i], &source[i], 4) != 0;
      }
    }
  EXPECT_GT(changed, 100u);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(Warp, NothingHappensWithoutBothBuffersOrWithoutAMove) {
  const std::vector<uint8_t> dest = bufferBytes(WorkBuffer::Dest32);
  MUR_WarpPointToPoint(30, 24, 30, 24);  // zero length
  MUR_WarpPointToPoint(-100, 10, -95, 10);  // the disc misses the document
  EXPECT_EQ(layerNow(), layer);
  EXPECT_EQ(bufferBytes(WorkBuffer::Dest32), dest);
  // Each buffer is taken away alone, with the other one present, so that either absence is enough
  // to stop the push.
  MUR_IPLFreeDstBuffer32();
  MUR_WarpPointToPoint(30, 24, 36, 20);
  EXPECT_EQ(layerNow(), layer);
  MUR_IPLAllocDstBuffer32();
  MUR_IPLFreeSrcBuffer32();
  MUR_WarpPointToPoint(30, 24, 36, 20);
  EXPECT_EQ(layerNow(), layer);
}

TEST_F(Warp, KeepsOutOfTheSelection) {
  MUR_EnableMask(1);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) maskAt(x, y) = 0;
  MUR_WarpPointToPoint(30, 24, 36, 20);
  EXPECT_EQ(layerNow(), layer);
  // The push still reaches Dest32, which shows that the mask and not an early exit kept the layer
  // unchanged.
  EXPECT_NE(bufferBytes(WorkBuffer::Dest32), source);
}

TEST_F(Warp, AFailedCopyChangesNothing) {
  // The push allocates its two copies and its two maps; any of them failing
  // stops it before anything is written.
  const std::vector<uint8_t> dest = bufferBytes(WorkBuffer::Dest32);
  // n picks the allocation that fails, and 0 turns the failure off again before the comparisons
  // build vectors of their own.
  for (long n = 1; n <= 4; ++n) {
    alloc_seam::failAllocation(n);
    MUR_WarpPointToPoint(30, 24, 36, 20);
    alloc_seam::failAllocation(0);
    EXPECT_EQ(layerNow(), layer) << n;
    EXPECT_EQ(bufferBytes(WorkBuffer::Dest32), dest) << n;
    EXPECT_EQ(bufferBytes(WorkBuffer::Source32), source) << n;
  }
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
  // The same arguments now succeed, so the unchanged layers above were due to the failures.
  MUR_WarpPointToPoint(30, 24, 36, 20);
  EXPECT_NE(layerNow(), layer);
}

}  // namespace
}  // namespace mur::test
