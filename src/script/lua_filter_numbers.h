// Checked conversions of the numbers a filter script passes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"

namespace mur::script {

constexpr double kByteToUnit = 0.00392156862745098;  // 1/255

// The pixel offset (in pixels) of a coordinate pair truncated toward zero;
// false outside the image (NaN and infinities included).
inline bool pixelIndex(double x, double y, int32_t width, int32_t height, size_t *index) {
  if (!(x > -1.0 && x < double(width) && y > -1.0 && y < double(height))) return false;
  *index = size_t(int64_t(y)) * size_t(width) + size_t(int64_t(x));
  return true;
}

// trunc(v x 255) clamped to 0-255; NaN gives 0.
inline uint8_t channelByte(double v) {
  const int64_t t = truncToInt(v * 255.0);
  return uint8_t(t < 0 ? 0 : t > 255 ? 255 : t);
}

// v limited to lo-hi; NaN gives lo.
inline double clampReal(double v, double lo, double hi) { return !(v >= lo) ? lo : v > hi ? hi : v; }

// The low 32 bits of trunc(v) (exactly, for any magnitude); NaN and
// infinities give 0.
inline uint32_t low32(double v) {
  if (!std::isfinite(v)) return 0;
  double m = std::fmod(std::trunc(v), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return uint32_t(m);
}

// trunc(v) limited to the 32-bit range; NaN gives 0.
inline int32_t saturated32(double v) {
  const int64_t t = truncToInt(v);
  return int32_t(t < INT32_MIN ? INT32_MIN : t > INT32_MAX ? INT32_MAX : t);
}

}  // namespace mur::script
