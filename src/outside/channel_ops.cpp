/*
 * Moves single channels between interleaved images and one-byte planes, and exchanges bytes 0 and
 * 2 of pixels in place. The three public functions check their arguments first and return false
 * before touching a byte; the work then runs in bands of rows. Bands cover separate rows and share
 * only values they read, so the result does not depend on how the rows are divided.
 */
#include "outside/channel_ops.h"

#include <cstddef>
#include <utility>

#include "core/parallel.h"

namespace mur {
namespace {

// The product is taken in 64 bits: 1,000,000,000 pixels of 4 bytes would overflow 32 bits and
// could let a short row length pass.
bool usable(const void *image, int32_t width, int32_t height, int32_t bpp, int32_t rowBytes) {
  return image && width > 0 && height > 0 && bpp >= 1 && bpp <= 4 && int64_t(rowBytes) >= int64_t(width) * bpp;
}

// body(row of the image, row of the plane) for every row, in bands.
template <class Image, class Plane, class F>
void eachRow(Image *image, int32_t height, int32_t width, int32_t rowBytes, Plane *plane, int32_t planeRow, F &&body) {
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) body(image + size_t(y) * size_t(rowBytes), plane + size_t(y) * size_t(planeRow));
  });
}

}  // namespace

bool splitChannel(const uint8_t *image, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes,
                  int32_t channel, uint8_t *plane, int32_t planeRow) {
  if (!usable(image, width, height, bytesPerPixel, rowBytes) || !plane || planeRow < width) return false;
  if (channel < 0 || channel >= bytesPerPixel) return false;
  eachRow(image, height, width, rowBytes, plane, planeRow, [&](const uint8_t *in, uint8_t *out) {
    // With 4 bytes a pixel and channel 2, pixel 5 is read from byte 5 x 4 + 2 = 22.
    for (int32_t x = 0; x < width; ++x) out[x] = in[size_t(x) * size_t(bytesPerPixel) + size_t(channel)];
  });
  return true;
}

bool combineChannel(uint8_t *image, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes,
                    int32_t channel, const uint8_t *plane, int32_t planeRow) {
  if (!usable(image, width, height, bytesPerPixel, rowBytes) || !plane || planeRow < width) return false;
  if (channel < 0 || channel >= bytesPerPixel) return false;
  eachRow(image, height, width, rowBytes, plane, planeRow, [&](uint8_t *out, const uint8_t *in) {
    for (int32_t x = 0; x < width; ++x) out[size_t(x) * size_t(bytesPerPixel) + size_t(channel)] = in[x];
  });
  return true;
}

bool swapRedBlue(uint8_t *image, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes) {
  // Pixels of one or two bytes have no byte 2; swapping there would reach into the next pixel.
  if (!usable(image, width, height, bytesPerPixel, rowBytes) || bytesPerPixel < 3) return false;
  const size_t step = size_t(bytesPerPixel);
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *row = image + size_t(y) * size_t(rowBytes);
      // Stops at the last pixel, so row padding stays as it is, as does a fourth byte.
      for (size_t i = 0; i < size_t(width) * step; i += step) std::swap(row[i], row[i + 2]);
    }
  });
  return true;
}

}  // namespace mur
