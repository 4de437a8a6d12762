// The scales of the fill, wand and shape tools: the host's tolerance (50000 =
// 100 percent), its masking strength in percent, and the start colour as the
// layer reports it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "outside/flood_fill.h"

namespace mur {

// The library's squared RGB distance: trunc(T x 0.00002 x 195075), in double
// so that no tolerance overflows, and kept to the distances that exist.
inline int32_t colourDistanceForTolerance(int32_t tolerance) {
  const double d = std::trunc(double(tolerance) * 0.00002 * double(kMaxColourDistance));
  return int32_t(std::clamp(d, 0.0, double(kMaxColourDistance)));
}

// The percentage the range tests scale again themselves.
constexpr int32_t percentForTolerance(int32_t tolerance) { return tolerance / 500; }

// The fractions of 1 the HSL range test takes.
inline double fractionForTolerance(int32_t tolerance) { return double(tolerance) * 0.00002; }

// Masking strength 0-255 from a percentage, trunc(P x 2.559). Percentages
// outside 0-100 are held to it: above 100 the strength would leave 0-255
// and wrap to a nearly clear mask value.
inline int32_t strengthForPercent(int32_t percent) {
  return int32_t(std::trunc(double(std::clamp(percent, 0, 100)) * 2.559));
}

// A colour component from the host, held to a byte so it cannot spill into
// its neighbour when packed.
constexpr uint32_t componentByte(int32_t v) { return uint32_t(std::clamp(v, 0, 255)); }

// MUR_GetColorAt's (A << 24) | (R << 16) | (G << 8) | B with red and blue
// exchanged into the packed order (red in the low byte); alpha dropped.
constexpr uint32_t packedFromColorAt(int32_t argb) {
  const uint32_t v = uint32_t(argb);
  return packColour(v >> 16, v >> 8, v);
}

}  // namespace mur
