// Pixel formats and the exact 8-bit <-> 16-bit rules.
//
// RGBA64: four uint16 (r, g, b, a), not premultiplied. 8-bit to 16-bit puts
// the byte in the high byte (255 -> 65280, never 65535); 16-bit to 8-bit
// keeps the high byte. Nothing is rounded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

constexpr uint16_t widen8(uint32_t v) { return uint16_t(v << 8); }
constexpr uint8_t narrow16(uint32_t v) { return uint8_t(v >> 8); }

// Packed colours for the host, from the high bytes of an RGBA64 pixel.
inline int32_t packRGBA(const uint16_t *p) {  // (R << 24) | (G << 16) | (B << 8) | A
  return int32_t((uint32_t(p[0] >> 8) << 24) | (uint32_t(p[1] >> 8) << 16) | (uint32_t(p[2] >> 8) << 8) |
                 uint32_t(p[3] >> 8));
}
inline int32_t packARGB(const uint16_t *p) {  // (A << 24) | (R << 16) | (G << 8) | B
  return int32_t((uint32_t(p[3] >> 8) << 24) | (uint32_t(p[0] >> 8) << 16) | (uint32_t(p[1] >> 8) << 8) |
                 uint32_t(p[2] >> 8));
}

// Packed count RGBA32 pixels to RGBA64, each byte * 256.
void expandRGBA32ToRGBA64(const uint8_t *src, uint16_t *dst, size_t pixels);
// Packed count RGBA64 pixels to RGBA32, each value >> 8.
void reduceRGBA64ToRGBA32(const uint16_t *src, uint8_t *dst, size_t pixels);
// Sets the alpha byte of every pixel of a packed RGBA32 buffer.
void fillAlphaRGBA32(uint8_t *rgba32, int32_t width, int32_t height, uint8_t alpha);

// A new 8-bit value s mixed into an old 16-bit value d by coverage c (0-65535):
// (((s * 256) * c) >> 8 + (d * (65535 - c)) >> 8) >> 8, each product shifted
// before the sum.
constexpr uint16_t weightedMix(uint32_t s, uint32_t d, uint32_t c) {
  return uint16_t((((s * 256u) * c >> 8) + ((d * (65535u - c)) >> 8)) >> 8);
}

}  // namespace mur
