#include "brush/dab_normal_rows.h"

#include <emmintrin.h>

#include <algorithm>

namespace mur {
namespace {

// Two RGBA64 pixels a register: eight 16-bit lanes r0 g0 b0 a0 r1 g1 b1 a1.
// (x * y) >> 16 is one pmulhuw. x * y / 65535 rounded down is
// (p + 1 + (p >> 16)) >> 16 for the product p (see mix::div65535), which is
// the high half plus a carry out of low + high + 1: high + 1 exactly where
// the saturating sum low + high reaches 65535.
inline __m128i mulDiv65535(__m128i x, __m128i y) {
  const __m128i lo = _mm_mullo_epi16(x, y), hi = _mm_mulhi_epu16(x, y);
  const __m128i carry = _mm_cmpeq_epi16(_mm_adds_epu16(lo, hi), _mm_set1_epi16(-1));
  return _mm_sub_epi16(hi, carry);
}

// Lane 3 of each pixel (its alpha) in all four of its lanes.
inline __m128i alphaOfEach(__m128i v) {
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// trunc(n * r + 1e-7) for two 16-bit values of one pixel (see
// mix::ScaleDivisor): the scaled quotient n * 65535 / oA, exactly.
inline __m128i scaledQuotients(__m128i n32, __m128d r) {
  const __m128d q = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(n32), r), _mm_set1_pd(1e-7));
  return _mm_cvttpd_epi32(q);
}

// 32-bit lanes (values 0-65535) to unsigned 16-bit lanes.
inline __m128i packUnsigned(__m128i lo, __m128i hi) {
  const __m128i bias = _mm_set1_epi32(32768);
  const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias));
  return _mm_add_epi16(packed, _mm_set1_epi16(-32768));
}

// Coverage a0 in the first pixel's four lanes, a1 in the second's.
inline __m128i coverageOfTwo(const uint16_t *cov) {
  uint32_t both;
  __builtin_memcpy(&both, cov, 4);
  const __m128i v = _mm_cvtsi32_si128(int(both));  // a0, a1 as 16-bit lanes
  return _mm_unpacklo_epi64(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 0, 0, 0)),
                            _mm_shufflelo_epi16(v, _MM_SHUFFLE(1, 1, 1, 1)));
}

// Two pixels: the dab colour over a transparent pixel, else unpremultiplied
// source-over with one reciprocal of the new alpha for the three channels.
inline __m128i blendTwo(__m128i d, __m128i a, __m128i colour, bool writeAlpha) {
  const __m128i ones = _mm_set1_epi16(-1), zero = _mm_setzero_si128();
  const __m128i A = alphaOfEach(colour);
  const __m128i dA = alphaOfEach(d);
  const __m128i sa = mulDiv65535(a, A);
  const __m128i oA = _mm_add_epi16(mulDiv65535(_mm_xor_si128(dA, ones), sa), dA);
  const __m128i pd = _mm_mulhi_epu16(d, dA), ps = _mm_mulhi_epu16(sa, colour);
  const __m128i sum = _mm_adds_epu16(mulDiv65535(_mm_xor_si128(sa, ones), pd), ps);

  // 65535 / oA of both pixels from their alpha lanes (an oA of 0, which only
  // a pixel taking the transparent branch has, divides by 1 instead).
  const __m128i oAnz = _mm_or_si128(oA, _mm_and_si128(_mm_cmpeq_epi16(oA, zero), _mm_set1_epi16(1)));
  const __m128i both = _mm_shuffle_epi32(_mm_srli_epi64(oAnz, 48), _MM_SHUFFLE(3, 1, 2, 0));
  const __m128d r = _mm_div_pd(_mm_set1_pd(65535.0), _mm_cvtepi32_pd(both));
  const __m128d r0 = _mm_unpacklo_pd(r, r), r1 = _mm_unpackhi_pd(r, r);
  const __m128i sumLo = _mm_unpacklo_epi16(sum, zero), sumHi = _mm_unpackhi_epi16(sum, zero);
  const __m128i q0 = _mm_unpacklo_epi64(scaledQuotients(sumLo, r0), scaledQuotients(_mm_srli_si128(sumLo, 8), r0));
  const __m128i q1 = _mm_unpacklo_epi64(scaledQuotients(sumHi, r1), scaledQuotients(_mm_srli_si128(sumHi, 8), r1));

  // Alpha lanes: the new alpha; over a transparent pixel, (a * A) >> 16 and the dab colour.
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i over = select(alphaLanes, oA, packUnsigned(q0, q1));
  const __m128i clear = select(alphaLanes, _mm_mulhi_epu16(a, A), colour);
  __m128i out = select(_mm_cmpeq_epi16(dA, zero), clear, over);
  if (!writeAlpha) out = select(alphaLanes, d, out);
  return select(_mm_cmpeq_epi16(a, zero), d, out);
}

}  // namespace

void paintNormalRowPortable(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour,
                            bool writeAlpha) {
  const __m128i c = _mm_set_epi16(short(colour[3]), short(colour[2]), short(colour[1]), short(colour[0]),
                                  short(colour[3]), short(colour[2]), short(colour[1]), short(colour[0]));
  // Only the span with coverage: a round dab's rows start and end empty.
  int32_t first = 0, last = count;
  while (first < last && cov[first] == 0) ++first;
  while (last > first && cov[last - 1] == 0) --last;
  int32_t i = first;
  for (; i + 1 < last; i += 2) {
    uint16_t *p = dst + 4 * size_t(i);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), blendTwo(d, coverageOfTwo(cov + i), c, writeAlpha));
  }
  if (i < last) {
    uint16_t *p = dst + 4 * size_t(i);
    alignas(16) uint16_t two[8] = {p[0], p[1], p[2], p[3], 0, 0, 0, 0};
    const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i *>(two));
    const uint16_t lastTwo[2] = {cov[i], 0};
    _mm_store_si128(reinterpret_cast<__m128i *>(two), blendTwo(d, coverageOfTwo(lastTwo), c, writeAlpha));
    std::copy(two, two + 4, p);
  }
}

#ifdef MURLIB_AVX_KERNELS
// In dab_normal_rows_avx2.cpp, the one dab file compiled for AVX2.
void paintNormalRowAvx2(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour, bool writeAlpha);
#endif

NormalRowKernel avx2NormalRowKernel() {
#ifdef MURLIB_AVX_KERNELS
  if (__builtin_cpu_supports("avx2")) return paintNormalRowAvx2;  // also checks the system saves the registers
#endif
  return nullptr;
}

namespace {
NormalRowKernel chooseRowKernel() {
  const NormalRowKernel avx2 = avx2NormalRowKernel();
  return avx2 ? avx2 : paintNormalRowPortable;
}

const NormalRowKernel g_rowKernel = chooseRowKernel();
}  // namespace

void paintNormalRow(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour, bool writeAlpha) {
  g_rowKernel(cov, dst, count, colour, writeAlpha);
}

}  // namespace mur
