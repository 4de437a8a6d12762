// Run-length row codecs: RGBA64 rows as 5-byte records (length, r, g, b, a)
// and 16-bit mask rows as 2-byte records (length, value). Only the high byte
// of each value is kept; decoding widens it by * 256. Runs are 1-255 long,
// no header, no terminator: a row of n values takes at most 5n or 2n bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

// Encode n values; the bytes written (0 when n <= 0).
size_t encodeRGBARow(const uint16_t *rgba64, uint8_t *stream, int32_t n);
size_t encodeMaskRow(const uint16_t *values, uint8_t *stream, int32_t n);

// Decode until n values are written. The stream has no length of its own, so
// at most n records are read (5n or 2n bytes, what a complete row takes) and
// a last run longer than what is left is cut.
void decodeRGBARow(const uint8_t *stream, uint16_t *rgba64, int32_t n);
void decodeMaskRow(const uint8_t *stream, uint16_t *values, int32_t n);

}  // namespace mur
