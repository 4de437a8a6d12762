#include "outside/flood_fill.h"

#include <cstring>

#include "core/alloc.h"
#include "core/parallel.h"

namespace mur {
namespace {

inline uint32_t colourAt(const ImageView &image, int32_t x, int32_t y) {
  const uint8_t *p = image.at(x, y);
  return packColour(p[0], p[1], p[2]);
}

bool usable(const ImageView &image) { return image.valid() && image.channels >= 3; }

bool fitsFlags(const ImageView &image, std::span<uint8_t> flags) {
  return flags.data() && flags.size() >= size_t(image.width) * size_t(image.height);
}

// A run of pixels [left, right] on row y whose neighbours on row y + dy are
// still to be looked at.
struct Segment {
  int32_t y, left, right, dy;
};

// The seed stack of the scan-line fill, grown by doubling from the engine
// heap; it rarely holds more than a few hundred segments.
class SegmentStack {
 public:
  void push(int32_t y, int32_t left, int32_t right, int32_t dy) {
    if (count_ == items_.size()) grow();
    items_[count_++] = {y, left, right, dy};
  }
  bool pop(Segment &s) {
    if (count_ == 0) return false;
    s = items_[--count_];
    return true;
  }

 private:
  void grow() {
    Buffer<Segment> bigger;
    bigger.allocate(count_ < 512 ? 1024 : count_ * 2);
    if (count_) std::memcpy(bigger.data(), items_.data(), count_ * sizeof(Segment));
    items_ = std::move(bigger);
  }
  Buffer<Segment> items_;
  size_t count_ = 0;
};

// The flood works on bytes alone: first every pixel within distance of the
// start colour is marked a candidate (row by row, on every core), then the
// fill turns the candidates connected to the start into picks, and the
// candidates left over are cleared.
constexpr uint8_t kCandidate = 2;

// Heckbert's seed fill over the candidates: each popped segment is widened
// to the left, then walked to the right, pushing the runs found on this row
// for the next row in the same direction and, where a run reaches past its
// parent, for the row it came from. A pick is no longer a candidate, so the
// flags double as the visited set.
void fillRegion(uint8_t *flags, int32_t w, int32_t h, int32_t x0, int32_t y0) {
  SegmentStack stack;
  auto push = [&](int32_t y, int32_t left, int32_t right, int32_t dy) {
    if (y + dy >= 0 && y + dy < h) stack.push(y, left, right, dy);
  };
  push(y0, x0, x0, 1);
  push(y0 + 1, x0, x0, -1);
  Segment s;
  while (stack.pop(s)) {
    const int32_t y = s.y + s.dy, x1 = s.left, x2 = s.right, dy = s.dy;
    uint8_t *row = flags + size_t(y) * size_t(w);
    int32_t x = x1;
    for (; x >= 0 && row[x] == kCandidate; --x) row[x] = 1;
    int32_t left;
    if (x >= x1) goto skip;
    left = x + 1;
    if (left < x1) push(y, left, x1 - 1, -dy);
    x = x1 + 1;
    do {
      for (; x < w && row[x] == kCandidate; ++x) row[x] = 1;
      push(y, left, x - 1, dy);
      if (x > x2 + 1) push(y, x2 + 1, x - 1, -dy);
    skip:
      for (++x; x <= x2 && row[x] != kCandidate; ++x) {
      }
      left = x;
    } while (x <= x2);
  }
}

// Rows of an image with the matching rows of a flag array, spread over the
// parallel layer (rows are independent).
template <class RowFn>
void forImageRows(const ImageView &image, RowFn &&fn) {
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) fn(y, image.row(y));
  });
}

// flags gets mark for every pixel within distance of the colour, 0 for the
// others. Written per pixel size so that the compiler can vectorise it.
template <size_t Bpp>
void markRow(const uint8_t *row, size_t w, uint32_t colour, int32_t distance, uint8_t *flags, uint8_t mark) {
  for (size_t i = 0; i < w; ++i) flags[i] = squaredRGBDistance(row + i * Bpp, colour) <= distance ? mark : 0;
}

void markSimilar(const ImageView &image, uint32_t colour, int32_t distance, uint8_t *flags, uint8_t mark) {
  const size_t w = size_t(image.width);
  forImageRows(image, [&](int64_t y, uint8_t *row) {
    uint8_t *f = flags + size_t(y) * w;
    if (image.channels == 4)
      markRow<4>(row, w, colour, distance, f, mark);
    else
      markRow<3>(row, w, colour, distance, f, mark);
  });
}

// The picked pixels of a row take the colour's red, green and blue; a
// select rather than a branch, so that the loop vectorises.
template <size_t Bpp>
void paintRow(uint8_t *row, size_t w, const uint8_t *picked, uint32_t colour) {
  for (size_t i = 0; i < w; ++i)
    for (size_t c = 0; c < 3; ++c) {
      uint8_t &b = row[i * Bpp + c];
      b = picked[i] ? uint8_t(colour >> (8 * c)) : b;
    }
}

template <>
void paintRow<4>(uint8_t *row, size_t w, const uint8_t *picked, uint32_t colour) {
  for (size_t i = 0; i < w; ++i) {
    uint32_t v;
    std::memcpy(&v, row + 4 * i, 4);
    const uint32_t m = (0u - uint32_t(picked[i])) & 0xFFFFFFu;  // picks are 1, the rest 0
    v = (v & ~m) | (colour & m);
    std::memcpy(row + 4 * i, &v, 4);
  }
}

}  // namespace

bool colourMatchMask(const ImageView &image, int32_t x, int32_t y, int32_t distance, std::span<uint8_t> flags) {
  if (!usable(image) || !image.contains(x, y) || !fitsFlags(image, flags)) return false;
  const uint32_t start = colourAt(image, x, y);
  markSimilar(image, start, distance, flags.data(), kCandidate);
  // Only a negative distance keeps the start out; then nothing is picked.
  if (flags[size_t(y) * size_t(image.width) + size_t(x)] == kCandidate)
    fillRegion(flags.data(), image.width, image.height, x, y);
  const size_t w = size_t(image.width);
  forImageRows(image, [&](int64_t row, uint8_t *) {
    uint8_t *f = flags.data() + size_t(row) * w;
    for (size_t i = 0; i < w; ++i) f[i] &= 1;  // candidates (2) to 0, picks stay 1
  });
  return true;
}

bool floodFillImage(const ImageView &image, int32_t x, int32_t y, uint32_t colour, int32_t distance) {
  if (!usable(image) || !image.contains(x, y)) return false;
  Buffer<uint8_t> flags;
  flags.allocate(size_t(image.width) * size_t(image.height));
  colourMatchMask(image, x, y, distance, {flags.data(), flags.size()});
  const size_t w = size_t(image.width);
  forImageRows(image, [&](int64_t y, uint8_t *row) {
    const uint8_t *picked = flags.data() + size_t(y) * w;
    if (image.channels == 4)
      paintRow<4>(row, w, picked, colour);
    else
      paintRow<3>(row, w, picked, colour);
  });
  return true;
}

bool colourReplaceImage(const ImageView &image, uint32_t colour, int32_t distance, uint32_t newColour,
                        ReplaceMode mode) {
  const bool withAlpha = mode == ReplaceMode::ColourAndAlpha;
  if (!usable(image) || (withAlpha && image.channels != 4)) return false;
  const size_t bpp = size_t(image.channels), w = size_t(image.width);
  uint8_t bytes[4];
  std::memcpy(bytes, &newColour, 4);  // little-endian: the packed order is the memory order
  const size_t count = withAlpha ? 4 : 3;
  forImageRows(image, [&](int64_t, uint8_t *row) {
    for (size_t i = 0; i < w; ++i, row += bpp)
      if (squaredRGBDistance(row, colour) <= distance) std::memcpy(row, bytes, count);
  });
  return true;
}

bool colourMatchAll(const ImageView &image, uint32_t colour, int32_t distance, std::span<uint8_t> flags) {
  if (!usable(image) || !fitsFlags(image, flags)) return false;
  markSimilar(image, colour, distance, flags.data(), 1);
  return true;
}

}  // namespace mur
