// The imaging library's deflate and inflate, on zlib. Streams are zlib's own
// format (a zlib header, deflate data, an Adler-32 check); no other header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

// The compression setting as a zlib level: clamped to -1..9, where -1 is
// zlib's default (level 6), 0 stores, 1 is fastest and 9 smallest.
int32_t deflateLevel(int32_t setting);

// Compresses size bytes into at most capacity bytes; the compressed length,
// 0 when it does not fit. A refused allocation inside zlib throws
// std::bad_alloc.
size_t deflateBuffer(const uint8_t *src, size_t size, uint8_t *dst, size_t capacity, int32_t setting);

// Inflates one complete stream of length bytes into at most capacity bytes;
// the inflated length, 0 when the stream is corrupt, cut short or inflates to
// more than capacity. Never writes past dst + capacity. A refused allocation
// inside zlib throws std::bad_alloc.
size_t inflateBuffer(const uint8_t *src, size_t length, uint8_t *dst, size_t capacity);

}  // namespace mur
