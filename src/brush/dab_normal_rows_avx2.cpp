// The common Normal dab row four pixels a register, the one dab file compiled
// for AVX2 and used only where the processor has it. The same steps as the
// two-pixel row, lane by lane, so the same bits. Nothing here may be shared
// with other files (no templates or inline functions from headers that
// other files also emit): only the entry function is visible.
#include <cstddef>
#include <cstdint>

#ifdef __AVX2__
#include <immintrin.h>

namespace mur {

void paintNormalRowPortable(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour,
                            bool writeAlpha);

namespace {

__attribute__((always_inline)) inline __m256i mulDiv65535(__m256i x, __m256i y) {
  const __m256i lo = _mm256_mullo_epi16(x, y), hi = _mm256_mulhi_epu16(x, y);
  const __m256i carry = _mm256_cmpeq_epi16(_mm256_adds_epu16(lo, hi), _mm256_set1_epi16(-1));
  return _mm256_sub_epi16(hi, carry);
}

__attribute__((always_inline)) inline __m256i alphaOfEach(__m256i v) {
  v = _mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}

__attribute__((always_inline)) inline __m256i select(__m256i mask, __m256i a, __m256i b) {
  return _mm256_blendv_epi8(b, a, mask);
}

// Pixels 0 1 | 2 3 in the two 128-bit halves; coverage of each in its lanes.
__attribute__((always_inline)) inline __m256i coverageOfFour(const uint16_t *cov) {
  uint64_t four;
  __builtin_memcpy(&four, cov, 8);
  const __m128i v = _mm_cvtsi64_si128(int64_t(four));  // a0 a1 a2 a3
  const __m128i spread = _mm_unpacklo_epi16(v, v);    // a0 a0 a1 a1 a2 a2 a3 a3
  const __m128i lo = _mm_unpacklo_epi32(spread, spread), hi = _mm_unpackhi_epi32(spread, spread);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// trunc(n * r + 1e-7) for the four values of one pixel.
__attribute__((always_inline)) inline __m128i scaledQuotients(__m128i n32, __m256d r) {
  const __m256d q = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(n32), r), _mm256_set1_pd(1e-7));
  return _mm256_cvttpd_epi32(q);
}

__attribute__((always_inline)) inline __m256i blendFour(__m256i d, __m256i a, __m256i colour, bool writeAlpha) {
  const __m256i ones = _mm256_set1_epi16(-1), zero = _mm256_setzero_si256();
  const __m256i A = alphaOfEach(colour);
  const __m256i dA = alphaOfEach(d);
  const __m256i sa = mulDiv65535(a, A);
  const __m256i oA = _mm256_add_epi16(mulDiv65535(_mm256_xor_si256(dA, ones), sa), dA);
  const __m256i pd = _mm256_mulhi_epu16(d, dA), ps = _mm256_mulhi_epu16(sa, colour);
  const __m256i sum = _mm256_adds_epu16(mulDiv65535(_mm256_xor_si256(sa, ones), pd), ps);

  // 65535 / oA of the four pixels, from their alpha lanes.
  const __m256i oAnz =
      _mm256_or_si256(oA, _mm256_and_si256(_mm256_cmpeq_epi16(oA, zero), _mm256_set1_epi16(1)));
  const __m256i alphas = _mm256_srli_epi64(oAnz, 48);  // one per 64-bit lane, pixels 0 1 2 3
  const __m256i packed = _mm256_permutevar8x32_epi32(alphas, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
  const __m256d r = _mm256_div_pd(_mm256_set1_pd(65535.0), _mm256_cvtepi32_pd(_mm256_castsi256_si128(packed)));
  const __m256d r0 = _mm256_permute4x64_pd(r, 0x00), r1 = _mm256_permute4x64_pd(r, 0x55);
  const __m256d r2 = _mm256_permute4x64_pd(r, 0xAA), r3 = _mm256_permute4x64_pd(r, 0xFF);
  const __m128i sumA = _mm256_castsi256_si128(sum), sumB = _mm256_extracti128_si256(sum, 1);
  const __m128i z = _mm_setzero_si128();
  const __m128i q0 = scaledQuotients(_mm_unpacklo_epi16(sumA, z), r0);
  const __m128i q1 = scaledQuotients(_mm_unpackhi_epi16(sumA, z), r1);
  const __m128i q2 = scaledQuotients(_mm_unpacklo_epi16(sumB, z), r2);
  const __m128i q3 = scaledQuotients(_mm_unpackhi_epi16(sumB, z), r3);
  const __m256i quotients = _mm256_packus_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(q0), q2, 1),
                                                _mm256_inserti128_si256(_mm256_castsi128_si256(q1), q3, 1));

  const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i over = select(alphaLanes, oA, quotients);
  const __m256i clear = select(alphaLanes, _mm256_mulhi_epu16(a, A), colour);
  __m256i out = select(_mm256_cmpeq_epi16(dA, zero), clear, over);
  if (!writeAlpha) out = select(alphaLanes, d, out);
  return select(_mm256_cmpeq_epi16(a, zero), d, out);
}

}  // namespace

void paintNormalRowAvx2(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour,
                        bool writeAlpha) {
  const __m256i c = _mm256_setr_epi16(
      short(colour[0]), short(colour[1]), short(colour[2]), short(colour[3]), short(colour[0]), short(colour[1]),
      short(colour[2]), short(colour[3]), short(colour[0]), short(colour[1]), short(colour[2]), short(colour[3]),
      short(colour[0]), short(colour[1]), short(colour[2]), short(colour[3]));
  int32_t first = 0, last = count;
  while (first < last && cov[first] == 0) ++first;
  while (last > first && cov[last - 1] == 0) --last;
  int32_t i = first;
  for (; i + 3 < last; i += 4) {
    uint16_t *p = dst + 4 * size_t(i);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), blendFour(d, coverageOfFour(cov + i), c, writeAlpha));
  }
  if (i < last) paintNormalRowPortable(cov + i, dst + 4 * size_t(i), last - i, colour, writeAlpha);
}

}  // namespace mur
#endif
