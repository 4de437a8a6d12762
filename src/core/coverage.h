// Coverage of a document pixel by the paper texture plane and the mask plane,
// 0-65535, for loads and fills that respect the selection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/engine_state.h"

namespace mur {

// The planes a masked operation weighs by; each pointer null when absent
// (the mask counts only while it is enabled).
struct CoveragePlanes {
  const uint8_t *texture = nullptr;
  const uint16_t *mask = nullptr;
  bool any() const { return texture || mask; }
};

inline CoveragePlanes coveragePlanes() {
  const auto &e = engine();
  CoveragePlanes p;
  p.texture = e.texture.plane ? e.texture.plane.data() : nullptr;
  p.mask = (e.mask.enabled && e.mask.plane) ? e.mask.plane.data() : nullptr;
  return p;
}

// Rule A: texture byte doubled, then the mask's high byte. Returns -1 when the
// mask skips the pixel (high byte 0), else the coverage.
inline int32_t coverageRuleA(const CoveragePlanes &p, size_t index) {
  uint32_t c = 65535;
  if (p.texture) {
    const uint32_t t = 2u * p.texture[index];
    if (t == 0) c = 0;
    else if (t < 255) c = ((t + 1) * c) >> 8;
  }
  if (p.mask) {
    const uint32_t m = p.mask[index] >> 8;
    if (m == 0) return -1;
    if (m != 255) c = ((m + 1) * c) >> 8;
  }
  return int32_t(c);
}

// Rule B: texture byte doubled scales 65535; then the full 16-bit mask value.
inline uint32_t coverageRuleB(const CoveragePlanes &p, size_t index) {
  uint32_t c = 65535;
  if (p.texture) {
    const uint32_t t = 2u * p.texture[index];
    if (t < 255) c = (t * 65535u) >> 8;
  }
  if (p.mask) {
    const uint32_t v = p.mask[index];
    if (v < 65535) c = (v * c) >> 16;
  }
  return c;
}

}  // namespace mur
