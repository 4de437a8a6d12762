// Reduction of RGB pictures to at most 256 colours for paletted formats.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/alloc.h"

namespace mur::codec {

struct PalettedPicture {
  uint8_t palette[256][3] = {};
  int32_t colours = 0;       // entries of palette in use
  Buffer<uint8_t> indices;   // width x height, rows packed
};

// Pictures of 256 colours or fewer keep them exactly; others are reduced by
// median cut over a 5-5-5 bit histogram, each box becoming the mean of its
// pixels. No dithering. pixels: rows of width pixels of channels bytes
// (3 or 4; a fourth byte is ignored), stride bytes apart. False when memory
// runs out.
bool quantiseTo256(const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride, int32_t channels,
                   PalettedPicture &out);

}  // namespace mur::codec
