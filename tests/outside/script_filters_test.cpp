// The image-script library's filter effects through its calls.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "outside/image_script.h"

namespace mur {
namespace {

using Pixels = std::vector<uint8_t>;

bool apply(int32_t effect, std::initializer_list<std::pair<int32_t, int32_t>> slots, Pixels &img, int32_t w, int32_t h) {
  if (!isl::initialize()) return false;
  bool ok = isl::addEffect(effect, 1);
  for (auto [slot, value] : slots) ok = ok && isl::setEffectValue(0, slot, value);
  ok = ok && isl::executeScriptOnImage(img.data(), w, h);
  isl::finish();
  return ok;
}

Pixels flat(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  Pixels p;
  for (int32_t i = 0; i < w * h; ++i) p.insert(p.end(), {b, g, r, a});
  return p;
}

TEST(ScriptFilters, FlatPicturesAndSinglePixels) {
  const int32_t w = 9, h = 7;
  Pixels img = flat(w, h, 40, 90, 200);
  ASSERT_TRUE(apply(19, {{3, 255}, {4, 0}, {5, 0}}, img, w, h));  // no edges: black
  EXPECT_EQ(img, flat(w, h, 0, 0, 0));
  img = flat(w, h, 40, 90, 200);
  ASSERT_TRUE(apply(27, {{3, 200}, {4, 51}, {5, 0}}, img, w, h));  // flat: the light from above keeps the colour
  EXPECT_EQ(img, flat(w, h, 40, 90, 200));
  img = flat(w, h, 0, 0, 0);
  img[(3 * w + 4) * 4 + 2] = 255;  // one red pixel
  Pixels grown = img;
  ASSERT_TRUE(apply(25, {{3, 2}}, grown, w, h));
  EXPECT_EQ(grown[(4 * w + 5) * 4 + 2], 255);  // a 3 x 3 window around it
  ASSERT_TRUE(apply(26, {{3, 2}}, img, w, h));
  EXPECT_EQ(img[(3 * w + 4) * 4 + 2], 0);  // gone
}

TEST(ScriptFilters, ColorizeKeepsLightnessAndAlpha) {
  const int32_t w = 2, h = 1;
  Pixels img = {128, 128, 128, 77, 0, 0, 0, 255};  // mid grey (alpha 77) and black, blue-green-red order
  ASSERT_TRUE(apply(28, {{3, 0}, {4, 255}, {5, 255}}, img, w, h));  // hue 0 (red), full saturation
  EXPECT_EQ(img[3], 77);
  EXPECT_GT(img[2], 200);  // red rises ...
  EXPECT_LT(img[0], 10);   // ... blue falls
  EXPECT_EQ(img[4], 0);    // black stays black
  EXPECT_EQ(img[6], 0);
  Pixels emboss = flat(4, 4, 10, 200, 30);
  ASSERT_TRUE(apply(23, {{3, 128}, {4, 90}, {5, 45}, {7, 0}}, emboss, 4, 4));  // a grey relief
  EXPECT_EQ(emboss[0], emboss[1]);
  EXPECT_EQ(emboss[1], emboss[2]);
}

}  // namespace
}  // namespace mur
