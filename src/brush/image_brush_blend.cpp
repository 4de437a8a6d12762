// The image brush into the blend buffer, where the dabs take it from.
#include <algorithm>

#include "brush/image_brush.h"
#include "core/engine_state.h"

namespace mur {
namespace {

// The share of the buffer's paint that stays: percent x 2.559, truncated
// (100 gives 255).
uint32_t keepWeight(int32_t keep) { return uint32_t(double(std::clamp(keep, 0, 100)) * 2.559); }

// The blend buffer and the side of its square that a side x side picture
// may fill; null without a buffer.
uint16_t *blendSquare(int32_t side, int32_t &used) {
  const auto &e = engine();
  const int32_t m = e.doc.maxBrushSize;
  const Buffer<uint16_t> &blend = e.brush.blend;
  if (m <= 0 || !blend || blend.size() < size_t(m) * size_t(m) * 4) return nullptr;
  used = std::min(side, m);
  return engine().brush.blend.data();
}

// value(i) gives channel i of the picture's pixel as 16 bits; k 0 copies it.
template <class Value>
void blendInto(uint16_t *blend, int32_t used, uint32_t k, Value value) {
  const size_t blendRow = size_t(engine().doc.maxBrushSize) * 4;
  for (int32_t y = 0; y < used; ++y) {
    uint16_t *b = blend + size_t(y) * blendRow;
    for (int32_t x = 0; x < used; ++x, b += 4)
      for (int c = 0; c < 4; ++c) {
        const uint32_t v = value(y, x, c);
        b[c] = uint16_t(k == 0 ? v : (k * b[c] + v * (255 - k)) >> 8);
      }
  }
}

}  // namespace

void copyImageBrushToBlendBuffer(int32_t keep) {
  sizeImageBrush();
  const ImageBrushState &ib = engine().imageBrush;
  int32_t used = 0;
  uint16_t *blend = ib.sized ? blendSquare(ib.sizedSide, used) : nullptr;
  if (!blend) return;
  const uint16_t *sized = ib.sized.data();
  const size_t row = size_t(ib.sizedSide) * 4;
  blendInto(blend, used, keepWeight(keep),
            [&](int32_t y, int32_t x, int c) { return uint32_t(sized[size_t(y) * row + size_t(x) * 4 + c]); });
}

void copyRotatedImageBrushToBlendBuffer(int32_t keep) {
  const ImageBrushState &ib = engine().imageBrush;
  int32_t used = 0;
  uint16_t *blend = ib.rotated && ib.rotationValid ? blendSquare(std::min(ib.rotationWidth, ib.rotationHeight), used)
                                                   : nullptr;
  if (!blend) return;
  const uint8_t *rotated = ib.rotated.data();
  const size_t row = size_t(ib.rotationWidth) * 4;
  blendInto(blend, used, keepWeight(keep),
            [&](int32_t y, int32_t x, int c) { return uint32_t(rotated[size_t(y) * row + size_t(x) * 4 + c]) * 256; });
}

}  // namespace mur
