/*
 * Pixels are computed row by row, with the rows shared out through parallel::forRows. Sharpening
 * and blurring read neighbouring pixels, so they need a destination apart from the source;
 * saturation depends on one pixel at a time and works in place. Each operation validates its spans
 * before touching a pixel and clamps its own parameters where they need limits. The entry points
 * are noexcept, so an exception from the row loops is turned into false.
 */
#include "outside/tone_ops.h"

#include <algorithm>
#include <cstring>

#include "core/numeric.h"
#include "core/parallel.h"
#include "outside/blur.h"
#include "outside/imaging_ops.h"

namespace mur {
namespace {

// The last row needs only its used bytes, not a full stride: 4 rows of 30 used bytes, 32 apart,
// need 3 x 32 + 30 = 126. The height must be at least 1 or the subtraction wraps, which validImage
// tests first.
bool fits(std::span<const uint8_t> bytes, int32_t height, size_t rowBytes, size_t usedRowBytes) {
  return rowBytes >= usedRowBytes && bytes.size() >= (size_t(height) - 1) * rowBytes + usedRowBytes;
}

bool validImage(std::span<const uint8_t> image, int32_t width, int32_t height, int32_t bytesPerPixel,
                size_t rowBytes) {
  return image.data() && width > 0 && height > 0 && (bytesPerPixel == 3 || bytesPerPixel == 4) &&
         fits(image, height, rowBytes, size_t(width) * size_t(bytesPerPixel));
}

// Half-open ranges, so buffers that merely touch do not overlap. Row padding counts as part of a
// span.
bool overlap(std::span<const uint8_t> a, std::span<uint8_t> b) {
  return a.data() < b.data() + b.size() && b.data() < a.data() + a.size();
}

// A mask of 5 selects channels 0 and 2.
bool selected(uint32_t channelMask, int32_t channel) { return (channelMask >> channel) & 1u; }

}  // namespace

bool sharpenImage(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
                  size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t level,
                  uint32_t channelMask) noexcept {
  if (!validImage(src, width, height, bytesPerPixel, srcRowBytes) ||
      !validImage(dst, width, height, bytesPerPixel, dstRowBytes) || overlap(src, dst))
    return false;
  const int64_t k = std::clamp(level, 0, 10000);
  const int64_t bpp = bytesPerPixel, lastX = width - 1, lastY = height - 1;
  try {
    parallel::forRows(height, width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        // The rows above, at and below y; at the top and bottom edges the edge row stands in for
        // the missing one.
        const uint8_t *rows[3] = {src.data() + size_t(std::max<int64_t>(y - 1, 0)) * srcRowBytes,
                                  src.data() + size_t(y) * srcRowBytes,
                                  src.data() + size_t(std::min(y + 1, lastY)) * srcRowBytes};
        uint8_t *out = dst.data() + size_t(y) * dstRowBytes;
        for (int64_t x = 0; x < width; ++x) {
          const int64_t cols[3] = {std::max<int64_t>(x - 1, 0) * bpp, x * bpp, std::min(x + 1, lastX) * bpp};
          for (int32_t c = 0; c < bytesPerPixel; ++c) {
            const int64_t v = rows[1][cols[1] + c];
            // An unselected channel is still written, since dst holds nothing of the source
            // beforehand.
            if (!selected(channelMask, c) || k == 0) {
              out[x * bpp + c] = uint8_t(v);
              continue;
            }
            int64_t sum = 0;
            for (const uint8_t *r : rows) sum += r[cols[0] + c] + r[cols[1] + c] + r[cols[2] + c];
            // Multiplying before dividing keeps small differences alive. With v = 100 and eight
            // neighbours of 90, sum is 820 and 9v - sum is 80; level 10 adds 800 / 90 = 8, giving
            // 108.
            out[x * bpp + c] = uint8_t(std::clamp<int64_t>(v + k * (9 * v - sum) / 90, 0, 255));
          }
        }
      }
    });
  } catch (...) {
    return false;
  }
  return true;
}

bool modifySaturation(std::span<uint8_t> image, int32_t width, int32_t height, int32_t bytesPerPixel,
                      size_t rowBytes, double factor) noexcept {
  if (!validImage(image, width, height, bytesPerPixel, rowBytes)) return false;
  // Only NaN differs from itself.
  if (!(factor == factor)) factor = 0.0;
  const size_t bpp = size_t(bytesPerPixel);
  try {
    parallel::forRows(height, width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        uint8_t *p = image.data() + size_t(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, p += bpp) {
          // The grey is taken once, before the loop below overwrites the channels it is made from.
          const double g = greyOf(p[0], p[1], p[2]);
          // With g = 100 and factor 2, a channel of 160 becomes 220, while 40 becomes -20 and is
          // clamped to 0.
          for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(std::clamp<int64_t>(truncToInt(g + factor * (double(p[c]) - g)), 0, 255));
        }
      }
    });
  } catch (...) {
    return false;
  }
  return true;
}

bool blurMore(std::span<const uint8_t> src, int32_t width, int32_t height, int32_t bytesPerPixel,
              size_t srcRowBytes, std::span<uint8_t> dst, size_t dstRowBytes, int32_t size, float strength,
              uint32_t channelMask) noexcept {
  if (!validImage(src, width, height, bytesPerPixel, srcRowBytes) ||
      !validImage(dst, width, height, bytesPerPixel, dstRowBytes) || overlap(src, dst))
    return false;
  // Clamping comes before the addition, so the largest int32_t cannot overflow.
  const int32_t amount = (std::clamp(size, 0, 99) + 1) * 100;
  // Bits beyond the pixel's channels are dropped; three channels leave at most mask 7.
  const uint32_t mask = channelMask & ((1u << bytesPerPixel) - 1);
  // The blur goes straight into dst, which the loop below then reads as the blurred value and
  // overwrites with the mix.
  if (!blurImage(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, amount, mask)) return false;
  const float f = strength > 1.0f ? 1.0f : strength > 0.0f ? strength : 0.0f;  // NaN fails both tests
  // At full strength the blurred image is already the result.
  if (f == 1.0f) return true;
  const size_t bpp = size_t(bytesPerPixel);
  try {
    parallel::forRows(height, width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        const uint8_t *o = src.data() + size_t(y) * srcRowBytes;
        uint8_t *b = dst.data() + size_t(y) * dstRowBytes;
        // Original 100 and blurred 61 at strength 0.5 give -19.5, cut to -19, so 81 is stored.
        for (size_t i = 0; i < size_t(width) * bpp; ++i)
          if (selected(mask, int32_t(i % bpp))) b[i] = uint8_t(o[i] + int32_t(float(int32_t(b[i]) - o[i]) * f));
      }
    });
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace mur
