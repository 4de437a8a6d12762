/*
 * Runs the colour-match, flood-fill and colour-replace functions on small images held in memory
 * and compares the resulting masks or pixel bytes with known answers. TestImage owns the pixels
 * and hands out a view of them. The mask tests compare either with a mask written out by hand or
 * with referenceRegion, a plain breadth-first search over the same pixels. The last test changes
 * the process's thread count and expects the same bytes each time.
 */
#include "outside/flood_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "core/parallel.h"

namespace mur {
namespace {

// A packed image of bpp bytes a pixel, every pixel (v, v, v, 255) to start.
struct TestImage {
  // Bytes all start at 0, alpha included, and only set() writes an alpha of 255. The tests for
  // refused calls and for the comb rely on that zero start. The size_t cast comes first so the
  // product is not worked out in 32 bits.
  TestImage(int32_t w, int32_t h, int32_t bpp = 4) : w(w), h(h), bpp(bpp), px(size_t(w) * h * bpp, 0) {}
  // The view points into px and owns nothing, so a copied TestImage needs a view of its own, taken
  // from the copy.
  ImageView ref() { return packedView(px.data(), w, h, bpp); }
  uint8_t *at(int32_t x, int32_t y) { return px.data() + (size_t(y) * w + x) * bpp; }
  void set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t *p = at(x, y);
    p[0] = r, p[1] = g, p[2] = b;
    // With three bytes a pixel, p[3] would be the red of the next pixel, or one past the buffer at
    // the last one.
    if (bpp == 4) p[3] = 255;
  }
  int32_t w, h, bpp;
  std::vector<uint8_t> px;
};

// Breadth-first reference: 4-connected pixels within distance of the start colour.
std::vector<uint8_t> referenceRegion(TestImage &im, int32_t x0, int32_t y0, int32_t distance) {
  std::vector<uint8_t> seen(size_t(im.w) * im.h, 0);
  const uint8_t *s = im.at(x0, y0);
  const uint32_t start = packColour(s[0], s[1], s[2]);
  std::deque<std::pair<int32_t, int32_t>> todo{{x0, y0}};
  // The start is marked without a look at the distance, so this reference fits distances of 0 and
  // up. At -1 the tested function must pick nothing, not even the start.
  seen[size_t(y0) * im.w + x0] = 1;
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop_front();
    const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto &n : next) {
      // Bounds come first, since the lines below index both the mask and the image with these
      // coordinates.
      if (n[0] < 0 || n[1] < 0 || n[0] >= im.w || n[1] >= im.h) continue;
      uint8_t &f = seen[size_t(n[1]) * im.w + n[0]];
      // The comparison is with the start colour, not with the pixel the search came from, so a
      // slow drift of colour cannot carry the region along. Marking a pixel as it is queued keeps
      // it from being queued twice.
      if (f || squaredRGBDistance(im.at(n[0], n[1]), start) > distance) continue;
      f = 1;
      todo.push_back({n[0], n[1]});
    }
  }
  return seen;
}

TEST(FloodFill, ColourMatchFollowsTheReferenceOnMazes) {
  // With grey levels 0, 2 and 4, distances 0 and 3 join equal greys only, while 12 and 27 also
  // join levels one step apart. 195075 is 3 * 255 * 255, the largest squared distance there is, so
  // that case takes the whole image. The 1 x 50 and 50 x 1 cases leave no room to go around a
  // wall.
  struct Case {
    uint32_t seed;
    int32_t w, h, bpp, distance;
  };
  // Few grey levels make mazes with long, winding, leaking runs.
  const Case cases[] = {{1, 37, 23, 4, 0}, {2, 64, 64, 4, 3}, {3, 101, 7, 3, 12}, {4, 1, 50, 4, 0},
                        {5, 50, 1, 3, 0},  {6, 200, 150, 4, 27}, {7, 9, 9, 4, 195075}};
  for (const Case &c : cases) {
    TestImage im(c.w, c.h, c.bpp);
    std::mt19937 rng(c.seed);
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        const uint8_t v = uint8_t((rng() % 3) * 2);  // 0, 2, 4: squared distances 0, 12, 48
        im.set(x, y, v, v, v);
      }
    const int32_t x0 = int32_t(rng() % uint32_t(c.w)), y0 = int32_t(rng() % uint32_t(c.h));
    // The 7s show that the mask is written everywhere, zeros as well as ones.
    std::vector<uint8_t> flags(size_t(c.w) * c.h, 7);
    ASSERT_TRUE(colourMatchMask(im.ref(), x0, y0, c.distance, flags));
    EXPECT_EQ(flags, referenceRegion(im, x0, y0, c.distance)) << "seed " << c.seed;
  }
}

TEST(FloodFill, DistanceIsTheSquaredRGBDistanceInclusive) {
  // Start (100, 100, 100); neighbours at squared distances 2, 3 (1+1+1), 4.
  TestImage im(4, 1);
  im.set(0, 0, 100, 100, 100);
  im.set(1, 0, 101, 99, 100);  // 2
  im.set(2, 0, 101, 101, 99);  // 3
  // From its neighbour (101, 101, 99) this pixel is only 1 + 1 + 1 = 3 away. At distance 3 it must
  // still stay out, which tells the two ways of measuring apart.
  im.set(3, 0, 102, 100, 100); // 4 (to the start colour, not to its neighbour)
  struct Case {
    int32_t distance;
    std::vector<uint8_t> picked;
  };
  const Case cases[] = {{-1, {0, 0, 0, 0}}, {0, {1, 0, 0, 0}}, {1, {1, 0, 0, 0}}, {2, {1, 1, 0, 0}}, {3, {1, 1, 1, 0}}, {4, {1, 1, 1, 1}}};
  for (const Case &c : cases) {
    std::vector<uint8_t> flags(4);
    ASSERT_TRUE(colourMatchMask(im.ref(), 0, 0, c.distance, flags));
    EXPECT_EQ(flags, c.picked) << "distance " << c.distance;
  }
}

TEST(FloodFill, DiagonalsDoNotConnect) {
  TestImage im(3, 3);
  // Row i gets black at column i and grey 9 in the other two, so the blacks touch only at corners
  // and the centre stands alone.
  for (int32_t i = 0; i < 3; ++i) im.set(i, i, 0, 0, 0), im.set((i + 1) % 3, i, 9, 9, 9), im.set((i + 2) % 3, i, 9, 9, 9);
  std::vector<uint8_t> flags(9);
  ASSERT_TRUE(colourMatchMask(im.ref(), 1, 1, 0, flags));
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(FloodFill, FillPaintsTheRegionsColourAndKeepsAlpha) {
  TestImage im(5, 1);
  for (int32_t x = 0; x < 5; ++x) im.set(x, 0, 10, 10, 10), im.at(x, 0)[3] = uint8_t(x);
  // This pixel is the wall. Pixels 3 and 4 have the start's colour but cannot be reached, so they
  // keep it.
  im.set(2, 0, 90, 90, 90);
  ASSERT_TRUE(floodFillImage(im.ref(), 0, 0, packColour(1, 2, 3, 200), 0));
  // The fill colour's alpha of 200 appears nowhere: the painted pixels keep their own alphas, 0
  // and 1.
  EXPECT_EQ(im.px, (std::vector<uint8_t>{1, 2, 3, 0, 1, 2, 3, 1, 90, 90, 90, 255, 10, 10, 10, 3, 10, 10, 10, 4}));
}

TEST(FloodFill, ReplaceAndMatchAllLookEverywhere) {
  TestImage im(4, 1);
  // Squared distances from (50, 50, 50) are 0, 7500, 1 and 4. A limit of 1 takes pixels 0 and 2,
  // although pixel 1 lies between them.
  im.set(0, 0, 50, 50, 50), im.set(1, 0, 0, 0, 0), im.set(2, 0, 51, 50, 50), im.set(3, 0, 52, 50, 50);
  std::vector<uint8_t> flags(4, 9);
  ASSERT_TRUE(colourMatchAll(im.ref(), packColour(50, 50, 50), 1, flags));
  EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0, 1, 0}));

  TestImage colourOnly = im, withAlpha = im;
  ASSERT_TRUE(colourReplaceImage(colourOnly.ref(), packColour(50, 50, 50), 1, packColour(7, 8, 9, 10),
                                 ReplaceMode::Colour));
  EXPECT_EQ(std::vector<uint8_t>(colourOnly.px.begin(), colourOnly.px.begin() + 12),
            (std::vector<uint8_t>{7, 8, 9, 255, 0, 0, 0, 255, 7, 8, 9, 255}));
  ASSERT_TRUE(colourReplaceImage(withAlpha.ref(), packColour(50, 50, 50), 1, packColour(7, 8, 9, 10),
                                 ReplaceMode::ColourAndAlpha));
  EXPECT_EQ(std::vector<uint8_t>(withAlpha.px.begin(), withAlpha.px.begin() + 4), (std::vector<uint8_t>{7, 8, 9, 10}));
}

TEST(FloodFill, RefusesWhatItCannotWorkOn) {
  TestImage im(4, 4);
  std::vector<uint8_t> flags(16), small(15);
  const ImageView good = im.ref();
  ImageView twoBytes = good, shortRows = good, none = good;
  twoBytes.channels = 1;
  // A row of 4 pixels at 4 bytes needs 16 bytes, so 15 is the nearest length that is too short.
  shortRows.rowBytes = 15;
  none.data = nullptr;
  for (const ImageView &bad : {twoBytes, shortRows, none}) {
    EXPECT_FALSE(colourMatchMask(bad, 0, 0, 0, flags));
    EXPECT_FALSE(floodFillImage(bad, 0, 0, 0, 0));
    EXPECT_FALSE(colourReplaceImage(bad, 0, 0, 0, ReplaceMode::Colour));
    EXPECT_FALSE(colourMatchAll(bad, 0, 0, flags));
  }
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {INT32_MIN, INT32_MAX}}) {
    EXPECT_FALSE(colourMatchMask(good, x, y, 0, flags));
    EXPECT_FALSE(floodFillImage(good, x, y, 0, 0));
  }
  EXPECT_FALSE(colourMatchMask(good, 0, 0, 0, small));
  EXPECT_FALSE(colourMatchAll(good, 0, 0, small));
  EXPECT_FALSE(colourReplaceImage(packedView(im.px.data(), 4, 4, 3), 0, 0, 0, ReplaceMode::ColourAndAlpha));
  // None of the refused calls may have painted anything before giving up.
  EXPECT_EQ(im.px, std::vector<uint8_t>(64, 0));
}

TEST(FloodFill, LargeRegionNeedsAGrowingSeedStack) {
  // A comb: every other column open, joined along the bottom, so the fill
  // keeps hundreds of segments waiting at once.
  TestImage im(999, 300);
  // Row 299 stays black and joins the 500 black even columns. From (0, 0) the fill must go down
  // one tooth and along the bottom to reach the others.
  for (int32_t y = 0; y < 299; ++y)
    for (int32_t x = 1; x < 999; x += 2) im.set(x, y, 255, 255, 255);
  std::vector<uint8_t> flags(size_t(999) * 300);
  ASSERT_TRUE(colourMatchMask(im.ref(), 0, 0, 0, flags));
  EXPECT_EQ(flags, referenceRegion(im, 0, 0, 0));
}

TEST(FloodFill, SameBytesForAnyThreadCount) {
  TestImage base(700, 400);
  std::mt19937 rng(11);
  for (auto &b : base.px) b = uint8_t(rng() % 8);
  std::vector<std::vector<uint8_t>> results;
  for (int32_t threads : {1, 3, 0}) {
    parallel::setThreadCount(threads);
    TestImage im = base;
    std::vector<uint8_t> flags(size_t(700) * 400);
    // The three calls build on one another: the fill sees the replaced pixels and the match sees
    // the filled ones, so a difference in an early step can show in the later ones too.
    colourReplaceImage(im.ref(), packColour(3, 3, 3), 12, packColour(200, 0, 0, 9), ReplaceMode::ColourAndAlpha);
    floodFillImage(im.ref(), 5, 5, packColour(0, 200, 0), 30);
    colourMatchAll(im.ref(), packColour(4, 4, 4), 20, flags);
    // Appending the mask to the pixels lets one comparison cover both.
    im.px.insert(im.px.end(), flags.begin(), flags.end());
    results.push_back(im.px);
  }
  parallel::setThreadCount(0);
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}

}  // namespace
}  // namespace mur
