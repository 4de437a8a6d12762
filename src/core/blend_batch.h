// The float blend a vector of pixels at a time. The per-pixel loops run the
// integer steps as before and, instead of blending a pixel that needs the
// float blend there and then, append it to a FloatBatch; a kernel then blends
// the batch four (SSE) or eight (AVX, where the processor has it) lanes at a
// time with the same formulas, and the loop writes the results back. Each
// pixel appears once in a batch, so the order of the write-backs does not
// matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/blend_formulas.h"
#include "core/lanes.h"

namespace mur::blend {

// Alpha modes that go on as another mode pixel by pixel stay on the scalar
// blend: a batch holds one mode.
constexpr bool switchesMode(int mode) {
  return mode == kModeAlphaShaderTexture2 || mode == kModeAlphaHighlightTexture2 ||
         mode == kModeAlphaSmoothLum4 || mode == kModeAlphaSmoothLum5;
}

// Structure of arrays: entry i of every array is one pixel, so that lane j
// of a vector load at i is entry i + j. The loops store integers as they are
// (the conversions to float run a vector at a time in the blend).
struct FloatBatch {
  static constexpr int kCapacity = 256;  // a multiple of every lane count
  int count = 0;
  int32_t index[kCapacity];               // the caller's pixel
  alignas(32) int32_t src[4][kCapacity];  // source r, g, b, a: 16-bit values
  // In: the destination's 16-bit values where exact, else the bits of an
  // earlier result (straight colour and alpha fractions). Out: the bits of
  // the blended colour and alpha; result() reads them.
  alignas(32) uint32_t dst[4][kCapacity];
  alignas(32) int32_t exact[kCapacity];  // all ones where dst holds 16-bit values

  float result(int c, int k) const { return __builtin_bit_cast(float, dst[c][k]); }

  // Appends a pixel; the callers below fill its destination.
  int add(int32_t at, const Pixel &s) {
    const int k = count++;
    index[k] = at;
    src[0][k] = int32_t(s.r), src[1][k] = int32_t(s.g), src[2][k] = int32_t(s.b), src[3][k] = int32_t(s.a);
    return k;
  }
  void addOnto16(int32_t at, const Pixel &s, const uint16_t *d) {
    const int k = add(at, s);
    for (int c = 0; c < 4; ++c) dst[c][k] = d[c];
    exact[k] = -1;
  }
  void addOntoBlended(int32_t at, const Pixel &s, const float *f) {
    const int k = add(at, s);
    for (int c = 0; c < 4; ++c) dst[c][k] = __builtin_bit_cast(uint32_t, f[c]);
    exact[k] = 0;
  }
};

namespace detail {

template <class V, class M>
inline DstFracOf<V> selectFrac(M m, const DstFracOf<V> &a, const DstFracOf<V> &b) {
  DstFracOf<V> f;
  for (int c = 0; c < 3; ++c) {
    f.d[c] = lanes::select(m, a.d[c], b.d[c]);
    f.dc[c] = lanes::select(m, a.dc[c], b.dc[c]);
  }
  f.ad = lanes::select(m, a.ad, b.ad);
  return f;
}

}  // namespace detail

// Blends every pixel of the batch by mode M, leaving the results in dst, V
// (a float vector) lanes at a time. Mixed: some destinations may be earlier
// float results (exact clear); without it all are 16-bit values.
template <int M, bool Mixed, class V>
void blendBatch(FloatBatch &b) {
  using I = typename lanes::IntOf<V>::type;
  constexpr int kLanes = lanes::kLanes<V>;
  const int n = b.count;
  if (n == 0) return;
  // Fill the last vector with copies of the first pixel; their results are
  // never read.
  for (int k = n; k % kLanes != 0; ++k) {
    for (int c = 0; c < 4; ++c) b.src[c][k] = b.src[c][0], b.dst[c][k] = b.dst[c][0];
    b.exact[k] = b.exact[0];
  }
  for (int i = 0; i < n; i += kLanes) {
    SrcOf<V> s;
    s.r = lanes::toFloat(lanes::load<I>(&b.src[0][i]));
    s.g = lanes::toFloat(lanes::load<I>(&b.src[1][i]));
    s.b = lanes::toFloat(lanes::load<I>(&b.src[2][i]));
    s.a = lanes::toFloat(lanes::load<I>(&b.src[3][i]));
    I raw[4];
    for (int c = 0; c < 4; ++c) raw[c] = lanes::load<I>(&b.dst[c][i]);
    const auto exactOf = [&] {
      return fractionsOf(lanes::toFloat(raw[0]), lanes::toFloat(raw[1]), lanes::toFloat(raw[2]),
                         lanes::toFloat(raw[3]));
    };
    DstFracOf<V> d;
    if constexpr (Mixed) {
      const auto blendedOf = [&] {
        return fractionsOfBlended(lanes::asFloat(raw[0]), lanes::asFloat(raw[1]), lanes::asFloat(raw[2]),
                                  lanes::asFloat(raw[3]));
      };
      const I exact = lanes::load<I>(&b.exact[i]);
      const int bits = lanes::signBits(exact);
      if (bits == (1 << kLanes) - 1)
        d = exactOf();
      else if (bits == 0)
        d = blendedOf();
      else
        d = detail::selectFrac(exact, exactOf(), blendedOf());
    } else {
      d = exactOf();
    }
    const BlendedOf<V> o = blendFloat<M>(s, d);
    for (int c = 0; c < 3; ++c) lanes::store(&b.dst[c][i], o.c[c]);
    lanes::store(&b.dst[3][i], o.a);
  }
}

using BatchBlender = void (*)(FloatBatch &);

// One kernel per mode, for batches onto 16-bit destinations only and for
// mixed ones.
struct BatchKernels {
  BatchBlender onto16[kBlendModeCount];
  BatchBlender mixed[kBlendModeCount];
};

template <class V, size_t... I>
constexpr BatchKernels kernelsOf(std::index_sequence<I...>) {
  return {{&blendBatch<int(I), false, V>...}, {&blendBatch<int(I), true, V>...}};
}

// Four lanes, on every x86-64.
const BatchKernels &portableKernels();
// Eight lanes, when both the build and the processor have AVX; else null.
const BatchKernels *avxKernels();
// The widest this machine runs; every choice gives the same bits.
const BatchKernels &batchKernels();

}  // namespace mur::blend
