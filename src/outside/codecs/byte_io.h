// Little- and big-endian field access for the own codecs. Reads take a
// pointer the caller has already checked against the data's size (fits()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace mur::codec {

// True when [offset, offset + length) lies within size bytes; no overflow
// for any 64-bit offset or length.
inline bool fits(size_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

inline uint16_t le16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t *p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t les32(const uint8_t *p) { return int32_t(le32(p)); }
inline uint16_t be16(const uint8_t *p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t be32(const uint8_t *p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void putLe16(uint8_t *p, uint32_t v) {
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}
inline void putLe32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void putBe16(uint8_t *p, uint32_t v) {
  p[0] = uint8_t(v >> 8), p[1] = uint8_t(v);
}
inline void putBe32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

inline bool writeAll(std::FILE *file, const void *data, size_t bytes) {
  return bytes == 0 || std::fwrite(data, 1, bytes, file) == bytes;
}

// 16-bit samples to 8 bits, rounded.
inline uint8_t to8(uint32_t v16) { return uint8_t((v16 * 255 + 32767) / 65535); }

}  // namespace mur::codec
