// The imaging library's solid shapes on images: filled ellipses and
// rectangles of one value, hard-edged, clipped to the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mur {

// An image of 1-4 interleaved 8-bit channels, rows rowBytes apart. A shape
// writes byte i of colour (red + 256 green + 65536 blue + 2^24 alpha) into
// channel i of every covered pixel.
struct ShapeTarget {
  std::span<uint8_t> pixels;
  int32_t width = 0, height = 0, bytesPerPixel = 0;
  size_t rowBytes = 0;
};

// Filled ellipse around (cx, cy) with radii rx and ry: the pixels with
// (dx / rx)^2 + (dy / ry)^2 <= 1, tested exactly in integers. False, nothing
// drawn, for an image that does not fit its span or radii below 1.
bool fillEllipseOnImage(const ShapeTarget &image, uint32_t colour, int32_t cx, int32_t cy, int32_t rx,
                        int32_t ry) noexcept;

// Filled rectangle, edges inclusive on all four sides. False, nothing drawn,
// for an image that does not fit its span; an empty or outside rectangle
// draws nothing and succeeds.
bool fillSolidRectOnImage(const ShapeTarget &image, uint32_t colour, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) noexcept;

}  // namespace mur
