// Imaging-library operations on 8-bit images: resampling, grey conversion and
// the clipped block copy. Images are given as pointer, width, height and row
// length in bytes; results are exact integer arithmetic, the same on every
// machine.
#pragma once

#include <cstdint>

namespace mur {

// RGBA32 src (sw x sh) into dst (dw x dh). Decimation averages the source
// pixels whose cell falls in each destination pixel (for shrinking);
// otherwise bilinear interpolation between pixel centres. False for an empty
// source or destination.
bool resampleRGBA32(const uint8_t *src, int32_t sw, int32_t sh, int32_t srcRow, uint8_t *dst, int32_t dw,
                    int32_t dh, int32_t dstRow, bool decimate);
// The same on RGBA64 (8 bytes a pixel; rows in bytes).
bool resampleRGBA64(const uint16_t *src, int32_t sw, int32_t sh, int32_t srcRow, uint16_t *dst, int32_t dw,
                    int32_t dh, int32_t dstRow, bool decimate);

// The grey of a colour: (77 red + 150 green + 29 blue) >> 8, so white stays 255.
inline uint32_t greyOf(uint32_t r, uint32_t g, uint32_t b) { return (77u * r + 150u * g + 29u * b) >> 8; }

// RGBA32 to 8-bit grey, greyOf each pixel.
void greyFromRGBA32(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, uint8_t *dst,
                    int32_t dstRow);
// The same from RGB24.
void greyFromRGB24(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, uint8_t *dst,
                   int32_t dstRow);

// The overlay at full opacity: src (sw x sh) copied into dst (dw x dh) at
// (x, y), clipped to dst.
void overlayBlockCopy(uint8_t *dst, int32_t dw, int32_t dh, int32_t dstRow, const uint8_t *src, int32_t sw,
                      int32_t sh, int32_t srcRow, int32_t x, int32_t y, int32_t bytesPerPixel);

// Quarter turns of an RGBA32 image (w x h, packed) into dst (h x w, packed):
// clockwise, destination (h - 1 - y, x) = source (x, y), or anticlockwise,
// destination (y, w - 1 - x) = source (x, y).
void rotateQuarterRGBA32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, bool clockwise);
// Mirror images of a packed RGBA32 image into dst, left to right or top to bottom.
void flipRGBA32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, bool horizontal);

}  // namespace mur
