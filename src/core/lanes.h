// Float lanes for the float blend: four (SSE, which every x86-64 has) and,
// in the one file compiled for AVX, eight.
//
// Each lane operation (+ - * / sqrt, compares) is the IEEE single-precision
// operation the scalar code performs, so a formula written once over a value
// type V gives the same bits for V = float and for each lane of a vector, as
// long as the build contracts nothing into FMA (-ffp-contract=off).
#pragma once

#include <cmath>
#include <cstdint>

namespace mur::lanes {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));  // a compare's result: all ones or zero per lane

template <class V>
constexpr int kLanes = int(sizeof(V) / sizeof(float));

template <class V>
inline V splat(float x) {
  if constexpr (kLanes<V> == 1) {
    return x;
  } else {
    V v;
    for (int i = 0; i < kLanes<V>; ++i) v[i] = x;
    return v;
  }
}

// Both sides are already evaluated; select keeps one per lane. No side of any
// formula traps (exceptions stay masked), so evaluating the other is harmless.
inline float select(bool m, float a, float b) { return m ? a : b; }
inline Float4 select(Int4 m, Float4 a, Float4 b) { return m ? a : b; }

// sqrtps rounds correctly per lane, as sqrtss does.
inline float sqrtOf(float v) { return std::sqrt(v); }
inline Float4 sqrtOf(Float4 v) { return __builtin_ia32_sqrtps(v); }

template <class V>
inline V load(const void *p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
inline void store(void *p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// cvtdq2ps: exact for the 16-bit values it is given.
inline Float4 toFloat(Int4 v) { return __builtin_convertvector(v, Float4); }
inline Float4 asFloat(Int4 bits) { return __builtin_bit_cast(Float4, bits); }
// One bit per lane: its mask's sign.
inline int signBits(Int4 m) { return __builtin_ia32_movmskps(asFloat(m)); }

template <class V>
struct IntOf;
template <>
struct IntOf<Float4> {
  using type = Int4;
};

#ifdef __AVX__
typedef float Float8 __attribute__((vector_size(32)));
typedef int32_t Int8 __attribute__((vector_size(32)));

inline Float8 select(Int8 m, Float8 a, Float8 b) { return m ? a : b; }
inline Float8 sqrtOf(Float8 v) { return __builtin_ia32_sqrtps256(v); }
inline Float8 toFloat(Int8 v) { return __builtin_convertvector(v, Float8); }
inline Float8 asFloat(Int8 bits) { return __builtin_bit_cast(Float8, bits); }
inline int signBits(Int8 m) { return __builtin_ia32_movmskps256(asFloat(m)); }

template <>
struct IntOf<Float8> {
  using type = Int8;
};
#endif

}  // namespace mur::lanes
