/*
 * Shifts an image and evens out its contrast. offsetImage looks up a source pixel for each
 * destination pixel, so its bands share nothing they write. contrastMask makes an inverted grey
 * plane, blurs it into a second plane and blends that over the colour channels; the image is
 * changed only in this last pass, after the steps that can fail.
 */
#include "outside/effects/composite_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/blur.h"
#include "outside/effects/effect_support.h"

namespace mur::effects {
namespace {

// The % operator keeps the sign of v, hence the second round: for n = 10, -3 stays -3, becomes 7
// and remains 7.
int64_t wrapped(int64_t v, int64_t n) { return ((v % n) + n) % n; }

uint32_t mul(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// This is c^2 + 2m c(1 - c), so black and white stay put whatever the mask. For c = 100 and m =
// 200 it gives 39 + 2 x 48 = 135.
uint8_t softLight(uint32_t c, uint32_t m) { return clampByte(int64_t(mul(c, c)) + 2 * int64_t(mul(m, mul(c, 255 - c)))); }
// The dark half multiplies and the light half multiplies the inverses: c = 100, m = 200 gives 2 x
// 78 = 156, and c = 200, m = 50 gives 255 - 2 x 44 = 167.
uint8_t overlay(uint32_t c, uint32_t m) {
  return c < 128 ? clampByte(2 * int64_t(mul(c, m))) : clampByte(255 - 2 * int64_t(mul(255 - c, 255 - m)));
}

}  // namespace

bool offsetImage(const ImageView &src, const ImageView &dst, int32_t dx, int32_t dy, int32_t edgeMode,
                 uint32_t fillColour) {
  if (!sameShape(src, dst) || src.channels != 4 || src.data == dst.data || edgeMode < 0 || edgeMode > 2) return false;
  const uint8_t fill[4] = {uint8_t(fillColour), uint8_t(fillColour >> 8), uint8_t(fillColour >> 16), 0};
  const int64_t w = src.width, h = src.height;
  parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int64_t x = 0; x < w; ++x) {
        // The subtraction is done in 64 bits because x - dx could overflow int32_t for extreme
        // offsets.
        int64_t sx = x - int64_t(dx), sy = y - int64_t(dy);
        const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
        uint8_t *out = dst.at(int32_t(x), int32_t(y));
        if (!inside && edgeMode == 2) {
          std::memcpy(out, fill, 4);
          continue;
        }
        if (!inside) {
          // Both coordinates go through the rule even if only one is outside, since wrapping and
          // clamping leave a coordinate in range as it is.
          sx = edgeMode == 0 ? wrapped(sx, w) : std::clamp<int64_t>(sx, 0, w - 1);
          sy = edgeMode == 0 ? wrapped(sy, h) : std::clamp<int64_t>(sy, 0, h - 1);
        }
        std::memcpy(out, src.at(int32_t(sx), int32_t(sy)), 4);
      }
  });
  return true;
}

bool contrastMask(const ImageView &image, int32_t mode, double radius, int32_t options) {
  if (!image.valid() || image.channels < 3 || options != 0 || !std::isfinite(radius)) return false;
  const int32_t w = image.width, h = image.height;
  const size_t n = size_t(w) * size_t(h);
  Buffer<uint8_t> grey, blurred;
  if (!grey.tryAllocate(n) || !blurred.tryAllocate(n)) return false;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < w; ++x) grey[size_t(y) * size_t(w) + size_t(x)] = uint8_t(255 - luma(image.at(x, int32_t(y))));
  });
  const float r = float(std::clamp(radius, 0.1, 1000.0));
  if (!gaussianBlurImage(std::span<const uint8_t>(grey.data(), n), w, h, 1, size_t(w),
                         std::span<uint8_t>(blurred.data(), n), size_t(w), r, 1))
    return false;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t *p = image.at(x, int32_t(y));
        const uint32_t m = blurred[size_t(y) * size_t(w) + size_t(x)];
        // The mask is inverted, so dark surroundings give a high m that lifts the pixel and bright
        // surroundings a low m that lowers it.
        for (int c = 0; c < 3; ++c) p[c] = mode ? overlay(p[c], m) : softLight(p[c], m);
      }
  });
  return true;
}

}  // namespace mur::effects
