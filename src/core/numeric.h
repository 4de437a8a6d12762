// Real-to-integer steps without undefined behaviour. Reals become integers by
// truncation toward zero; these make NaN and out-of-range values defined.
#pragma once

#include <cstdint>

namespace mur {

// 1/65535 written out, so every 16-bit weight scales by the same double.
constexpr double kInv65535 = 0.000015259021896696422;

// trunc(x): NaN gives 0, values beyond the 64-bit range saturate.
inline int64_t truncToInt(double x) {
  if (!(x == x)) return 0;
  if (x >= 9223372036854775807.0) return INT64_MAX;
  if (x <= -9223372036854775808.0) return INT64_MIN;
  return int64_t(x);
}

// trunc(x) stored in a 32-bit field keeps its low 32 bits.
inline int32_t truncToInt32(double x) { return int32_t(uint32_t(uint64_t(truncToInt(x)))); }

// trunc(x) limited to 0-65535 (NaN gives 0): a coverage or channel value.
inline uint16_t truncToU16(double x) {
  const int64_t v = truncToInt(x);
  return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

}  // namespace mur
