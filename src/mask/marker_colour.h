// A marker colour: one that no pixel of an RGBA32 image has, so that a fill
// with it marks exactly the filled area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace mur {

// The first colour r + 256 g + 65536 b, counting up from 0, that no pixel's
// red, green and blue bytes make (alpha does not count); none when all
// 16,777,216 colours occur. One pass over the image with a set of every
// colour. Throws std::bad_alloc when the set cannot be had.
std::optional<uint32_t> findMarkerColour(const uint8_t *rgba32, size_t pixelCount);

}  // namespace mur
