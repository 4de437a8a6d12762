// Dot screens: the halftone and the stipple. Only red, green and blue are
// drawn; alpha stays. False, with the destination untouched, for invalid or
// mismatched views (3 or 4 channels) or no working memory.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// ISE3HalftoneImage, in place: the picture in square cells of cellSize
// pixels (1-256, clamped); each cell becomes a round black dot on white
// whose area is the cell's mean darkness (255 - level) / 255 of the cell,
// grown from its centre outwards. coloured nonzero screens red, green and
// blue each by its own mean (dots of the three inks), 0 the grey level
// (77 red + 150 green + 29 blue) >> 8.
bool halftoneImage(const ImageView &image, int32_t cellSize, int32_t coloured) noexcept;

// ISE3Stipple: dots of dotSize pixels across (1-32, clamped) on white, one
// candidate per dotSize-square cell, placed at a random point near the
// cell's centre; a dot is drawn with probability darkness x density / 100
// (density 0-100, clamped), darkness being (255 - the grey level) / 255 of
// the source under the dot's centre. style 0 draws black dots, any other
// style dots in that source colour. The placement is a fixed pattern.
bool stippleImage(const ImageView &src, const ImageView &dst, int32_t density, int32_t style,
                  int32_t dotSize) noexcept;

}  // namespace mur
