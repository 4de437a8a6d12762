// The float blend four lanes at a time against the one-pixel blend, bit for
// bit, in every mode; and the merge's in-order fallback for overlapping rows.
#include <array>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "core/blend.h"
#include "core/blend_batch.h"
#include "core/blend_mode_names.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using blend::FloatBatch;

// 16-bit values where the formulas turn: the ends, the colour ceiling 65280,
// the alpha family's thresholds, halves.
constexpr uint16_t kEdgeValues[] = {0, 1, 2, 255, 256, 8191, 12287, 16320, 32511, 32640,
                                    32767, 32768, 48960, 65279, 65280, 65281, 65534, 65535};
// Fractions an earlier blend may leave: the ends, tiny and subnormal values, halves.
constexpr float kEdgeFractions[] = {0.0f, 1.0f, 1e-30f, 1e-40f, 1.0f / 65535.0f, 1.0f / 65280.0f,
                                    0.25f, 0.5f, 0.5f + 1e-7f, 0.99999994f};

struct Inputs {
  std::mt19937 rng{20240611};
  uint16_t value() {
    return rng() % 3 == 0 ? kEdgeValues[rng() % std::size(kEdgeValues)] : uint16_t(rng());
  }
  float fraction() {
    if (rng() % 3 == 0) return kEdgeFractions[rng() % std::size(kEdgeFractions)];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
  }
  // An alpha an earlier blend leaves: at least that of a 1/65535 source.
  float alphaFraction() {
    const float a = fraction();
    return a < 1.0f / 65535.0f ? 1.0f / 65535.0f : a;
  }
};

// Fills a batch of count pixels. The first vectors are all 16-bit, the next
// all earlier results, the rest mixed lane by lane.
void fill(FloatBatch &b, Inputs &in, int count, bool mixed) {
  b.count = 0;
  for (int k = 0; k < count; ++k) {
    const blend::Pixel s{in.value(), in.value(), in.value(), in.value()};
    const int group = k / 8;
    const bool exact = !mixed || group == 0 || (group != 1 && in.rng() % 2 == 0);
    if (exact) {
      const uint16_t d[4] = {in.value(), in.value(), in.value(), in.value()};
      b.addOnto16(k, s, d);
    } else {
      const float f[4] = {in.fraction(), in.fraction(), in.fraction(), in.alphaFraction()};
      b.addOntoBlended(k, s, f);
    }
  }
}

// The one-pixel blend of entry k of an unblended batch.
template <int M>
blend::Blended scalarBlend(const FloatBatch &b, int k) {
  const blend::SrcOf<float> s{float(b.src[0][k]), float(b.src[1][k]), float(b.src[2][k]), float(b.src[3][k])};
  float d[4];
  for (int c = 0; c < 4; ++c) d[c] = b.exact[k] ? float(b.dst[c][k]) : b.result(c, k);
  const blend::DstFrac f = b.exact[k] ? blend::fractionsOf(d[0], d[1], d[2], d[3])
                                      : blend::fractionsOfBlended(d[0], d[1], d[2], d[3]);
  return blend::blendFloat<M>(s, f);
}

// Mismatches between a kernel and the one-pixel blend over many batches.
template <int M>
int mismatches(const blend::BatchKernels &kernels, bool mixed) {
  Inputs in;
  int bad = 0;
  FloatBatch b, before;
  for (int round = 0; round < 40; ++round) {
    const int count = round == 0 ? 1 : round == 1 ? FloatBatch::kCapacity : 1 + int(in.rng() % FloatBatch::kCapacity);
    fill(b, in, count, mixed);
    before = b;
    (mixed ? kernels.mixed : kernels.onto16)[M](b);
    for (int k = 0; k < count; ++k) {
      const blend::Blended want = scalarBlend<M>(before, k);
      const float got[4] = {b.result(0, k), b.result(1, k), b.result(2, k), b.result(3, k)};
      const float expect[4] = {want.c[0], want.c[1], want.c[2], want.a};
      if (std::memcmp(got, expect, sizeof got) != 0) {
        if (bad++ < 3)
          ADD_FAILURE() << kBlendModeNames[M] << " (" << M << ") entry " << k << ": got " << got[0] << " "
                        << got[1] << " " << got[2] << " " << got[3] << ", one pixel gives " << expect[0] << " "
                        << expect[1] << " " << expect[2] << " " << expect[3];
      }
    }
  }
  return bad;
}

using Checker = int (*)(const blend::BatchKernels &, bool);

template <size_t... I>
constexpr std::array<Checker, sizeof...(I)> allModes(std::index_sequence<I...>) {
  return {&mismatches<int(I)>...};
}

void expectOnePixelBits(const blend::BatchKernels &kernels) {
  constexpr auto kModes = allModes(std::make_index_sequence<kBlendModeCount>());
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    EXPECT_EQ(kModes[size_t(mode)](kernels, false), 0) << "16-bit destinations, mode " << mode;
    EXPECT_EQ(kModes[size_t(mode)](kernels, true), 0) << "mixed destinations, mode " << mode;
  }
}

TEST(FloatBatch, ThePortableKernelGivesTheOnePixelBlendsBitsInEveryModeAndLane) {
  expectOnePixelBits(blend::portableKernels());
}

TEST(FloatBatch, TheAvxKernelGivesTheOnePixelBlendsBitsInEveryModeAndLane) {
  const blend::BatchKernels *avx = blend::avxKernels();
  if (!avx) GTEST_SKIP() << "no AVX on this machine";
  expectOnePixelBits(*avx);
}

struct OverlappingMerge : FreshEngine {};

// A source one pixel to the left of its destination in the same row reads
// what the blend of the previous pixel wrote, as a pixel-by-pixel blend does.
TEST_F(OverlappingMerge, ARowOverlappingItsDestinationBlendsInPixelOrder) {
  constexpr int32_t kWidth = 40;
  Inputs in;
  std::vector<uint16_t> row(size_t(kWidth) * 4);
  for (size_t i = 0; i < row.size(); ++i) row[i] = i % 4 == 3 ? uint16_t(20000 + in.rng() % 40000) : in.value();
  std::vector<uint16_t> reference = row;

  BlendJob j;
  j.width = kWidth - 1, j.height = 1;
  j.srcStride = j.dstStride = size_t(kWidth) * 4;
  j.mode = kModeMultiply;
  j.src = row.data(), j.dst = row.data(), j.dstX = 1;
  blendRect(j);

  j.width = 1;
  j.src = reference.data(), j.dst = reference.data();
  for (int32_t x = 0; x + 1 < kWidth; ++x) {
    j.srcX = x, j.dstX = x + 1;
    blendRect(j);
  }
  EXPECT_EQ(row, reference);
}

}  // namespace
}  // namespace mur::test
