/*
 * Keeps an effect's input intact while its output is written, by comparing the byte spans of the
 * two views and copying the source when they overlap.
 */
#include "outside/effects/source_guard.h"

#include <cstring>

namespace mur::fx {

size_t viewSpan(const ImageView &v) {
  // The last row counts without its padding. The height must be at least 1, or the unsigned
  // subtraction wraps.
  return (size_t(v.height) - 1) * v.rowBytes + size_t(v.width) * size_t(v.channels);
}

bool StableSource::prepare(const ImageView &src, const ImageView &dst) noexcept {
  view_ = src;
  const uint8_t *s0 = src.data, *s1 = src.data + viewSpan(src);
  const uint8_t *d0 = dst.data, *d1 = dst.data + viewSpan(dst);
  // The ends are exclusive, so spans that merely touch need no copy.
  if (s1 <= d0 || d1 <= s0) return true;
  const size_t rowBytes = size_t(src.width) * size_t(src.channels);
  if (!copy_.tryAllocate(rowBytes * size_t(src.height))) return false;
  for (int32_t y = 0; y < src.height; ++y) std::memcpy(copy_.data() + rowBytes * size_t(y), src.row(y), rowBytes);
  // The copy is packed without padding, so its rowBytes can differ from src's.
  view_ = {copy_.data(), src.width, src.height, src.channels, rowBytes};
  return true;
}

bool pairFits(const ImageView &src, const ImageView &dst, int32_t channels) {
  if (!src.valid() || !dst.valid() || !src.sameSize(dst) || src.channels != dst.channels) return false;
  return channels == 0 || src.channels == channels;
}

void maskedRow(const uint8_t *src, const uint8_t *result, uint8_t *dst, int32_t width, int32_t channels,
               uint32_t mask) {
  const uint32_t all = (1u << channels) - 1;
  const size_t n = size_t(width) * size_t(channels);
  if ((mask & all) == all) {
    // memmove allows dst and result to overlap.
    std::memmove(dst, result, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) dst[i] = (mask >> (i % size_t(channels))) & 1 ? result[i] : src[i];
}

}  // namespace mur::fx
