/*
 * Judges noise mostly by statistics, since a single noisy pixel has no value that can be worked
 * out by hand. Four kinds of added noise sit in a table behind one signature and go through the
 * same checks of spread, mean, channel mask and monochrome mode. Coloured noise is checked by how
 * it mixes with the image, and the plane generators by how much neighbouring pixels differ. Equal
 * calls give equal bytes, so a measured value does not drift across its tolerance from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects_test_support.h"
#include "outside/effects/noise_generators.h"
#include "outside/effects/noise_ops.h"

namespace mur::test {
namespace {

using AddNoise = bool (*)(const ImageView &, int32_t, int32_t, uint32_t);

// Fixes the mean shift and the seed at 0 to fit the AddNoise signature. The other two kinds have
// that signature already and go into the table directly.
bool gaussian(const ImageView &v, int32_t a, int32_t mono, uint32_t m) { return addGaussianNoise(v, a, 0, 0, mono, m); }
bool uniform(const ImageView &v, int32_t a, int32_t mono, uint32_t m) { return addUniformNoise(v, a, 0, 0, mono, m); }

// Strength 1000 = 10 levels: the standard deviation each kind should show.
struct Kind {
  const char *name;
  AddNoise add;
  // In grey levels, and valid for strength 1000 alone.
  double deviation;
};
// Uniform noise from -10 to 10 has the deviation 20 / sqrt(12) = 10 / sqrt(3), about 5.77. A
// Rayleigh distribution of scale 10 has 10 x sqrt((4 - pi) / 2), about 6.55.
const Kind kKinds[] = {
    {"gaussian", gaussian, 10.0},
    {"uniform", uniform, 10.0 / std::sqrt(3.0)},
    {"negative exponential", addNegativeExpNoise, 10.0},
    {"rayleigh", addRayleighNoise, 10.0 * std::sqrt((4 - 3.14159265358979) / 2)},
};

TEST(AddedNoise, EachKindHasItsSpreadAndKeepsTheMeanOnMidGrey) {
  // With three channels this gives 196608 samples. At a deviation of 10 the mean is then uncertain
  // by about 10 / 443 = 0.02 levels, so the tolerance of 0.3 is wide; a much smaller image would
  // need a looser one.
  const int32_t w = 256, h = 256;
  for (const auto &k : kKinds) {
    Bytes image(size_t(w) * h * 3, 128);
    ASSERT_TRUE(k.add(viewOf(image, w, h, 3), 1000, 0, 7)) << k.name;
    double sum = 0, squares = 0;
    for (uint8_t v : image) sum += v, squares += double(v) * v;
    const double n = double(image.size()), mean = sum / n;
    EXPECT_NEAR(mean, 128.0, 0.3) << k.name;
    // The mean of the squares less the square of the mean is the variance. From 128 the ends of
    // the range are more than twelve deviations away, so clipping hardly narrows the spread.
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), k.deviation, 0.3) << k.name;
  }
}

TEST(AddedNoise, AmountZeroChangesNothingAndTheMaskKeepsItsChannels) {
  const int32_t w = 40, h = 30;
  const Bytes picture = makePicture(w, h, 4);
  for (const auto &k : kKinds) {
    Bytes image = picture;
    ASSERT_TRUE(k.add(viewOf(image, w, h, 4), 0, 0, 15)) << k.name;
    EXPECT_EQ(image, picture) << k.name;
    // The masked call below works on this same image, so it relies on these two calls having left
    // it as it was.
    ASSERT_TRUE(k.add(viewOf(image, w, h, 4), -50, 1, 15)) << k.name;
    EXPECT_EQ(image, picture) << k.name << ": negative amount";
    // Bit n of the mask selects channel n, so bits 1 and 3 are set here.
    ASSERT_TRUE(k.add(viewOf(image, w, h, 4), 3000, 0, 0b1010)) << k.name;  // green and alpha
    int changed[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < image.size(); ++i) changed[i % 4] += image[i] != picture[i];
    EXPECT_EQ(changed[0], 0) << k.name;
    EXPECT_EQ(changed[2], 0) << k.name;
    // Not every selected byte has to change: a sample can round to nothing or be clipped back, so
    // half the pixels is enough.
    EXPECT_GT(changed[1], w * h / 2) << k.name;
    EXPECT_GT(changed[3], w * h / 2) << k.name;
  }
}

TEST(AddedNoise, MonochromeAddsOneSampleToEveryChannelColouredOneEach) {
  const int32_t w = 64, h = 64;
  for (const auto &k : kKinds) {
    // The image starts flat, so pixels with equal channels afterwards mean that equal samples were
    // added.
    Bytes mono(size_t(w) * h * 3, 128), colour = mono;
    ASSERT_TRUE(k.add(viewOf(mono, w, h, 3), 800, 1, 7)) << k.name;
    ASSERT_TRUE(k.add(viewOf(colour, w, h, 3), 800, 0, 7)) << k.name;
    int grey = 0, tinted = 0;
    for (size_t i = 0; i < mono.size(); i += 3) {
      grey += mono[i] == mono[i + 1] && mono[i + 1] == mono[i + 2];
      tinted += colour[i] != colour[i + 1] || colour[i + 1] != colour[i + 2];
    }
    EXPECT_EQ(grey, w * h) << k.name;
    // Three separate samples can come out equal by chance, hence three quarters and not all
    // pixels.
    EXPECT_GT(tinted, w * h * 3 / 4) << k.name;
  }
}

TEST(AddedNoise, MeanShiftsEveryLevelAndTheSeedPicksAnotherPattern) {
  Bytes image = {10, 20, 30, 250, 0, 100};
  // Amount 0 takes the randomness out, so the shift of 5 can be checked exactly; 250 + 5 just
  // reaches 255.
  ASSERT_TRUE(addGaussianNoise(viewOf(image, 2, 1, 3), 0, 5, 0, 0, 7));
  EXPECT_EQ(image, (Bytes{15, 25, 35, 255, 5, 105}));
  ASSERT_TRUE(addUniformNoise(viewOf(image, 2, 1, 3), 0, -300, 0, 0, 7));  // acts as -255
  EXPECT_EQ(image, Bytes(6, 0));
  Bytes a(64 * 64 * 3, 128), b = a, c = a;
  ASSERT_TRUE(addGaussianNoise(viewOf(a, 64, 64, 3), 1500, 0, 0, 0, 7));
  // Only the seed differs from the calls for a and c.
  ASSERT_TRUE(addGaussianNoise(viewOf(b, 64, 64, 3), 1500, 0, 9, 0, 7));
  ASSERT_TRUE(addGaussianNoise(viewOf(c, 64, 64, 3), 1500, 0, 0, 0, 7));
  EXPECT_NE(a, b);
  EXPECT_EQ(a, c);
}

TEST(ColouredNoise, AmountMixesNoiseOfTheColourOverTheImage) {
  const int32_t w = 32, h = 32;
  const Bytes picture = makePicture(w, h, 4);
  Bytes image = picture;
  // The colour has red in its low byte, and amount 0 leaves the image as it was.
  ASSERT_TRUE(generateColoredNoise(viewOf(image, w, h, 4), 0x0000FF, 0, 0));
  EXPECT_EQ(image, picture);
  // Amount 100 replaces the colour altogether: green and blue fall to 0 because the noise colour
  // has none, while alpha is kept.
  ASSERT_TRUE(generateColoredNoise(viewOf(image, w, h, 4), 0x0000FF, 100, 0));  // pure red noise
  int bright = 0;
  for (size_t i = 0; i < image.size(); i += 4) {
    EXPECT_EQ(image[i + 1], 0);
    EXPECT_EQ(image[i + 2], 0);
    EXPECT_EQ(image[i + 3], picture[i + 3]);
    bright += image[i] > 128;
  }
  EXPECT_GT(bright, w * h / 3);
  // Style 0: one brightness a pixel, so grey noise keeps grey pixels.
  Bytes grey(size_t(w) * h * 3, 40);
  ASSERT_TRUE(generateColoredNoise(viewOf(grey, w, h, 3), 0xFFFFFF, 50, 0));
  for (size_t i = 0; i < grey.size(); i += 3) EXPECT_TRUE(grey[i] == grey[i + 1] && grey[i] == grey[i + 2]);
}

// Mean absolute difference between horizontal neighbours, large for fine grain and small for
// coarse. A row 0, 100, 0 gives (100 + 100) / 2 = 100. The plane must be at least two pixels wide,
// or the divisor is 0.
double meanNeighbourStep(const Bytes &plane, int32_t w, int32_t h) {
  double steps = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 1; x < w; ++x) steps += std::abs(plane[size_t(y) * w + x] - plane[size_t(y) * w + x - 1]);
  return steps / (double(w - 1) * h);
}

TEST(GeneratedNoise, ScaleSetsTheGrainAndBadSettingsAreRefused) {
  const int32_t w = 128, h = 96;
  Bytes fine(size_t(w) * h, 0), coarse = fine, perlin = fine;
  ASSERT_TRUE(generateHugoNoise(viewOf(fine, w, h, 1), 1, 0.0f, 0.5f));
  // The scale works as a power of two: 2 to the 7th is 128 pixels a cell, and scale 0 gives cells
  // of one pixel.
  ASSERT_TRUE(generateHugoNoise(viewOf(coarse, w, h, 1), 3, 7.0f, 0.5f));
  EXPECT_GT(meanNeighbourStep(fine, w, h), 20);  // a cell a pixel
  EXPECT_LT(meanNeighbourStep(coarse, w, h), 4);  // cells of 128 pixels
  ASSERT_TRUE(generatePerlinNoise(viewOf(perlin, w, h, 1), 0.5f));
  double sum = 0;
  for (uint8_t v : perlin) sum += v;
  EXPECT_NEAR(sum / double(perlin.size()), 128, 20);
  EXPECT_LT(meanNeighbourStep(perlin, w, h), 12);

  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Bytes plane(size_t(w) * h, 3);
  const Bytes before = plane;
  EXPECT_FALSE(generateHugoNoise(viewOf(plane, w, h, 1), 4, nan, 0.5f));
  EXPECT_FALSE(generateHugoNoise(viewOf(plane, w, h, 1), 4, 3.0f, inf));
  EXPECT_FALSE(generatePerlinNoise(viewOf(plane, w, h, 1), nan));
  // Half the width with two channels covers the same bytes as the plane, so the channel count is
  // the reason to refuse.
  EXPECT_FALSE(generatePerlinNoise(viewOf(plane, w / 2, h, 2), 0.5f));
  EXPECT_EQ(plane, before);
  // Out-of-range settings are clamped, not refused.
  EXPECT_TRUE(generateHugoNoise(viewOf(plane, w, h, 1), 1000, 1e9f, -4.0f));
}

}  // namespace
}  // namespace mur::test
