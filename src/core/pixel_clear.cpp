// Filling layers and host buffers with one colour.
#include <cstring>
#include <algorithm>

#include "core/alloc.h"
#include "core/engine_state.h"
#include "core/parallel.h"
#include "core/pixel_formats.h"
#include "core/pixel_transfer.h"

namespace mur {

// Each band is filled as one run of width * 4 values per row, which relies on the layer's rows
// lying without gaps. The alpha lock is not consulted.
void clearLayer(LayerSlot &dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!dst.hasPixels()) return;
  const uint16_t c[4] = {widen8(r), widen8(g), widen8(b), widen8(a)};
  const size_t w = size_t(dst.width);
  parallel::forRows(dst.height, dst.width, [&](int64_t first, int64_t last) {
    uint16_t *p = dst.px() + size_t(first) * w * 4;
    for (size_t i = 0, n = size_t(last - first) * w; i < n; ++i, p += 4) p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
  });
}

// The mask is indexed by the document's width and the layer by its own stride, so only the area
// they share is touched. Without an enabled mask plane the whole layer is cleared.
void clearLayerMasked(LayerSlot &dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto &e = engine();
  if (!dst.hasPixels()) return;
  if (!e.mask.enabled || !e.mask.plane) return clearLayer(dst, r, g, b, a);
  const int32_t w = std::min(dst.width, e.doc.width), h = std::min(dst.height, e.doc.height);
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint16_t *m = e.mask.plane.data() + size_t(y) * e.doc.width;
      uint16_t *d = dst.px() + size_t(y) * dst.stride;
      for (int32_t x = 0; x < w; ++x, d += 4) {
        const uint32_t v = m[x];
        // Full coverage is stored directly because weightedMix falls just short at 65535: 255 over
        // 0 would give 65279, which reads back as 254 instead of 255.
        if (v == 65535) {
          d[0] = widen8(r), d[1] = widen8(g), d[2] = widen8(b), d[3] = widen8(a);
        } else if (v > 0) {
          // A partly selected pixel becomes opaque whatever alpha was asked for.
          d[0] = weightedMix(r, d[0], v), d[1] = weightedMix(g, d[1], v), d[2] = weightedMix(b, d[2], v);
          d[3] = 65535;
        }
      }
    }
  });
}

// With the mask enabled, the colour is laid out as a document-sized RGBA32 image and sent through
// loadRGBA32, so that its coverage, alpha lock and transparent-source rules apply. Unlike
// clearLayerMasked, a partly covered pixel is not forced opaque.
void clearLayerMaskedAlpha(LayerSlot &dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto &e = engine();
  if (!dst.hasPixels()) return;
  if (!e.mask.enabled) return clearLayer(dst, r, g, b, a);
  Buffer<uint8_t> colour;
  // A failed allocation leaves the layer as it was.
  if (!colour.tryAllocate(e.doc.pixelCount() * 4)) return;
  clearHostRGBA32(colour.data(), e.doc.width * 4, e.doc.width, e.doc.height, r, g, b, a);
  loadRGBA32(dst, colour.data(), e.doc.width * 4, 0, 0, dst.width, dst.height, true);
}

void clearHostRGBA64(uint8_t *dst, int32_t stride, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
  const auto &doc = engine().doc;
  if (!dst) return;
  // Written bytewise: a host's byte stride may leave its 16-bit rows unaligned.
  const uint16_t pixel[4] = {r, g, b, a};
  // For a document 100 pixels wide a row takes 800 bytes: strides of 800 or -800 may be split into
  // bands, while 400 makes rows overlap and keeps them in order on one thread.
  parallel::forHostRows(doc.height, doc.width, int64_t(doc.width) * 8, stride, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *p = hostRow(dst, stride, y);
      for (int32_t x = 0; x < doc.width; ++x, p += 8) std::memcpy(p, pixel, 8);
    }
  });
}

void clearHostRGBA32(uint8_t *dst, int32_t stride, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t a) {
  if (!dst) return;
  parallel::forHostRows(height, width, int64_t(width) * 4, stride, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *p = hostRow(dst, stride, y);
      for (int32_t x = 0; x < width; ++x, p += 4) p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  });
}

}  // namespace mur
