#include "imaging/pre_post_filters.h"

#include "core/engine_state.h"
#include "core/numeric.h"
#include "core/parallel.h"
#include "imaging/colour_models.h"
#include "imaging/host_buffer.h"

namespace mur {
namespace {

// Colour times f. The 8-bit form adds 1 to each colour first and the 16-bit
// form does not; both stay as they are, since stored pictures depend on them.
template <class T>
inline void premultiply(T *p, double f, uint32_t bump) {
  for (int c = 0; c < 3; ++c) p[c] = T(int64_t(f * double(uint32_t(p[c]) + bump)));
}

// Colour times g (the inverse of the alpha weight), capped at maxValue.
template <class T>
inline void divideOut(T *p, double g, int64_t maxValue) {
  for (int c = 0; c < 3; ++c) {
    const int64_t v = int64_t(g * double(p[c]));
    p[c] = T(v > maxValue ? maxValue : v);
  }
}

// Every pixel of a packed buffer, rows in parallel bands.
template <class T, class PixelFn>
void forEachPixel(T *px, int32_t width, int32_t height, PixelFn &&fn) {
  const size_t w = size_t(width);
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    T *p = px + size_t(first) * w * 4;
    T *const end = px + size_t(last) * w * 4;
    for (; p != end; p += 4) fn(p);
  });
}

void unpremultiply8(uint8_t *rgba32, int32_t width, int32_t height, bool skipOpaque) {
  forEachPixel(rgba32, width, height, [skipOpaque](uint8_t *p) {
    const uint32_t a = p[3];
    if (a == 0 || (skipOpaque && a == 255)) return;
    divideOut(p, 1.0 / (double(a) * kInv255), 255);
  });
}

}  // namespace

void preFilterRGBA32(uint8_t *rgba32, int32_t width, int32_t height) {
  if (!rgba32 || !packedBufferFits(width, height, 4)) return;
  forEachPixel(rgba32, width, height, [](uint8_t *p) {
    const uint32_t a = p[3];
    if (a != 0 && a != 255) premultiply(p, double(a) * kInv255, 1);
  });
}

void postFilterRGBA32(uint8_t *rgba32, int32_t width, int32_t height) {
  if (!rgba32 || !packedBufferFits(width, height, 4)) return;
  unpremultiply8(rgba32, width, height, true);
}

void unpremultiplyDocumentRGBA32(int32_t flag, uint8_t *rgba32) {
  const auto &d = engine().doc;
  if (flag == 0 || !rgba32 || !packedBufferFits(d.width, d.height, 4)) return;
  // Alpha 255 divides by exactly 1.0 and so stays as it is.
  unpremultiply8(rgba32, d.width, d.height, false);
}

void preFilterRGBA64(uint16_t *rgba64, int32_t width, int32_t height) {
  if (!rgba64 || !packedBufferFits(width, height, 8)) return;
  forEachPixel(rgba64, width, height, [](uint16_t *p) {
    if (p[3] != 0) premultiply(p, double(p[3]) * kInv65535, 0);
  });
}

void postFilterRGBA64(uint16_t *rgba64, int32_t width, int32_t height) {
  if (!rgba64 || !packedBufferFits(width, height, 8)) return;
  forEachPixel(rgba64, width, height, [](uint16_t *p) {
    if (p[3] != 0) divideOut(p, 1.0 / (double(p[3]) * kInv65535), 65535);
  });
}

}  // namespace mur
