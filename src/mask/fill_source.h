// What a fill or wand call starts from: the current layer, copied afresh
// into the source RGBA32 work buffer for the length of the call, and the
// colour and alpha at the start point.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur {

class FillSource {
 public:
  // Nothing is allocated (and buffer() is null) unless (x, y) lies in the
  // document and the current layer is document-sized. Throws std::bad_alloc
  // when the work buffer cannot be had.
  FillSource(int32_t x, int32_t y);
  ~FillSource();
  FillSource(const FillSource &) = delete;
  FillSource &operator=(const FillSource &) = delete;

  uint8_t *buffer() const { return buffer_; }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  // The start colour, packed red first.
  uint32_t colour() const { return colour_; }
  int32_t red() const { return int32_t(colour_ & 0xFF); }
  int32_t green() const { return int32_t((colour_ >> 8) & 0xFF); }
  int32_t blue() const { return int32_t((colour_ >> 16) & 0xFF); }
  // The high byte of the start point's 16-bit alpha.
  int32_t alpha() const { return alpha_; }
  // The current layer's slot number.
  int32_t layer() const { return layer_; }

  // The region connected to the start point whose alpha is within distance,
  // compared on a grey image of the layer's alpha: a document-sized flood
  // mask, empty when the search failed.
  Buffer<uint8_t> alphaConnected(int32_t distance) const;

 private:
  uint8_t *buffer_ = nullptr;
  int32_t x_, y_;
  uint32_t colour_ = 0;
  int32_t alpha_ = 0;
  int32_t layer_ = 0;
};

}  // namespace mur
