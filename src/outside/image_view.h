// A view of an 8-bit interleaved image that the imaging operations take:
// pixels, size, bytes a pixel (1, 3 or 4) and the row length in bytes. The
// view owns nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

struct ImageView {
  uint8_t *data = nullptr;
  int32_t width = 0, height = 0;
  int32_t channels = 4;
  size_t rowBytes = 0;

  // Non-empty, 1-4 channels, rows long enough for their pixels.
  bool valid() const {
    return data && width > 0 && height > 0 && channels >= 1 && channels <= 4 &&
           rowBytes >= size_t(width) * size_t(channels);
  }
  bool contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool sameSize(const ImageView &o) const { return width == o.width && height == o.height; }
  uint8_t *row(int32_t y) const { return data + size_t(y) * rowBytes; }
  uint8_t *at(int32_t x, int32_t y) const { return row(y) + size_t(x) * size_t(channels); }
};

// A packed image of the given size (rows width x channels bytes).
inline ImageView packedView(uint8_t *data, int32_t width, int32_t height, int32_t channels) {
  return {data, width, height, channels, size_t(width < 0 ? 0 : width) * size_t(channels < 0 ? 0 : channels)};
}

}  // namespace mur
