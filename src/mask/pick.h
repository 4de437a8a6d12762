// The pixels a fill or wand picked in a document-sized RGBA32 work buffer.
//
// The library's searches paint what they find; to tell the found pixels
// from the rest, they paint with a marker colour that no pixel of the buffer
// has, and the buffer's pixels of that colour are the pick. Only a buffer
// holding every one of the 2^24 colours has no marker: then the pick is kept
// as a byte per pixel instead (1 = picked), so it never takes in pixels that
// merely share the colour.
#pragma once

#include <cstdint>
#include <optional>

#include "core/alloc.h"

namespace mur {

class Pick {
 public:
  explicit Pick(uint8_t *rgba32) : buffer_(rgba32) {}

  // The region connected to (x, y) within distance of that pixel's colour.
  bool connected(int32_t x, int32_t y, int32_t distance);
  // Every pixel within distance of the colour.
  bool similar(uint32_t colour, int32_t distance);

  // The picked pixels take all four bytes of the packed colour.
  bool paint(uint32_t rgba);
  // The picked pixels become fully transparent.
  void erase();
  // The picked pixels are written into the mask plane at the strength.
  void mask(int32_t strength) const;

  const std::optional<uint32_t> &marker() const { return marker_; }

 private:
  void prepare();
  uint8_t *buffer_;
  std::optional<uint32_t> marker_;
  Buffer<uint8_t> flags_;
};

}  // namespace mur
