// Layers and RGBA64 host buffers to 8-bit and 16-bit host buffers.
#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/parallel.h"
#include "core/pixel_formats.h"
#include "core/pixel_transfer.h"

namespace mur {
namespace {

// A host's byte stride may leave its 16-bit rows unaligned: values are
// read bytewise.
inline uint16_t at(const uint8_t *p, int k) {
  uint16_t v;
  std::memcpy(&v, p + 2 * k, 2);
  return v;
}

// The format is a template argument, so each one gets its own loop with no test per pixel. RGBA64
// is copied through without losing its low bytes.
template <HostFormat F>
inline void convertRow(const uint8_t *p, uint8_t *d, int64_t n) {
  for (int64_t i = 0; i < n; ++i, p += 8) {
    const uint16_t s[4] = {at(p, 0), at(p, 1), at(p, 2), at(p, 3)};
    if constexpr (F == HostFormat::RGB24) {
      d[0] = narrow16(s[0]), d[1] = narrow16(s[1]), d[2] = narrow16(s[2]);
      d += 3;
    } else if constexpr (F == HostFormat::AlphaGrey24) {
      // Shows alpha as grey: an alpha of 32768 gives 128 in all three bytes.
      d[0] = d[1] = d[2] = narrow16(s[3]);
      d += 3;
    } else if constexpr (F == HostFormat::RGBA32) {
      d[0] = narrow16(s[0]), d[1] = narrow16(s[1]), d[2] = narrow16(s[2]), d[3] = narrow16(s[3]);
      d += 4;
    } else {
      std::memcpy(d, s, 8);
      d += 8;
    }
  }
}

// Must agree with the step of d in convertRow, because the overlap test in forHostRows is built on
// it.
template <HostFormat F>
constexpr int64_t kHostBytes = F == HostFormat::RGBA64 ? 8 : F == HostFormat::RGBA32 ? 4 : 3;

// Only the destination stride decides whether rows may run in parallel, since source rows are
// merely read.
template <HostFormat F>
void convertRows(const uint8_t *src, int32_t srcStride, uint8_t *dst, int32_t dstStride, int32_t w, int32_t h) {
  parallel::forHostRows(h, w, w * kHostBytes<F>, dstStride, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      convertRow<F>(hostRow(src, srcStride, y), hostRow(dst, dstStride, y), w);
  });
}

}  // namespace

void convertRGBA64Rows(const uint8_t *src, int32_t srcStride, uint8_t *dst, int32_t dstStride, int32_t width,
                       int32_t height, HostFormat format) {
  if (!src || !dst || width <= 0 || height <= 0) return;
  switch (format) {
    case HostFormat::RGB24: return convertRows<HostFormat::RGB24>(src, srcStride, dst, dstStride, width, height);
    case HostFormat::RGBA32: return convertRows<HostFormat::RGBA32>(src, srcStride, dst, dstStride, width, height);
    case HostFormat::RGBA64: return convertRows<HostFormat::RGBA64>(src, srcStride, dst, dstStride, width, height);
    case HostFormat::AlphaGrey24:
      return convertRows<HostFormat::AlphaGrey24>(src, srcStride, dst, dstStride, width, height);
  }
}

// Moves the pointer to the rectangle's first pixel and converts from there. With x = 2, y = 3 and
// 10 pixels per row that is (30 + 2) * 8 = 256 bytes in. Nothing is clipped, so the rectangle must
// lie inside the buffer.
void convertRGBA64RectToPacked(const uint8_t *src, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t stridePixels, uint8_t *dst, HostFormat format) {
  // Byte strides must fit the row arithmetic; larger ones are no real image.
  if (!src || width <= 0 || width > INT32_MAX / 8 || stridePixels > INT32_MAX / 8 || stridePixels < INT32_MIN / 8)
    return;
  const int32_t bytesPerPixel = format == HostFormat::RGBA32 ? 4 : 3;
  const uint8_t *first = src + (int64_t(y) * stridePixels + x) * 8;
  convertRGBA64Rows(first, stridePixels * 8, dst, width * bytesPerPixel, width, height, format);
}

// A layer that is not document-sized writes nothing, because the document's stride and size are
// used to walk it. That stride counts 16-bit values, hence * 2 for bytes.
void getLayer(const LayerSlot &src, HostFormat format, uint8_t *dst, int32_t stride) {
  const auto &doc = engine().doc;
  if (!dst || !isDocumentSized(src)) return;
  convertRGBA64Rows(reinterpret_cast<const uint8_t *>(src.px()), doc.stride * 2, dst, stride, doc.width, doc.height,
                    format);
}

// Copies 16-bit values unchanged after clipping to the slot. With x = -2 and width = 5 the slot
// columns are 0 to 2, and each row is written from byte 16 on, leaving the first two buffer pixels
// as they were.
void getRGBA64Rect(const LayerSlot &src, uint8_t *dst, int32_t stride, int32_t x, int32_t y, int32_t width,
                   int32_t height) {
  if (!dst || !src.hasPixels()) return;
  // Buffer pixel (i, j) is slot pixel (x + i, y + j); what lies outside the slot is not written.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  // The sums are made in 64 bits so that a large x plus width cannot wrap.
  const int64_t x1 = std::min<int64_t>(int64_t(x) + width, src.width);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + height, src.height);
  if (x0 >= x1 || y0 >= y1) return;
  parallel::forHostRows(y1 - y0, x1 - x0, (x1 - x0) * 8, stride, [&](int64_t first, int64_t last) {
    for (int64_t Y = y0 + first; Y < y0 + last; ++Y)
      std::memcpy(hostRow(dst, stride, Y - y) + (x0 - x) * 8, src.px() + size_t(Y) * src.stride + size_t(x0) * 4,
                  size_t(x1 - x0) * 8);
  });
}

}  // namespace mur
