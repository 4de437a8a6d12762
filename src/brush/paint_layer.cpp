#include "brush/paint_layer.h"

#include <algorithm>
#include <cstring>

#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/layers.h"
#include "outside/blur.h"

namespace mur {
namespace {

// The stroke-alpha blur: strength and channel mask as the imaging call takes them.
constexpr int32_t kStrokeBlurAmount = 100;
constexpr uint32_t kStrokeBlurChannels = 1;
// A pixel whose alpha high byte is at least this keeps a solid core.
constexpr uint8_t kSolidAlphaByte = 240;

void allocatePaintPixels(LayerSlot &paint) noexcept {
  const auto &d = engine().doc;
  paint.width = d.width;
  paint.height = d.height;
  paint.stride = 4 * d.width;
  paint.rect = Rect{0, 0, d.width, d.height};
  if (paint.pixels.tryAllocate(d.pixelCount() * 4)) clearPaintLayer();
}

}  // namespace

void createPaintLayer(int32_t opacityPercent, const char *modeName) noexcept {
  LayerSlot &paint = engine().layers.paint;
  // Pixels left at an old document size would be overrun by dabs and merges.
  if (!isDocumentSized(paint)) allocatePaintPixels(paint);
  if (modeName) {
    const size_t length = strnlen(modeName, kModeNameSize);
    if (length < size_t(kModeNameSize)) std::memcpy(paint.modeName, modeName, length + 1);
  }
  paint.visible = 1;
  paint.alphaLocked = 0;
  paint.opacity = opacityFromPercent(opacityPercent);
  paint.mode = resolveBlendMode(modeName);
}

void clearPaintLayer() noexcept {
  auto &e = engine();
  LayerSlot &paint = e.layers.paint;
  if (!paint.hasPixels()) return;
  paint.pixels.zero();
  paint.rect = Rect{e.doc.width, e.doc.height, 0, 0};
}

void clearPaintLayerOld() noexcept {
  auto &e = engine();
  LayerSlot &paint = e.layers.paint;
  if (!paint.hasPixels()) return;
  paint.pixels.fill(0xFFFF);
  // The rectangle is only as good as the dabs that widened it: keep it on the layer.
  const Rect &r = paint.rect;
  const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
  const int32_t right = std::min(r.right, paint.width), bottom = std::min(r.bottom, paint.height);
  if (left < right)
    for (int32_t y = top; y < bottom; ++y)
      std::memset(paint.px() + size_t(y) * paint.stride + size_t(left) * 4, 0, size_t(right - left) * 8);
  paint.rect = Rect{e.doc.width, e.doc.height, 0, 0};
}

void deletePaintLayer() noexcept { engine().layers.paint.pixels.release(); }

void blurPaintLayerAlpha() {
  LayerSlot &paint = engine().layers.paint;
  if (!paint.hasPixels() || paint.width <= 0 || paint.height <= 0) return;
  const size_t w = size_t(paint.width), h = size_t(paint.height);
  Buffer<uint8_t> coverage, blurred;
  if (!coverage.tryAllocate(w * h) || !blurred.tryAllocate(w * h)) return;
  for (size_t y = 0; y < h; ++y) {
    const uint16_t *p = paint.px() + y * size_t(paint.stride);
    uint8_t *a = coverage.data() + y * w;
    for (size_t x = 0; x < w; ++x) a[x] = uint8_t(p[4 * x + 3] >> 8);
  }
  if (!blurImage({coverage.data(), w * h}, paint.width, paint.height, 1, w, {blurred.data(), w * h}, w,
                 kStrokeBlurAmount, kStrokeBlurChannels))
    return;
  for (size_t y = 0; y < h; ++y) {
    uint16_t *p = paint.px() + y * size_t(paint.stride);
    const uint8_t *a = coverage.data() + y * w, *b = blurred.data() + y * w;
    for (size_t x = 0; x < w; ++x) p[4 * x + 3] = a[x] >= kSolidAlphaByte ? 65535 : uint16_t(b[x] * 256u);
  }
}

}  // namespace mur
