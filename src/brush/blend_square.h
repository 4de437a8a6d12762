// What the blend-buffer operations share: the brush square under a pickup,
// clipped to the document and paired with the buffer's pixels, the mask's
// thinning of the canvas alpha, and the 8-bit white that limits the colour
// they write.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace mur {

// Colour written into the buffer stays within 8-bit white.
constexpr uint32_t kPickupWhite = 65280;
inline uint16_t pickupChannel(uint32_t v) { return uint16_t(std::min(v, kPickupWhite)); }

inline int32_t limitWeight256(int32_t w) { return std::clamp(w, 0, 256); }

struct BlendSquare {
  uint16_t *buffer = nullptr;
  size_t bufferStride = 0;  // 16-bit values a buffer row: 4 x the maximum brush size
  int32_t side = 0;         // the brush size in use
  bool clipped = false;     // some of the square lies outside the document
  // The part inside the document: its first document pixel, the buffer
  // pixel paired with it, its extent.
  int64_t docX = 0, docY = 0;
  int32_t bufX = 0, bufY = 0;
  int32_t columns = 0, rows = 0;
  size_t docWidth = 0;
};

// The whole used square of the buffer, no geometry; false without a buffer.
bool blendBufferSquare(BlendSquare &sq);
// The square centred at document pixel (x, y); false without a buffer.
bool blendSquareAt(int32_t x, int32_t y, BlendSquare &sq);

// f(buffer element) for each pixel of the side x side square; step is 4 for
// RGBA pixels, 1 for the mask layout.
template <class F>
void forEachInSquare(const BlendSquare &sq, size_t step, F &&f) {
  for (int32_t j = 0; j < sq.side; ++j) {
    uint16_t *row = sq.buffer + size_t(j) * sq.bufferStride;
    for (int32_t i = 0; i < sq.side; ++i) f(row + step * size_t(i));
  }
}

// f(buffer element, document pixel index) for each buffer pixel over the document.
template <class F>
void forEachPaired(const BlendSquare &sq, size_t step, F &&f) {
  for (int32_t j = 0; j < sq.rows; ++j) {
    uint16_t *row = sq.buffer + size_t(sq.bufY + j) * sq.bufferStride + step * size_t(sq.bufX);
    const size_t at = size_t(sq.docY + j) * sq.docWidth + size_t(sq.docX);
    for (int32_t i = 0; i < sq.columns; ++i) f(row + step * size_t(i), at + size_t(i));
  }
}

// The canvas alpha as a pickup sees it: thinned where the mask is enabled
// and below full selection.
class PickupAlpha {
 public:
  PickupAlpha();  // reads the mask state once
  uint32_t operator()(uint32_t alpha, size_t at) const {
    if (!mask_ || mask_[at] == 65535) return alpha;
    const uint32_t m = (uint32_t(mask_[at]) * 65535) >> 16;
    return uint32_t(double(m) / 65535.0 * double(alpha));
  }

 private:
  const uint16_t *mask_ = nullptr;
};

}  // namespace mur
