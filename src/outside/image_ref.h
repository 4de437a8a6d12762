// An 8-bit image handed to the imaging operations: pixels of 1, 3 or 4
// bytes, rows rowBytes apart. The operations check it once at their entry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

struct ImageRef {
  uint8_t *pixels = nullptr;
  int32_t width = 0, height = 0;
  int32_t bytesPerPixel = 4;
  size_t rowBytes = 0;

  bool valid() const {
    return pixels && width > 0 && height > 0 && (bytesPerPixel == 1 || bytesPerPixel == 3 || bytesPerPixel == 4) &&
           rowBytes >= size_t(width) * size_t(bytesPerPixel);
  }
  bool contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t *row(int64_t y) const { return pixels + size_t(y) * rowBytes; }
  uint8_t *at(int64_t x, int64_t y) const { return row(y) + size_t(x) * size_t(bytesPerPixel); }
};

// A packed image of the given size.
inline ImageRef packedImage(uint8_t *pixels, int32_t width, int32_t height, int32_t bytesPerPixel) {
  return {pixels, width, height, bytesPerPixel, size_t(width > 0 ? width : 0) * size_t(bytesPerPixel)};
}

}  // namespace mur
