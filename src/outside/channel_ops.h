// The imaging library's channel work on 8-bit interleaved images: one
// channel out to a plane of its own, a plane into one channel, and the
// exchange of red and blue. Images are pointer, width, height, bytes a pixel
// (1-4) and row length in bytes; planes are one byte a pixel. Large images
// run in row bands, with the same bytes for any thread count.
#pragma once

#include <cstdint>

namespace mur {

// plane(x, y) = channel `channel` of image(x, y). False for a channel the
// pixels do not have or an empty image.
bool splitChannel(const uint8_t *image, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes,
                  int32_t channel, uint8_t *plane, int32_t planeRow);
// Channel `channel` of image(x, y) = plane(x, y); the other channels stay.
bool combineChannel(uint8_t *image, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes,
                    int32_t channel, const uint8_t *plane, int32_t planeRow);
// Bytes 0 and 2 of every pixel exchanged (RGBA <-> BGRA, RGB <-> BGR), in
// place. False for fewer than three bytes a pixel or an empty image.
bool swapRedBlue(uint8_t *image, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes);

}  // namespace mur
