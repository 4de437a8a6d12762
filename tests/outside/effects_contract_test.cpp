// What every effect promises: the same bytes on every run and for any
// thread count, a 1 x 1 picture handled, and bad views refused with the
// destination untouched.
#include <gtest/gtest.h>

#include <functional>

#include "core/alloc.h"
#include "effects_test_support.h"
#include "outside/effects/artistic_ops.h"
#include "outside/effects/edge_ops.h"
#include "outside/effects/halftone_ops.h"
#include "outside/effects/noise_generators.h"
#include "outside/effects/noise_ops.h"
#include "outside/effects/sharpen_ops.h"
#include "outside/imaging_ops.h"

namespace mur::test {
namespace {

// Image to image effects, at settings where each does visible work.
struct PairEffect {
  // Streamed into the checks of the shared loop, so a failure there says which effect broke.
  const char *name;
  // The loop sizes the picture and builds both views from this count, so it must be one the effect
  // accepts.
  int32_t channels;
  std::function<bool(const ImageView &, const ImageView &)> run;
};

// Fits embossRGB, which wants a separate grey plane, to the two-view form of the table. The plane
// is made from src before embossRGB runs, so it holds the old picture even when src and dst are
// the same image.
bool emboss(const ImageView &src, const ImageView &dst) {
  // An invalid view gets a one-byte plane and skips the grey conversion, but embossRGB is still
  // called: the refusal under test has to be its own.
  Bytes grey(src.valid() ? size_t(src.width) * size_t(src.height) : 1, 0);
  ImageView plane = viewOf(grey, src.width, src.height, 1);
  if (src.valid()) greyFromRGB24(src.data, src.width, src.height, int32_t(src.rowBytes), grey.data(), src.width);
  return embossRGB(plane, 2.3f, 0.7f, 25, src, dst);
}

// The settings are fixed here so that only the views vary in the loop. They must visibly change
// the test picture, because an effect whose output equals its source fails.
const PairEffect kPairEffects[] = {
    {"box sharpen", 3, [](auto &s, auto &d) { return boxSharpenImage(s, d, 2, 0.7f, 7); }},
    {"unsharp mask", 3, [](auto &s, auto &d) { return unsharpMaskImage(s, d, 150, 0.01f, 2.2f, 7); }},
    {"canny", 1, [](auto &s, auto &d) { return cannyEdges(s, d, 1.2f, 0.4f, 0.05f); }},
    {"emboss", 3, emboss},
    {"stipple", 3, [](auto &s, auto &d) { return stippleImage(s, d, 80, 1, 3); }},
    {"crackle", 3, [](auto &s, auto &d) { return crackleRGB(s, d, 2, 24, 1); }},
    {"fingerprint", 1, [](auto &s, auto &d) { return fingerprintPlane(s, d, 6, 4, 0); }},
    {"gauzy", 3, [](auto &s, auto &d) { return gauzyRGB(s, d, 0.3f, 0.4f, 0.6f, 1); }},
    {"scribble", 3, [](auto &s, auto &d) { return scribbleRGB(s, d, 1, 1, 40); }},
    {"oil paint", 3, [](auto &s, auto &d) { return oilPaintRGB(s, d, 4, 64, 3); }},
};

// In-place effects and generators.
struct InPlaceEffect {
  const char *name;
  int32_t channels;
  std::function<bool(const ImageView &)> run;
};

// The last argument of the gaussian and uniform entries is a channel mask: 7 leaves the fourth
// channel out and 15 takes it in, so the two four-channel entries cover both.
const InPlaceEffect kInPlaceEffects[] = {
    {"gaussian noise", 4, [](auto &v) { return addGaussianNoise(v, 2000, 0, 0, 0, 7); }},
    {"uniform noise", 4, [](auto &v) { return addUniformNoise(v, 2000, 0, 0, 1, 15); }},
    {"negative exponential noise", 3, [](auto &v) { return addNegativeExpNoise(v, 2000, 0, 7); }},
    {"rayleigh noise", 3, [](auto &v) { return addRayleighNoise(v, 2000, 0, 7); }},
    {"coloured noise", 3, [](auto &v) { return generateColoredNoise(v, 0x20C0FF, 60, 1); }},
    {"halftone", 3, [](auto &v) { return halftoneImage(v, 5, 1); }},
    {"bevel", 3, [](auto &v) { return shadeBevelEdge(v, 12, 0, 255, 200, 0, 180, 135); }},
    {"hugo noise", 1, [](auto &v) { return generateHugoNoise(v, 5, 5.0f, 0.6f); }},
    {"perlin noise", 1, [](auto &v) { return generatePerlinNoise(v, 0.5f); }},
};

constexpr int32_t kW = 301, kH = 233;  // above the parallel layer's small-work size

TEST(EffectContract, ImageToImageEffectsRepeatExactlyForAnyThreadCountAndRefuseBadViews) {
  for (const auto &e : kPairEffects) {
    Bytes src = makePicture(kW, kH, e.channels);
    const Bytes original = src;
    // The three destinations start with different fills (0, 1 and 2), so a byte the effect fails
    // to write shows up as a difference between runs.
    Bytes first(src.size()), again(src.size(), 1), single(src.size(), 2);
    ASSERT_TRUE(e.run(viewOf(src, kW, kH, e.channels), viewOf(first, kW, kH, e.channels))) << e.name;
    ASSERT_TRUE(e.run(viewOf(src, kW, kH, e.channels), viewOf(again, kW, kH, e.channels))) << e.name;
    {
      // The guard puts the earlier thread count back at the end of the block, so the later runs
      // are not held to one thread.
      ThreadCount one(1);
      ASSERT_TRUE(e.run(viewOf(src, kW, kH, e.channels), viewOf(single, kW, kH, e.channels))) << e.name;
    }
    // The source view is writable, so this comparison is what catches an effect that writes into
    // its input.
    EXPECT_EQ(src, original) << e.name << ": the source changed";
    EXPECT_EQ(first, again) << e.name;
    EXPECT_EQ(first, single) << e.name;
    // An effect that merely copied its input would pass the checks above.
    EXPECT_NE(first, src) << e.name << " did nothing";
    // In place gives what a separate destination gets.
    Bytes inPlace = src;
    // A neighbourhood effect that read pixels it had already overwritten would differ from the
    // first result here.
    ASSERT_TRUE(e.run(viewOf(inPlace, kW, kH, e.channels), viewOf(inPlace, kW, kH, e.channels))) << e.name;
    EXPECT_EQ(inPlace, first) << e.name << " in place";
    // Out of memory: refused with the image as it was, or done in full.
    Bytes starved = src;
    // Armed after the copy is made and disarmed before the comparison, so the failure is aimed at
    // the effect's own allocations.
    alloc_seam::failAllocation(1);
    const bool ran = e.run(viewOf(starved, kW, kH, e.channels), viewOf(starved, kW, kH, e.channels));
    alloc_seam::failAllocation(0);
    // The return value picks the expected image. A half-written picture matches neither the full
    // result nor the source.
    EXPECT_EQ(starved, ran ? first : src) << e.name << " out of memory";

    Bytes tinySrc(size_t(e.channels), 90), tinyDst(size_t(e.channels), 0);
    EXPECT_TRUE(e.run(viewOf(tinySrc, 1, 1, e.channels), viewOf(tinyDst, 1, 1, e.channels))) << e.name << " 1x1";

    // One buffer serves all four refusals, so the single comparison at the end covers them
    // together.
    Bytes dst(src.size(), 7);
    const Bytes untouched = dst;
    const ImageView good = viewOf(src, kW, kH, e.channels);
    ImageView shortRows = good, noPixels = good, otherChannels = good;
    // One byte less than a packed row: 902 instead of 301 x 3 = 903 for three channels.
    shortRows.rowBytes -= 1;
    noPixels.data = nullptr;
    // The row size is set to suit the new count, which leaves the channel count as the fault. For
    // a one-channel effect the view then describes twice the bytes src holds, so the refusal must
    // come before pixels are read.
    otherChannels.channels = e.channels == 1 ? 2 : 1;
    otherChannels.rowBytes = size_t(kW) * size_t(otherChannels.channels);
    EXPECT_FALSE(e.run(good, viewOf(dst, kW - 1, kH, e.channels))) << e.name << ": other size";
    EXPECT_FALSE(e.run(shortRows, viewOf(dst, kW, kH, e.channels))) << e.name << ": short rows";
    EXPECT_FALSE(e.run(noPixels, viewOf(dst, kW, kH, e.channels))) << e.name << ": no pixels";
    EXPECT_FALSE(e.run(otherChannels, viewOf(dst, kW, kH, e.channels))) << e.name << ": channels differ";
    EXPECT_EQ(dst, untouched) << e.name;
  }
}

TEST(EffectContract, InPlaceEffectsRepeatExactlyForAnyThreadCountAndRefuseBadViews) {
  for (const auto &e : kInPlaceEffects) {
    // Input and output are one buffer here, so the source stays const and each run gets its own
    // copy.
    const Bytes src = makePicture(kW, kH, e.channels);
    Bytes first = src, again = src, single = src;
    ASSERT_TRUE(e.run(viewOf(first, kW, kH, e.channels))) << e.name;
    ASSERT_TRUE(e.run(viewOf(again, kW, kH, e.channels))) << e.name;
    {
      ThreadCount one(1);
      ASSERT_TRUE(e.run(viewOf(single, kW, kH, e.channels))) << e.name;
    }
    EXPECT_EQ(first, again) << e.name;
    EXPECT_EQ(first, single) << e.name;
    EXPECT_NE(first, src) << e.name << " did nothing";
    Bytes starved = src;
    alloc_seam::failAllocation(1);
    const bool ran = e.run(viewOf(starved, kW, kH, e.channels));
    alloc_seam::failAllocation(0);
    EXPECT_EQ(starved, ran ? first : src) << e.name << " out of memory";

    Bytes tiny(size_t(e.channels), 90);
    EXPECT_TRUE(e.run(viewOf(tiny, 1, 1, e.channels))) << e.name << " 1x1";

    Bytes image = src;
    ImageView shortRows = viewOf(image, kW, kH, e.channels), twoChannels = shortRows, empty = shortRows;
    shortRows.rowBytes -= 1;
    // rowBytes keeps its old value. With three or four channels the row is still long enough, so
    // the count alone is wrong; with one channel the row is too short as well.
    twoChannels.channels = 2;
    // The pixel pointer stays good: a picture without rows must be refused, not reported as done.
    empty.height = 0;
    EXPECT_FALSE(e.run(shortRows)) << e.name << ": short rows";
    EXPECT_FALSE(e.run(twoChannels)) << e.name << ": two channels";
    EXPECT_FALSE(e.run(empty)) << e.name << ": empty";
    EXPECT_EQ(image, src) << e.name;
  }
}

}  // namespace
}  // namespace mur::test
