// Four float lanes for the float blend (SSE, which every x86-64 has).
//
// Each lane operation (+ - * / sqrt, compares) is the IEEE single-precision
// operation the scalar code performs, so a formula written once over a value
// type V gives the same bits for V = float and for each lane of Float4, as
// long as the build contracts nothing into FMA (-ffp-contract=off).
#pragma once

#include <cmath>
#include <cstdint>

namespace mur::lanes {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));  // a compare's result: all ones or zero per lane

constexpr int kLanes = 4;

template <class V>
inline V splat(float x) {
  if constexpr (sizeof(V) == sizeof(float))
    return x;
  else
    return V{x, x, x, x};
}

// Both sides are already evaluated; select keeps one per lane. No side of any
// formula traps (exceptions stay masked), so evaluating the other is harmless.
inline float select(bool m, float a, float b) { return m ? a : b; }
inline Float4 select(Int4 m, Float4 a, Float4 b) { return m ? a : b; }

// sqrtps rounds correctly per lane, as sqrtss does.
inline float sqrtOf(float v) { return std::sqrt(v); }
inline Float4 sqrtOf(Float4 v) { return __builtin_ia32_sqrtps(v); }

inline Float4 load4(const float *p) {
  Float4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline Int4 load4(const int32_t *p) {
  Int4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(float *p, Float4 v) { __builtin_memcpy(p, &v, sizeof v); }

}  // namespace mur::lanes
