// The mix types' per-channel targets, each at hand-worked points.
#include <gtest/gtest.h>

#include "brush/mix_channels.h"

namespace mur::mix {
namespace {

// One row of the table. x is a plain function pointer, so the static functions of unrelated mix
// types fit the same column. d is passed first and c second, which matters for the types that are
// not symmetric.
struct Case {
  const char *name;
  uint32_t (*x)(uint32_t, uint32_t);
  uint32_t d, c, expected;
};

TEST(MixChannels, TargetsAtHandWorkedPoints) {
  // Overlay picks its branch by d and Hard Light by c, so the operand below half is d in one dark
  // row and c in the other. Glow is Reflect with the operands exchanged: both rows divide 30000 x
  // 30000 by 65535 - 40000 = 25535 and give 35245.
  const Case cases[] = {
      {"Screen", Screen::x, 32768, 32768, 65535 - ((32767u * 32767u) >> 16)},  // 49152
      {"Screen black", Screen::x, 0, 0, 65535 - ((65535u * 65535u) >> 16)},    // 1: the >> 16 is not / 65535
      {"Darken", Darken::x, 100, 200, 100},
      {"Lighten", Lighten::x, 100, 200, 200},
      {"Lighten white", Lighten::x, 65535, 65280, 65535},
      {"Difference", Difference::x, 100, 300, 200},
      {"Negation", Negation::x, 40000, 40000, 65535 - 14465},
      {"Negation low", Negation::x, 1000, 2000, 3000},
      {"Exclusion", Exclusion::x, 32768, 32768, 32768},
      {"Overlay dark", Overlay::x, 16384, 32768, (16384u * 32768u) >> 15},  // 16384
      {"Overlay light", Overlay::x, 49152, 32768, 65535 - ((16383u * 32767u) >> 15)},
      {"Hard Light dark", HardLight::x, 49152, 16384, (49152u * 16384u) >> 15},
      {"Hard Light light", HardLight::x, 16384, 49152, 65535 - ((49151u * 16383u) >> 15)},
      {"Soft Light black dab", SoftLight::x, 32768, 0, 16384},
      {"Soft Light white dab", SoftLight::x, 0, 65535, 0},
      {"Dodge", Dodge::x, 40000, 65534, 65535},
      {"Dodge white", Dodge::x, 0, 65535, 65535},
      {"Dodge half", Dodge::x, 16384, 32768, (16384u * 65536u) / 32767u},
      {"Burn", Burn::x, 32768, 32768, 65535 - (32767u * 65536u) / 32768u},
      {"Burn black", Burn::x, 65535, 0, 0},
      {"Burn negative", Burn::x, 0, 100, 0},
      {"Reflect", Reflect::x, 30000, 40000, (30000u * 30000u) / 25535u},
      {"Reflect full", Reflect::x, 65535, 1, 65535},
      {"Glow", Glow::x, 40000, 30000, (30000u * 30000u) / 25535u},
      {"Add", Add::x, 40000, 39936, 65535},
      {"Subtract", Subtract::x, 40000, 39936, 40000 + 39936 - 65535},
      {"Subtract floor", Subtract::x, 100, 200, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(c.x(c.d, c.c), c.expected) << c.name;
}

TEST(MixChannels, SoftLightTakesTheDestinationInSinglePrecision) {
  // Cd = 1/3 is not exact in a float: the single-precision value is what the
  // formula sees.
  const uint32_t d = 21845, c = 49151;
  // c is above half, so the expected value uses the square-root form. It comes to about 29840.7,
  // which the cast below cuts to 29840; rounding would give 29841.
  const double cs = c / 65535.0, cd = double(float(d / 65535.0));
  const double r = std::sqrt(cd) * (2 * cs - 1) + 2 * cd * (1 - cs);
  EXPECT_EQ(SoftLight::x(d, c), uint32_t(r * 65535.0));
}

TEST(MixChannels, MixValueAndCoverageWeights) {
  // The third argument weighs the second value and the fourth weighs the first; 256 is full weight
  // and returns a value exactly.
  EXPECT_EQ(withMixValue(1000, 65535, 256, 0), 65535u);
  EXPECT_EQ(withMixValue(1000, 65535, 0, 256), 1000u);
  EXPECT_EQ(withMixValue(1000, 3000, 128, 128), ((128u * 1000 >> 4) + (128u * 3000 >> 4)) >> 4);  // 2000
  // Full coverage stops one short of the target, as 65535 x 65535 >> 16 is 65534.
  EXPECT_EQ(covered(0, 65535, 65535), 65534u);
  EXPECT_EQ(covered(65535, 65535, 32768), 65535u);
  EXPECT_EQ(weighted256(100, 300, 256, 0), 300u);
  // 19200 + 19200 = 38400, and >> 8 gives 150.
  EXPECT_EQ(weighted256(100, 300, 64, 192), (192u * 100 + 64u * 300) >> 8);
}

}  // namespace
}  // namespace mur::mix
