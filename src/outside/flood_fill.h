// The imaging library's colour searches: the connected flood fill, the
// colour-match mask and the colour replace.
//
// Colours are packed with red in bits 0-7, green in 8-15, blue in 16-23 and
// alpha in 24-31, the byte order of an RGBA32 pixel in memory. Two colours
// are similar when their squared RGB distance (dr^2 + dg^2 + db^2, 0 to
// 195075) is at most the distance given; alpha never counts. Connected means
// 4-connected, and a region always holds its start pixel (at distance 0 from
// its own colour) unless the distance is negative: then it is empty.
//
// Images have 3 or 4 bytes a pixel (the first three are red, green, blue).
// Flag arrays hold a byte a pixel, rows width bytes apart: 1 for a picked
// pixel, 0 for every other.
#pragma once

#include <cstdint>
#include <span>

#include "outside/image_view.h"

namespace mur {

constexpr int32_t kMaxColourDistance = 195075;  // 3 x 255^2

constexpr uint32_t packColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0) {
  return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | (a & 0xFF) << 24;
}

inline int32_t squaredRGBDistance(const uint8_t *p, uint32_t colour) {
  const int32_t dr = int32_t(p[0]) - int32_t(colour & 0xFF);
  const int32_t dg = int32_t(p[1]) - int32_t((colour >> 8) & 0xFF);
  const int32_t db = int32_t(p[2]) - int32_t((colour >> 16) & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// The colour-match mask: flags (width x height bytes) gets 1 for every pixel
// of the region connected to (x, y) within distance of that pixel's colour,
// 0 elsewhere. False, with the flags untouched, for an invalid image, a
// start outside it or a flag array too small.
bool colourMatchMask(const ImageView &image, int32_t x, int32_t y, int32_t distance, std::span<uint8_t> flags);

// The flood fill: the region colourMatchMask finds is painted with the
// colour's red, green and blue; alpha stays. Same failures.
bool floodFillImage(const ImageView &image, int32_t x, int32_t y, uint32_t colour, int32_t distance);

// Which bytes the colour replace writes: the library's mode values 0 and 2.
enum class ReplaceMode { Colour = 0, ColourAndAlpha = 2 };

// Every pixel within distance of the colour, anywhere in the image, gets
// newColour (its red, green and blue, or all four bytes). False for an
// invalid image (and, for ColourAndAlpha, an image without alpha).
bool colourReplaceImage(const ImageView &image, uint32_t colour, int32_t distance, uint32_t newColour,
                        ReplaceMode mode);

// The same test without replacing: flags gets 1 for every pixel within
// distance of the colour, 0 elsewhere.
bool colourMatchAll(const ImageView &image, uint32_t colour, int32_t distance, std::span<uint8_t> flags);

}  // namespace mur
