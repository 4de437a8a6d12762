// The four recursive sweep filters: the order of the eight sweeps and each
// step's formula, traced by hand on 2 x 2 images
//   A B
//   C D
// where the sweeps visit, in order: A->B (row 0 right), D->C (row 1 left),
// B->A, C->D, then A->C (column 0 down), D->B, B->D, C->A.
#include <random>

#include "core/parallel.h"
#include "own_filters_support.h"

namespace mur::test {
namespace {

Image square(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  Image img(2, 2);
  img.set(0, 0, {a, a, a, 255});
  img.set(1, 0, {b, b, b, 255});
  img.set(0, 1, {c, c, c, 255});
  img.set(1, 1, {d, d, d, 255});
  return img;
}

struct SweepCase {
  const char *name;
  int32_t level[4];
  Image in;
  uint8_t out[4];  // grey of A, B, C, D; alpha stays 255
};

FilterArgs args(const int32_t (&l)[4]) {
  FilterArgs a;
  for (int i = 0; i < 4; ++i) a.level[i] = l[i];
  return a;
}

TEST(OwnSweepFilters, RunTheEightSweepsInOrder) {
  const SweepCase cases[] = {
      // Each step moves the next pixel half way: B 150, A 125, C 112, B 125, D 112, A 118.
      {"Value Blur", {500, 500, 0, 0}, square(100, 200, 100, 100), {118, 125, 112, 112}},
      {"Value Blur", {0, 0, 0, 0}, square(100, 200, 100, 100), {100, 200, 100, 100}},
      {"Value Blur", {1000, 1000, 0, 0}, square(100, 200, 100, 100), {100, 200, 100, 100}},
      // level1 = 0: only a next pixel lighter than the current moves: B 150, then B 125 from D.
      {"Value Blur", {0, 500, 0, 0}, square(100, 200, 100, 100), {100, 125, 100, 100}},
      // w = 0.5 and every pair within the threshold: B 105, A 102, C 101, B 102, D 101, A 101.
      {"Noise Reduction", {1000, 1000, 0, 0}, square(100, 110, 100, 100), {101, 102, 101, 101}},
      // A threshold of 25.5 grey levels: no pair qualifies.
      {"Noise Reduction", {1000, 100, 0, 0}, square(0, 200, 0, 0), {0, 200, 0, 0}},
      // A -> B falls by 255 > 127.5 and the diagonal D continues it: B 127;
      // later D -> B with diagonal A: B 191.
      {"Anti Alias", {500, 500, 500, 500}, square(255, 0, 255, 255), {255, 191, 255, 255}},
      // A lone diagonal: no step has a diagonal that continues its edge.
      {"Anti Alias", {500, 500, 500, 500}, square(255, 0, 255, 0), {255, 0, 255, 0}},
  };
  for (const SweepCase &c : cases) {
    const Image out = filtered(c.in, c.name, args(c.level));
    const Px expected[4] = {{c.out[0], c.out[0], c.out[0], 255},
                            {c.out[1], c.out[1], c.out[1], 255},
                            {c.out[2], c.out[2], c.out[2], 255},
                            {c.out[3], c.out[3], c.out[3], 255}};
    EXPECT_EQ(out.pixel(0, 0), expected[0]) << c.name << " A";
    EXPECT_EQ(out.pixel(1, 0), expected[1]) << c.name << " B";
    EXPECT_EQ(out.pixel(0, 1), expected[2]) << c.name << " C";
    EXPECT_EQ(out.pixel(1, 1), expected[3]) << c.name << " D";
  }
}

// Alpha blends with the colour in the grey forms, never in the RGB form,
// and the RGB form weighs each channel by its own levels.
TEST(OwnSweepFilters, NoiseReductionRGBWorksChannelByChannel) {
  Image in(2, 2, {100, 100, 100, 255});
  in.set(1, 0, {110, 110, 110, 0});
  FilterArgs a;
  const int32_t l[6] = {1000, 1000, 1000, 0, 0, 1000};  // red blends; green's threshold 0; blue's weight 1
  for (int i = 0; i < 6; ++i) a.level[i] = l[i];
  const Image out = filtered(in, "Noise Reduction RGB", a);
  EXPECT_EQ(out.pixel(1, 0), (Px{102, 110, 110, 0}));
  EXPECT_EQ(out.pixel(0, 0), (Px{101, 100, 100, 255}));
}

// A sweep never visits the last row (or column) in its own direction, so a
// single row or column is left alone by the steps that would cross it.
TEST(OwnSweepFilters, OneRowOrColumnIsLeftAlone) {
  for (const auto &[w, h] : {std::pair{5, 1}, std::pair{1, 5}, std::pair{1, 1}}) {
    Image in(w, h, {0, 0, 0, 255});
    in.set(0, 0, {255, 255, 255, 255});
    FilterArgs a;
    a.level[0] = a.level[1] = a.level[2] = a.level[3] = 500;
    for (const char *name : {"Value Blur", "Noise Reduction", "Anti Alias"})
      EXPECT_EQ(filtered(in, name, a).px, in.px) << name << " " << w << "x" << h;
  }
}

Image noise(int32_t w, int32_t h, uint32_t seed) {
  std::mt19937 random(seed);
  Image img(w, h);
  for (auto &v : img.px) v = uint8_t(random() % 4 == 0 ? 0 : random());
  // Flat patches, so thresholds and equal greys both occur.
  for (int32_t y = h / 3; y < h / 2; ++y)
    for (int32_t x = 0; x < w / 2; ++x) img.set(x, y, {90, 90, 90, 255});
  return img;
}

void expectSameBytesForAnyThreadCount(std::initializer_list<const char *> names) {
  const Image src = noise(397, 283, 5);
  FilterArgs a;
  const int32_t l[6] = {300, 700, 400, 600, 250, 800};
  for (int i = 0; i < 6; ++i) a.level[i] = l[i];
  a.sw[1] = 1, a.sw[2] = 1, a.sw[3] = 1;
  for (const char *name : names) {
    parallel::setThreadCount(1);
    const Image one = filtered(src, name, a);
    parallel::setThreadCount(8);
    const Image many = filtered(src, name, a);
    parallel::setThreadCount(0);
    EXPECT_EQ(one.px, many.px) << name;
    EXPECT_NE(one.px, src.px) << name;
  }
}

// The filters that run on several threads give the bytes of one thread.
TEST(OwnFilterThreads, SameBytesForAnyThreadCount) {
  expectSameBytesForAnyThreadCount({"Value Blur", "Noise Reduction", "Noise Reduction RGB", "Adaptive Blur",
                                    "Detail Blur", "Bas Relief", "Fader", "Reflection", "Clamp", "Hyper Contrast",
                                    "Adjust Lab", "Anti Alias", "Borderize"});
}

// "Vignette" blurs on OpenCV, whose oneTBB pool ThreadSanitizer cannot
// follow, so it stays out of the suite the sanitizer runs.
TEST(OwnFilterThreadCount, VignetteSameBytesForAnyThreadCount) { expectSameBytesForAnyThreadCount({"Vignette"}); }

}  // namespace
}  // namespace mur::test
