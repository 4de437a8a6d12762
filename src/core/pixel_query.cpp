// Single pixels of document-sized RGBA64 images.
#include "core/engine_state.h"
#include "core/pixel_formats.h"
#include "core/pixel_transfer.h"

namespace mur {

const uint16_t *documentPixel(const uint16_t *image, int32_t x, int32_t y) {
  const auto &doc = engine().doc;
  if (!image || !doc.contains(x, y)) return nullptr;
  return image + size_t(y) * doc.stride + size_t(x) * 4;
}

int32_t rgbaAt(const uint16_t *image, int32_t x, int32_t y) {
  const auto &doc = engine().doc;
  // An empty document must leave here, as clamping to width - 1 would give -1.
  if (!image || doc.width <= 0 || doc.height <= 0) return 0;
  // Clamping first means documentPixel cannot return null to packRGBA.
  x = x < 0 ? 0 : x >= doc.width ? doc.width - 1 : x;
  y = y < 0 ? 0 : y >= doc.height ? doc.height - 1 : y;
  return packRGBA(documentPixel(image, x, y));
}

// Outside the document the result is white with a zero alpha byte, distinct from an opaque white
// pixel, 0xFFFFFFFF.
int32_t colorAt(const uint16_t *image, int32_t x, int32_t y) {
  if (!image) return 0;
  if (!engine().doc.contains(x, y)) return 0xFFFFFF;
  return packARGB(documentPixel(image, x, y));
}

}  // namespace mur
