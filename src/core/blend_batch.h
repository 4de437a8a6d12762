// The float blend four pixels at a time. The per-pixel loops run the integer
// steps as before and, instead of blending a pixel that needs the float
// blend there and then, append it to a FloatBatch; blendBatch<M> then blends
// the batch a vector of lanes at a time with the same formulas, and the loop
// writes the results back. Each pixel appears once in a batch, so the order
// of the write-backs does not matter.
#pragma once

#include <cstdint>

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
// of a vector load at i is entry i + j.
struct FloatBatch {
  static constexpr int kCapacity = 256;  // a multiple of the lane count
  int count = 0;
  int32_t index[kCapacity];            // the caller's pixel
  alignas(16) float src[4][kCapacity];  // source r, g, b, a as 16-bit values
  // In: the destination's 16-bit values where exact, else an earlier result
  // (straight colour and alpha fractions). Out: the blended colour and alpha.
  alignas(16) float dst[4][kCapacity];
  alignas(16) int32_t exact[kCapacity];  // all ones where dst holds 16-bit values

  bool full() const { return count == kCapacity; }

  // Appends a pixel; the caller fills dst[.][slot] and exact[slot].
  int add(int32_t at, const Pixel &s) {
    const int k = count++;
    index[k] = at;
    src[0][k] = float(s.r), src[1][k] = float(s.g), src[2][k] = float(s.b), src[3][k] = float(s.a);
    return k;
  }
  void addOnto16(int32_t at, const Pixel &s, const uint16_t *d) {
    const int k = add(at, s);
    for (int c = 0; c < 4; ++c) dst[c][k] = float(d[c]);
    exact[k] = -1;
  }
  void addOntoBlended(int32_t at, const Pixel &s, const float *f) {
    const int k = add(at, s);
    for (int c = 0; c < 4; ++c) dst[c][k] = f[c];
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

// Blends every pixel of the batch by mode M, leaving the results in dst.
// Mixed: some destinations may be earlier float results (exact clear);
// without it all are 16-bit values.
template <int M, bool Mixed>
void blendBatch(FloatBatch &b) {
  using lanes::Float4;
  using lanes::Int4;
  using lanes::load4;
  const int n = b.count;
  if (n == 0) return;
  // Fill the last vector with copies of the first pixel; their results are
  // never read.
  for (int k = n; k % lanes::kLanes != 0; ++k) {
    for (int c = 0; c < 4; ++c) b.src[c][k] = b.src[c][0], b.dst[c][k] = b.dst[c][0];
    b.exact[k] = b.exact[0];
  }
  for (int i = 0; i < n; i += lanes::kLanes) {
    const SrcOf<Float4> s{load4(&b.src[0][i]), load4(&b.src[1][i]), load4(&b.src[2][i]), load4(&b.src[3][i])};
    const Float4 v[4] = {load4(&b.dst[0][i]), load4(&b.dst[1][i]), load4(&b.dst[2][i]), load4(&b.dst[3][i])};
    DstFracOf<Float4> d;
    if constexpr (Mixed) {
      const Int4 exact = load4(&b.exact[i]);
      const int bits = __builtin_ia32_movmskps(Float4(exact));
      if (bits == 0xF) {
        d = fractionsOf(v[0], v[1], v[2], v[3]);
      } else if (bits == 0) {
        d = fractionsOfBlended(v[0], v[1], v[2], v[3]);
      } else {
        d = detail::selectFrac(exact, fractionsOf(v[0], v[1], v[2], v[3]),
                               fractionsOfBlended(v[0], v[1], v[2], v[3]));
      }
    } else {
      d = fractionsOf(v[0], v[1], v[2], v[3]);
    }
    const BlendedOf<Float4> o = blendFloat<M>(s, d);
    for (int c = 0; c < 3; ++c) lanes::store4(&b.dst[c][i], o.c[c]);
    lanes::store4(&b.dst[3][i], o.a);
  }
}

}  // namespace mur::blend
