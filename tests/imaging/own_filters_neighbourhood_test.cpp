// The own filters that look at neighbours: one pass over the interior.
#include "core/pixel_transfer.h"
#include "imaging/colour_models.h"
#include "imaging/work_buffers.h"
#include "own_filters_support.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// A 3 x 3 image: centre c, the other eight n, alpha 255.
Image block(uint8_t c, uint8_t n) {
  Image img(3, 3, {n, n, n, 255});
  img.set(1, 1, {c, c, c, 255});
  return img;
}

FilterArgs levels(int32_t l1, int32_t l2 = 0, int32_t l3 = 0) {
  FilterArgs a;
  a.level[0] = l1, a.level[1] = l2, a.level[2] = l3;
  return a;
}

struct CentreCase {
  const char *name;
  FilterArgs args;
  Image in;
  Px centre;
};

TEST(OwnNeighbourFilters, ChangeTheCentreByItsNeighbours) {
  const CentreCase cases[] = {
      // Brighter than its left neighbour by more than 127.5: class 1, t = level2 = 0.5.
      // Colour: (1 - t) x 200 + t x 0 = 100. Alpha: a = 127, then 254, 508, 762,
      // 1016, / 4 = 254 -- truncated at every step, not 255.
      {"Adaptive Blur", levels(500, 500, 0), block(200, 0), {100, 100, 100, 254}},
      // Darker: class 2, t = level3 = 0.25. Colour: a = 0, then 50, 100, 150,
      // 200, / 4 = 50. Alpha: a = 191, then 254, 508, 762, 1016, / 4 = 254.
      {"Adaptive Blur", levels(500, 0, 250), block(0, 200), {50, 50, 50, 254}},
      // Within the threshold: unchanged.
      {"Adaptive Blur", levels(100, 500, 500), block(30, 0), {30, 30, 30, 255}},
      // Grey 90 against the block's mean 10: beyond 25.5, so the block mean 90 / 9 = 10.
      {"Detail Blur", levels(100), block(90, 0), {10, 10, 10, 255}},
      {"Detail Blur", levels(400), block(90, 0), {90, 90, 90, 255}},
  };
  for (const CentreCase &c : cases) {
    const Image out = filtered(c.in, c.name, c.args);
    EXPECT_EQ(out.pixel(1, 1), c.centre) << c.name;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 3; ++x)
        if (x != 1 || y != 1) {
          EXPECT_EQ(out.pixel(x, y), c.in.pixel(x, y)) << c.name;
        }
  }
}

// Detail Blur reads the source when not in place: a run of pixels is not
// smeared by the pixels it has just written.
TEST(OwnNeighbourFilters, OnePassReadsTheSourceUnlessInPlace) {
  Image in(5, 3, {0, 0, 0, 255});
  in.set(1, 1, {255, 255, 255, 255});
  const Image copy = filtered(in, "Detail Blur", levels(50));
  EXPECT_EQ(copy.pixel(1, 1), (Px{28, 28, 28, 255}));  // 255 / 9
  EXPECT_EQ(copy.pixel(2, 1), (Px{28, 28, 28, 255}));  // its block held the white pixel
  EXPECT_EQ(copy.pixel(3, 1), (Px{0, 0, 0, 255}));

  Image s = in, d = in;
  FilterArgs a = levels(50);
  a.inPlace = 1;
  applyTo(s, d, "Detail Blur", a);
  EXPECT_EQ(d.pixel(1, 1), (Px{28, 28, 28, 255}));
  // It reads the 28 just written: its block's mean 3 is within the threshold.
  EXPECT_EQ(d.pixel(2, 1), (Px{0, 0, 0, 255}));
}

// Bas Relief compares with the neighbour option1 names (3: itself, so only
// the HSL round trip remains).
TEST(OwnNeighbourFilters, BasReliefPushesLightnessFromTheNeighbour) {
  Image in(3, 3, {40, 40, 40, 255});
  in.set(1, 1, {200, 100, 50, 7});
  in.set(0, 1, {10, 10, 10, 255});  // the left neighbour is darker and greyer
  auto roundTrip = [](double h, double s, double l) {
    uint8_t r, g, b;
    HSLToRGB(h, s, l, &r, &g, &b);
    return Px{r, g, b, 7};
  };
  double h, s, l;
  RGBToHSL(200, 100, 50, &h, &s, &l);
  FilterArgs a = levels(500);
  a.option1 = 3;
  EXPECT_EQ(filtered(in, "Bas Relief", a).pixel(1, 1), roundTrip(h, s, l));
  a.option1 = 0;  // left: lighter and more saturated, both move half way to 1
  EXPECT_EQ(filtered(in, "Bas Relief", a).pixel(1, 1), roundTrip(h, s + 0.5 * (1 - s), l + 0.5 * (1 - l)));
  a.option1 = 1;  // up: (1, 0) is grey 40, darker; saturation above 0 too
  EXPECT_EQ(filtered(in, "Bas Relief", a).pixel(1, 1), roundTrip(h, s + 0.5 * (1 - s), l + 0.5 * (1 - l)));
  in.set(0, 0, {250, 250, 250, 255});  // upper-left: lighter, no saturation
  a.option1 = 2;
  EXPECT_EQ(filtered(in, "Bas Relief", a).pixel(1, 1), roundTrip(h, s + 0.5 * (1 - s), l - 0.5 * l));
}

class DocumentFilters : public Document {
 protected:
  // Runs the filter on the work buffers, made from the current layer.
  void onWorkBuffers(const char *name, int32_t l1, int32_t l2, uint8_t inPlace = 0) {
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
    ASSERT_EQ(ApplyNamedFilterToWorkBuffers(name, inPlace, l1, l2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  }
  const uint8_t *dest(int32_t x, int32_t y) { return workBuffer(WorkBuffer::Dest32) + (size_t(y) * W + x) * 4; }
  const uint8_t *source(int32_t x, int32_t y) { return workBuffer(WorkBuffer::Source32) + (size_t(y) * W + x) * 4; }
  void fill(uint16_t grey) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) setPx(1, x, y, grey, grey, grey, 65535);
  }
};

// Threshold, commit to the layer through the mask, then whiten isolated
// dark specks; a dark line three pixels wide stays.
TEST_F(DocumentFilters, LineArtCleanerRemovesSpecksAfterCommitting) {
  makeCurrent(1);
  fill(240 * 257);
  setPx(1, 10, 10, 20 * 257, 20 * 257, 20 * 257, 65535);  // a speck
  for (int32_t y = 20; y < 23; ++y)
    for (int32_t x = 5; x < 40; ++x) setPx(1, x, y, 30 * 257, 30 * 257, 30 * 257, 65535);
  onWorkBuffers("Line Art Cleaner", 500, 400);
  // The layer holds the thresholded image, speck included.
  EXPECT_EQ(pxv(1, 10, 10), (std::vector<uint16_t>{0, 0, 0, 65280}));
  EXPECT_EQ(pxv(1, 0, 0), (std::vector<uint16_t>{65280, 65280, 65280, 65280}));
  // The source buffer became the thresholded copy.
  EXPECT_EQ(source(10, 10)[0], 0);
  // The speck's block mean 226 - 102 is above its grey; the line's are not.
  EXPECT_EQ(std::vector<int>(dest(10, 10), dest(10, 10) + 4), (Px{255, 255, 255, 255}));
  EXPECT_EQ(dest(20, 21)[0], 0);
  EXPECT_EQ(dest(20, 20)[0], 0);  // its edge: mean (3 x 255) / 9 = 85, 85 - 102 < 0
}

// A current layer larger than the buffers is written only where the
// buffers have pixels: nothing is read beyond them.
TEST_F(DocumentFilters, LineArtCleanerCommitsNoMoreThanTheBuffer) {
  ASSERT_EQ(MUR_CreateLayer(2, W + 40, H + 30), 1);
  MUR_SetLayer(2);
  LayerSlot &big = engine().layers.slots[2];
  clearLayer(big, 1, 2, 3, 4);
  Image small(4, 3, {0, 0, 0, 255});
  Image copy = small;
  applyTo(small, copy, "Line Art Cleaner", levels(500, 100));
  const uint16_t *inside = big.px() + (size_t(2) * big.stride + 3 * 4);
  EXPECT_EQ(inside[3], 255 << 8);
  const uint16_t *beyond = big.px() + (size_t(3) * big.stride);  // row 3: below the buffer
  EXPECT_EQ(beyond[3], 4 << 8);
  EXPECT_EQ(big.px()[4 * 4 + 3], 4 << 8);  // column 4 of row 0
}

// Marks with (1 - level2) x 65535 the pixels that stand out from both
// neighbours of a side pair; a flat image marks nothing.
TEST_F(DocumentFilters, MaskDetailMarksFineDetailOnly) {
  makeCurrent(1);
  fill(100 * 257);
  engine().mask.plane.fill(7);
  onWorkBuffers("Mask Detail", 100, 250);
  for (size_t i = 0; i < engine().mask.plane.size(); ++i) ASSERT_EQ(engine().mask.plane[i], 7);

  setPx(1, 10, 10, 100 * 257, 200 * 257, 100 * 257, 65535);  // a green dot
  for (int32_t x = 20; x < 30; ++x) setPx(1, x, 30, 0, 0, 0, 65535);  // a thin line
  onWorkBuffers("Mask Detail", 100, 250);
  EXPECT_EQ(maskAt(10, 10), 49151);  // trunc(0.75 x 65535)
  EXPECT_EQ(maskAt(11, 10), 7);
  EXPECT_EQ(maskAt(25, 30), 49151);  // differs from the rows above and below
  EXPECT_EQ(maskAt(25, 29), 7);
  // The images are only read.
  EXPECT_EQ(dest(10, 10)[1], 200);
}

TEST_F(DocumentFilters, MaskDetailOnAWiderBufferStaysInsideThePlane) {
  makeCurrent(1);
  engine().mask.plane.fill(7);
  Image wide(W * 2, H * 2, {0, 0, 0, 255});
  for (int32_t y = 0; y < wide.h; y += 2)
    for (int32_t x = 0; x < wide.w; x += 2) wide.set(x, y, {255, 255, 255, 255});
  Image copy = wide;
  applyTo(wide, copy, "Mask Detail", levels(100, 0));
  EXPECT_EQ(maskAt(W - 2, H - 1), 65535);  // index y x (2W) + x lands inside the plane
}

}  // namespace
}  // namespace mur::test
