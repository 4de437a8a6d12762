// The brush square of the blend buffer, the tint and the whole-buffer
// operations (clear, fill, filter).
#include "brush/blend_buffer.h"

#include <cstring>

#include "brush/blend_square.h"
#include "brush/brush_settings.h"
#include "brush/mix_channels.h"
#include "core/engine_state.h"
#include "core/numeric.h"

namespace mur {

// Fills in only the buffer pointer, the row stride and the side, so a caller that needs document
// offsets goes through blendSquareAt. The buffer must hold four 16-bit values for each pixel of
// the largest brush: a maximum of 100 needs 40000 values, with rows 400 apart.
bool blendBufferSquare(BlendSquare &sq) {
  auto &e = engine();
  const int64_t maxBrush = e.doc.maxBrushSize;
  Buffer<uint16_t> &blend = e.brush.blend;
  if (!blend || maxBrush <= 0 || blend.size() < size_t(maxBrush * maxBrush * 4)) return false;
  sq.buffer = blend.data();
  sq.bufferStride = size_t(4 * maxBrush);
  sq.side = brushSizeInUse();
  return true;
}

// A brush wholly outside the document still returns true, with zero rows and columns; false means
// the buffer can't be used. With side 5 at x = 1, left is -1 and right is 3, so docX is 0, bufX is
// 1 and columns is 4.
bool blendSquareAt(int32_t x, int32_t y, BlendSquare &sq) {
  if (!blendBufferSquare(sq)) return false;
  const DocumentState &doc = engine().doc;
  const int64_t n = sq.side, half = n / 2;
  const int64_t left = int64_t(x) - half, top = int64_t(y) - half;
  const int64_t right = left + n - 1, bottom = top + n - 1;  // inclusive
  sq.clipped = left < 0 || top < 0 || right > int64_t(doc.width) - 1 || bottom > int64_t(doc.height) - 1;
  const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, int64_t(doc.width) - 1);
  const int64_t y1 = std::min<int64_t>(bottom, int64_t(doc.height) - 1);
  sq.docX = x0, sq.docY = y0;
  // Within the square, so below the brush size.
  sq.bufX = int32_t(std::min<int64_t>(x0 - left, n)), sq.bufY = int32_t(std::min<int64_t>(y0 - top, n));
  sq.columns = int32_t(std::max<int64_t>(x1 - x0 + 1, 0));
  sq.rows = int32_t(std::max<int64_t>(y1 - y0 + 1, 0));
  if (sq.columns == 0 || sq.rows == 0) sq.columns = sq.rows = 0;
  sq.docWidth = size_t(std::max(doc.width, 0));
  return true;
}

PickupAlpha::PickupAlpha() {
  const auto &e = engine();
  if (e.mask.enabled && e.mask.plane && e.mask.plane.size() >= e.doc.pixelCount()) mask_ = e.mask.plane.data();
}

void tintBlendBuffer(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, int32_t weight) noexcept {
  BlendSquare sq;
  if (engine().brush.settings.blendStrength == 0 || !blendSquareAt(x, y, sq)) return;
  // Clamping comes before the unsigned conversion, which would turn a negative value into a huge
  // one. 255 becomes 65280 here, not 65535.
  const uint32_t colour[3] = {uint32_t(std::clamp(red, 0, 255)) * 256, uint32_t(std::clamp(green, 0, 255)) * 256,
                              uint32_t(std::clamp(blue, 0, 255)) * 256};
  // Full weight, 256, would give 65536, so it is capped to stay within 16 bits; 128 gives 32768.
  const uint32_t t = std::min<uint32_t>(uint32_t(limitWeight256(weight)) * 256, 65535);
  forEachPaired(sq, 4, [&](uint16_t *p, size_t) {
    // Paint-free pixels take the colour outright; the alpha stays.
    for (int k = 0; k < 3; ++k) p[k] = pickupChannel(p[3] == 0 ? colour[k] : mix::covered(p[k], colour[k], t) + 1);
  });
}

void clearBlendBuffer() noexcept { engine().brush.blend.zero(); }

void fillBlendBuffer(int32_t third, int32_t fourth) noexcept {
  Buffer<uint16_t> &blend = engine().brush.blend;
  const int64_t maxBrush = engine().doc.maxBrushSize;
  if (!blend || maxBrush <= 0) return;
  // Only the low byte of the 16-bit value reaches the bytes: that of fourth.
  const uint8_t byte = uint8_t((uint32_t(third) * 256 + uint32_t(fourth)) & 0xFF);
  // Two bytes per pixel out of eight; the second bound keeps the write inside a smaller
  // allocation. Both bytes of a value are set alike, so a fourth of 128 stores 32896.
  const size_t bytes = std::min(size_t(maxBrush * maxBrush * 2), blend.bytes());
  std::memset(static_cast<void *>(blend.data()), byte, bytes);
}

void filterBlendBuffer(int32_t kind, int32_t level) noexcept {
  BlendSquare sq;
  if (!blendBufferSquare(sq)) return;
  // Signed, so a negative level stays below every channel: kind 291 then changes nothing and kind
  // 292 whitens all three colours.
  const int64_t t = truncToInt(double(level) * 655.35);
  switch (kind) {
    case 289:
      forEachInSquare(sq, 4, [](uint16_t *p) { p[0] = p[1] = p[2] = uint16_t((uint32_t(p[0]) + p[1] + p[2]) / 3); });
      break;
    case 290:
      forEachInSquare(sq, 4, [](uint16_t *p) {
        for (int k = 0; k < 3; ++k) p[k] = uint16_t(65535 - p[k]);
      });
      break;
    case 291:
      // Each channel is tested by itself, so a pixel's hue can change; one equal to the threshold
      // is kept by both kinds.
      forEachInSquare(sq, 4, [t](uint16_t *p) {
        for (int k = 0; k < 3; ++k)
          if (p[k] < t) p[k] = 0;
      });
      break;
    case 292:
      forEachInSquare(sq, 4, [t](uint16_t *p) {
        for (int k = 0; k < 3; ++k)
          if (p[k] > t) p[k] = uint16_t(kPickupWhite);
      });
      break;
    default: break;
  }
}

}  // namespace mur
