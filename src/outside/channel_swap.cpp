/*
 * Exchanges bytes 0 and 2 of 4-byte pixels row by row on the calling thread, checking the span
 * first and leaving bytes 1 and 3 and any row padding alone.
 */
#include "outside/channel_swap.h"

#include <utility>

namespace mur {

bool swapRedBlue(std::span<uint8_t> image, int32_t width, int32_t height, size_t rowBytes) noexcept {
  const size_t used = size_t(width) * 4;
  if (!image.data() || width <= 0 || height <= 0 || rowBytes < used ||
      image.size() < (size_t(height) - 1) * rowBytes + used)
    return false;
  for (size_t y = 0; y < size_t(height); ++y) {
    uint8_t *p = image.data() + y * rowBytes;
    for (size_t x = 0; x < used; x += 4) std::swap(p[x], p[x + 2]);
  }
  return true;
}

}  // namespace mur
