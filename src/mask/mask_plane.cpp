#include "mask/mask_plane.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/parallel.h"

namespace mur {
namespace {

// body(first, last) over bands of whole document rows of plane indices.
template <class F>
void forEachPlaneBand(F &&body) {
  const auto &d = engine().doc;
  const size_t w = size_t(d.width);
  parallel::forRows(d.height, d.width, [&](int64_t first, int64_t last) { body(size_t(first) * w, size_t(last) * w); });
}

// Visits every plane value with its pixel of the document-sized current layer.
template <class F>
void forEachMaskAndLayerPixel(F &&visit) {
  uint16_t *plane = maskPlane();
  uint16_t *px = documentSizedCurrentPixels();
  if (!plane || !px) return;
  forEachPlaneBand([&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) visit(plane[i], px + i * 4);
  });
}

}  // namespace

uint16_t *maskPlane() {
  auto &e = engine();
  // A plane shorter than the document would mean a re-size that failed
  // half-way; treat it as no document rather than run off its end.
  if (!e.mask.plane || e.mask.plane.size() < e.doc.pixelCount()) return nullptr;
  return e.mask.plane.data();
}

uint16_t *documentSizedCurrentPixels() {
  LayerSlot *layer = currentLayer();
  return (layer && isDocumentSized(*layer)) ? layer->px() : nullptr;
}

void setMaskOptions(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t full) {
  // Component * 256 as the compositor blends with 16-bit channels; the mask
  // keeps 24 bits, so the product can use all 32 (wrapping, not overflowing).
  auto widen = [](int32_t c) { return int32_t(uint32_t(c & 0xFFFFFF) << 8); };
  auto &m = engine().mask;
  m.colour1[0] = widen(r1), m.colour1[1] = widen(g1), m.colour1[2] = widen(b1);
  m.colour2[0] = widen(r2), m.colour2[1] = widen(g2), m.colour2[2] = widen(b2);
  m.fullStrength = full;
}

void invertMask() {
  uint16_t *plane = maskPlane();
  if (!plane) return;
  forEachPlaneBand([&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) plane[i] = uint16_t(0xFFFF - plane[i]);
  });
}

uint16_t clearMaskValue(int32_t level0, int32_t level1, int32_t level2) {
  // Summed in 64 bits so three large levels cannot overflow; the mean of
  // three int32 values always fits int32 again.
  const int32_t mean = int32_t((int64_t(level0) + level1 + level2) / 3);
  const uint32_t u = uint32_t(mean);
  if (u <= 255) return 0xFFFF;
  return uint16_t(0xFF00u - u);  // a mean above 0xFF00 wraps into the high values
}

void clearMask(int32_t level0, int32_t level1, int32_t level2) {
  uint16_t *plane = maskPlane();
  if (!plane) return;
  const uint16_t v = clearMaskValue(level0, level1, level2);
  forEachPlaneBand([&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) plane[i] = v;
  });
}

int32_t getMaskData16(void *dst) {
  const uint16_t *plane = maskPlane();
  if (!plane || !dst) return 0;
  const size_t bytes = engine().doc.pixelCount() * sizeof(uint16_t);
  std::memcpy(dst, plane, bytes);
  return int32_t(bytes);  // at most 10000 * 10000 * 2
}

int32_t setMaskData16(const void *src) {
  uint16_t *plane = maskPlane();
  if (!plane || !src) return 0;
  const size_t bytes = engine().doc.pixelCount() * sizeof(uint16_t);
  std::memcpy(plane, src, bytes);
  return int32_t(bytes);
}

int32_t getMask64(int32_t x, int32_t y) {
  const auto &e = engine();
  const uint16_t *plane = maskPlane();
  if (!plane || !currentLayer() || !e.mask.enabled || !e.doc.contains(x, y)) return 0;
  return 0xFFFF - plane[size_t(y) * size_t(e.doc.width) + size_t(x)];
}

void saveMask(uint8_t *rgb24, int32_t stride) {
  const uint16_t *plane = maskPlane();
  if (!plane || !rgb24) return;
  const auto &d = engine().doc;
  parallel::forHostRows(d.height, d.width, int64_t(d.width) * 3, stride, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *row = rgb24 + ptrdiff_t(y) * stride;
      const uint16_t *values = plane + size_t(y) * size_t(d.width);
      for (int32_t x = 0; x < d.width; ++x) {
        const uint8_t g = grey8FromMask(values[x]);
        row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = g;
      }
    }
  });
}

void loadMask(const uint8_t *rgb24, int32_t stride, int32_t width, int32_t height) {
  uint16_t *plane = maskPlane();
  if (!plane || !rgb24) return;
  const auto &d = engine().doc;
  // The image must fit the document; a larger one is clipped rather than
  // written past the plane.
  const int32_t w = width < d.width ? width : d.width;
  const int32_t h = height < d.height ? height : d.height;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *row = rgb24 + ptrdiff_t(y) * stride;
      uint16_t *values = plane + size_t(y) * size_t(d.width);
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t *p = row + 3 * x;
        values[x] = maskFromGrey8((uint32_t(p[0]) + p[1] + p[2]) / 3);
      }
    }
  });
}

void createImageFromMask() {
  forEachMaskAndLayerPixel([](uint16_t v, uint16_t *px) {
    // The masking amount as grey, capped at the 16-bit image of 8-bit white.
    const uint16_t amount = uint16_t(0xFFFF - v);
    const uint16_t grey = amount < 0xFF00 ? amount : uint16_t(0xFF00);
    px[0] = px[1] = px[2] = grey;
    px[3] = 0xFFFF;
  });
}

void createAlphaFromMask() {
  forEachMaskAndLayerPixel([](uint16_t v, uint16_t *px) { px[3] = v; });
}

void createMaskFromAlpha() {
  forEachMaskAndLayerPixel([](uint16_t &v, const uint16_t *px) { v = px[3]; });
}

void createMaskFromImage() {
  forEachMaskAndLayerPixel([](uint16_t &v, const uint16_t *px) {
    v = maskFromGrey16((uint32_t(px[0]) + px[1] + px[2]) / 3);
  });
}

void createMaskFromImageLuma() {
  forEachMaskAndLayerPixel([](uint16_t &v, const uint16_t *px) {
    v = maskFromGrey16((3u * px[0] + 4u * px[1] + px[2]) >> 3);
  });
}

}  // namespace mur
