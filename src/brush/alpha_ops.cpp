#include "brush/alpha_ops.h"

#include <algorithm>

#include "core/engine_state.h"

namespace mur {
namespace {

// Calls f(pixel) for every RGBA64 pixel of the slot, row by row at its stride.
template <class F>
void forEachSlotPixel(LayerSlot &s, F f) {
  for (int32_t y = 0; y < s.height; ++y) {
    uint16_t *p = s.px() + size_t(y) * size_t(s.stride);
    for (int32_t x = 0; x < s.width; ++x, p += 4) f(p);
  }
}

// Calls f(pixel) for every pixel of a packed RGBA32 buffer of width x height.
template <class F>
void forEachRGBA32Pixel(uint8_t *rgba32, int32_t width, int32_t height, F f) {
  if (!rgba32 || width <= 0 || height <= 0) return;
  uint8_t *end = rgba32 + size_t(width) * size_t(height) * 4;
  for (uint8_t *p = rgba32; p != end; p += 4) f(p);
}

}  // namespace

void invertAlpha(int32_t slot) noexcept {
  if (LayerSlot *s = slotWithPixels(slot)) forEachSlotPixel(*s, [](uint16_t *p) { p[3] = uint16_t(65535 - p[3]); });
}

void invertAlphaRGBA32(uint8_t *rgba32) noexcept {
  const auto &d = engine().doc;
  forEachRGBA32Pixel(rgba32, d.width, d.height, [](uint8_t *p) { p[3] = uint8_t(255 - p[3]); });
}

void setLayerAlpha(int32_t slot, int32_t alpha) noexcept {
  const uint16_t a = uint16_t(alpha);
  if (LayerSlot *s = slotWithPixels(slot)) forEachSlotPixel(*s, [a](uint16_t *p) { p[3] = a; });
}

void normalizeLayerAlpha(int32_t slot) noexcept {
  LayerSlot *s = slotWithPixels(slot);
  if (!s) return;
  // An opacity from a percentage above 100 can exceed 256: the product is limited to full alpha.
  const uint32_t opacity = s->opacity;
  forEachSlotPixel(*s, [opacity](uint16_t *p) { p[3] = uint16_t(std::min<uint32_t>((p[3] * opacity) >> 8, 65535)); });
  s->opacity = 256;
}

void setColorAlpha(int32_t red, int32_t green, int32_t blue) noexcept {
  LayerSlot *s = currentLayer();
  if (!s || !isDocumentSized(*s)) return;
  // Full-range 8-bit to 16-bit: 255 gives 65535.
  const uint16_t r = uint16_t(uint32_t(red) * 257), g = uint16_t(uint32_t(green) * 257),
                 b = uint16_t(uint32_t(blue) * 257);
  forEachSlotPixel(*s, [r, g, b](uint16_t *p) {
    if (p[3] < 256) p[0] = r, p[1] = g, p[2] = b, p[3] = 0;
  });
}

void setColorAlphaRGBABuf(uint8_t *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                          int32_t blue) noexcept {
  const uint8_t r = uint8_t(red), g = uint8_t(green), b = uint8_t(blue);
  forEachRGBA32Pixel(rgba32, width, height, [r, g, b](uint8_t *p) {
    if (p[3] == 0) p[0] = r, p[1] = g, p[2] = b;
  });
}

void setColorRGBABuf(uint8_t *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                     int32_t blue) noexcept {
  const uint8_t r = uint8_t(red), g = uint8_t(green), b = uint8_t(blue);
  forEachRGBA32Pixel(rgba32, width, height, [r, g, b](uint8_t *p) { p[0] = r, p[1] = g, p[2] = b; });
}

void setAlphaFromRGBAImageColor(uint8_t *rgba32, int32_t red, int32_t green, int32_t blue) noexcept {
  const auto &d = engine().doc;
  // Compared as full values: a colour outside the byte range matches no pixel.
  forEachRGBA32Pixel(rgba32, d.width, d.height, [red, green, blue](uint8_t *p) {
    if (p[0] == red && p[1] == green && p[2] == blue) p[3] = 0;
  });
}

}  // namespace mur
