// "Vignette": a shape drawn into a plane, blurred, and used as the weight
// between the image and a colour or transparency. A blur radius of 0
// (level4 = 0) keeps the shape's edge hard, so pixels are either side.
#include "core/alloc.h"
#include "own_filters_support.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// 21 x 21, level5 = 0.25: margins 5, radii 5, centre (10, 10).
constexpr int32_t kSide = 21;

FilterArgs vignetteArgs(std::initializer_list<int32_t> levels, std::initializer_list<uint8_t> switches) {
  FilterArgs a;
  int i = 0;
  for (int32_t l : levels) a.level[i++] = l;
  i = 0;
  for (uint8_t s : switches) a.sw[i++] = s;
  return a;
}

const Image &picture() {
  static const Image img(kSide, kSide, {200, 100, 50, 255});
  return img;
}

struct Probe {
  int32_t x, y;
  Px out;
};

struct VignetteCase {
  const char *what;
  FilterArgs args;
  std::vector<Probe> probes;
};

TEST(OwnVignette, WeighsTheImageByTheShape) {
  const Px same{200, 100, 50, 255}, clear{200, 100, 50, 0}, red{255, 0, 0, 255};
  const VignetteCase cases[] = {
      {"fade outside an ellipse",
       vignetteArgs({1000, 0, 0, 0, 250, 1000}, {0, 1, 0, 0, 0, 0}),
       {{10, 10, same}, {15, 10, same}, {10, 15, same}, {16, 10, clear}, {10, 16, clear}, {14, 14, clear},
        {0, 0, clear}}},
      // The rectangle's bottom edge is one row lower than its top: rows 5-16, columns 5-15.
      {"fade outside a rectangle",
       vignetteArgs({1000, 0, 0, 0, 250, 1000}, {0, 1, 0, 1, 0, 0}),
       {{5, 5, same}, {15, 16, same}, {16, 10, clear}, {4, 10, clear}, {10, 4, clear}, {10, 17, clear}}},
      {"tint outside", vignetteArgs({1000, 0, 0, 0, 250, 1000}, {1, 0, 0, 0, 0, 0}),
       {{10, 10, same}, {0, 0, red}}},
      // switch3 = 1 turns it inside out.
      {"tint inside", vignetteArgs({1000, 0, 0, 0, 250, 1000}, {1, 0, 1, 0, 0, 0}),
       {{10, 10, red}, {0, 0, same}}},
      // level6 = 0.5: a ground of 127 outside, so half way.
      {"half fade", vignetteArgs({1000, 0, 0, 0, 250, 500}, {0, 1, 0, 0, 0, 0}),
       {{10, 10, same}, {0, 0, {200, 100, 50, 127}}}},
      // switch5 evens the margins out; on a square nothing moves.
      {"equal margins", vignetteArgs({1000, 0, 0, 0, 250, 1000}, {0, 1, 0, 0, 1, 0}),
       {{15, 10, same}, {16, 10, clear}}},
  };
  for (const VignetteCase &c : cases) {
    const Image out = filtered(picture(), "Vignette", c.args);
    for (const Probe &p : c.probes) EXPECT_EQ(out.pixel(p.x, p.y), p.out) << c.what << " at " << p.x << "," << p.y;
  }
}

TEST(OwnVignette, TransparentPixelsTakeTheColour) {
  Image in = picture();
  in.set(0, 0, {1, 2, 3, 0});
  const Image out = filtered(in, "Vignette", vignetteArgs({0, 1000, 0, 0, 250, 1000}, {1, 0, 0, 0, 0, 0}));
  // level1 = 0 became 0.001: red trunc(0.255) = 0.
  EXPECT_EQ(out.pixel(0, 0), (Px{0, 255, 0, 255}));
  EXPECT_EQ(g_filterContext.level1, 0.001);
}

TEST(OwnVignette, BlurSoftensTheEdge) {
  const Image out = filtered(picture(), "Vignette", vignetteArgs({1000, 0, 0, 1000, 250, 1000}, {0, 1, 0, 0, 0, 0}));
  // Radius 2.1 around the edge: alpha falls off over a few pixels.
  const int inner = out.pixel(13, 10)[3], edge = out.pixel(15, 10)[3], outer = out.pixel(17, 10)[3];
  EXPECT_GT(inner, edge);
  EXPECT_GT(edge, outer);
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(out.pixel(0, 0)[3], 0);
}

class VignetteColour : public Document {};

TEST_F(VignetteColour, Switch6TakesTheCurrentColour) {
  MUR_SetColor16(0xCC11, 0x3399, 0x00FF);
  const Image out = filtered(picture(), "Vignette", vignetteArgs({1000, 0, 0, 0, 250, 1000}, {1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(out.pixel(0, 0), (Px{0xCC, 0x33, 0, 255}));  // the high bytes
}

// Without room for either plane the image stays as it was.
TEST_F(VignetteColour, WithoutMemoryTheImageIsUnchanged) {
  for (long n : {1, 2}) {
    Image s = picture(), d(kSide, kSide, {9, 9, 9, 9});
    FilterArgs a = vignetteArgs({1000, 0, 0, 0, 250, 1000}, {1, 1, 0, 0, 0, 0});
    a.inPlace = 1;
    alloc_seam::failAllocation(n);
    applyTo(s, d, "Vignette", a);
    alloc_seam::failAllocation(0);
    EXPECT_EQ(d.px, Image(kSide, kSide, {9, 9, 9, 9}).px) << n;
  }
}

}  // namespace
}  // namespace mur::test
