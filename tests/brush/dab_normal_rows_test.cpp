// The vector row of the common Normal dab against the rule written out with
// exact integer divisions, over a sweep that includes the quotients that land
// exactly on an integer (where a reciprocal alone comes out one short).
#include <gtest/gtest.h>

#include <vector>

#include "brush/dab_normal_rows.h"
#include "brush/mix_channels.h"

namespace mur {
namespace {

// Unpremultiplied source-over of the dab colour c (alpha A) at coverage a.
void referencePixel(uint16_t *p, uint32_t a, const uint32_t *c, bool writeAlpha, int &exactQuotients) {
  if (a == 0) return;
  const uint32_t A = c[3], dA = p[3];
  uint32_t o[3], oA;
  if (dA == 0) {
    o[0] = c[0], o[1] = c[1], o[2] = c[2];
    oA = (a * A) >> 16;
  } else {
    const uint32_t sa = (a * A) / 65535;
    oA = ((65535 - dA) * sa) / 65535 + dA;
    for (int k = 0; k < 3; ++k) {
      const uint32_t pd = (p[k] * dA) >> 16, ps = (sa * c[k]) >> 16;
      const uint64_t n = uint64_t(((65535 - sa) * pd) / 65535 + ps) * 65535;
      exactQuotients += n % oA == 0 && n > 0;
      o[k] = uint32_t(std::min<uint64_t>(n / oA, 65535));
    }
  }
  p[0] = uint16_t(o[0]), p[1] = uint16_t(o[1]), p[2] = uint16_t(o[2]);
  if (writeAlpha) p[3] = uint16_t(oA);
}

TEST(DabNormalRow, MatchesTheExactRule) {
  const uint32_t alphas[] = {0, 1, 2, 255, 256, 8191, 32767, 32768, 65280, 65534, 65535};
  const uint32_t channels[] = {0, 1, 13, 255, 32767, 65280, 65535};
  int exact = 0;
  for (bool writeAlpha : {true, false})
    for (uint32_t A : {65535u, 40000u, 1u})
      for (uint32_t c : channels) {
        const uint32_t colour[4] = {c, 65535 - c, c / 2, A};
        // One row: every destination alpha and channel under every coverage.
        std::vector<uint16_t> cov;
        std::vector<uint16_t> row, expected;
        for (uint32_t a : alphas)
          for (uint32_t dA : alphas)
            for (uint32_t d : channels) {
              cov.push_back(uint16_t(a));
              const uint16_t px[4] = {uint16_t(d), uint16_t(65535 - d), uint16_t(d ^ 0x5555), uint16_t(dA)};
              row.insert(row.end(), px, px + 4);
            }
        cov.push_back(777);  // an odd count takes the one-pixel tail
        row.insert(row.end(), {100, 200, 300, 400});
        expected = row;
        for (size_t i = 0; i < cov.size(); ++i) referencePixel(&expected[4 * i], cov[i], colour, writeAlpha, exact);
        paintNormalRow(cov.data(), row.data(), int32_t(cov.size()), colour, writeAlpha);
        ASSERT_EQ(row, expected) << "colour " << c << " alpha " << A << " write " << writeAlpha;
      }
  EXPECT_GT(exact, 0);  // the sweep reaches quotients that are whole numbers
}

// Every destination alpha under a few coverages and colours: many new alphas
// divide their sums exactly.
TEST(DabNormalRow, MatchesTheExactRuleForEveryDestinationAlpha) {
  int exact = 0;
  for (uint32_t c : {65535u, 65280u, 4096u})
    for (uint32_t a : {65535u, 32768u, 1000u, 77u}) {
      const uint32_t colour[4] = {c, c / 3, 65535 - c, 65535};
      std::vector<uint16_t> cov(65535, a);
      std::vector<uint16_t> row, expected;
      for (uint32_t dA = 1; dA <= 65535; ++dA) row.insert(row.end(), {uint16_t(65535), uint16_t(dA), uint16_t(c), uint16_t(dA)});
      expected = row;
      for (size_t i = 0; i < cov.size(); ++i) referencePixel(&expected[4 * i], cov[i], colour, true, exact);
      paintNormalRow(cov.data(), row.data(), int32_t(cov.size()), colour, true);
      ASSERT_EQ(row, expected) << "colour " << c << " coverage " << a;
    }
  EXPECT_GT(exact, 0);
}

TEST(DabNormalRow, ScaleDivisorIsExact) {
  for (uint32_t d : {1u, 2u, 3u, 13u, 255u, 257u, 32768u, 65534u, 65535u}) {
    const mix::ScaleDivisor s(d);
    for (uint32_t n = 0; n < 65536; ++n) ASSERT_EQ(s.scaledQuotient(n), uint32_t(uint64_t(n) * 65535 / d)) << n << "/" << d;
  }
  for (uint32_t n : {0u, 1u, 13u, 65535u})
    for (uint32_t d = 1; d < 65536; ++d)
      ASSERT_EQ(mix::ScaleDivisor(d).scaledQuotient(n), uint32_t(uint64_t(n) * 65535 / d)) << n << "/" << d;
}

// The four-pixel kernel (where the processor has it) gives the two-pixel
// kernel's bytes, at every alignment of the covered span.
TEST(DabNormalRow, WideKernelMatchesThePortableOne) {
  const NormalRowKernel wide = avx2NormalRowKernel();
  if (!wide) GTEST_SKIP() << "no AVX2 here";
  uint32_t seed = 99;
  const auto next = [&] { return uint16_t((seed = seed * 1664525u + 1013904223u) >> 16); };
  for (int32_t count : {1, 2, 3, 4, 5, 7, 8, 9, 63, 64, 65, 1000}) {
    std::vector<uint16_t> cov(static_cast<size_t>(count)), row(static_cast<size_t>(count) * 4);
    for (auto &a : cov) a = next() % 3 == 0 ? 0 : next();
    for (size_t i = 0; i < row.size(); ++i) row[i] = i % 4 == 3 && next() % 4 == 0 ? 0 : next();
    const uint32_t colour[4] = {next(), next(), next(), next() % 2 ? 65535u : next()};
    for (bool writeAlpha : {true, false}) {
      std::vector<uint16_t> portable = row, four = row;
      paintNormalRowPortable(cov.data(), portable.data(), count, colour, writeAlpha);
      wide(cov.data(), four.data(), count, colour, writeAlpha);
      ASSERT_EQ(four, portable) << count;
    }
  }
}

}  // namespace
}  // namespace mur
