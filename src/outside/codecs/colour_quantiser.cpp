/*
 * Turns an RGB picture into a palette and one index byte per pixel, trying two ways in turn.
 * quantiseTo256 sizes the index buffer, then exactPalette collects the distinct colours and gives
 * up at the 257th. medianCut then starts again from the pixels and overwrites the indices: it
 * counts them in a coarse colour cube, splits boxes of cells until there are 256 or none can be
 * divided, and maps each pixel through its cell to a box.
 */
#include "outside/codecs/colour_quantiser.h"

#include <algorithm>
#include <cstring>

namespace mur::codec {
namespace {

constexpr int kCells = 1 << 15;  // 5 bits each of red, green, blue

// The top byte stays zero, so the + 1 that SmallColourSet adds for its key cannot wrap to 0.
uint32_t rgbAt(const uint8_t *p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

// Drops the low three bits of each channel: (255, 128, 7) gives 31, 16, 0 and so cell 32256.
int cellOf(const uint8_t *p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }

// The distinct colours when there are no more than 256, by open addressing.
class SmallColourSet {
 public:
  // The colour's index, or -1 once more than 256 colours were seen.
  int find(uint32_t rgb) {
    uint32_t slot = (rgb * 2654435761u) >> 22;  // 1024 slots
    // Key 0 marks a free slot, which is why keys hold rgb + 1: black must differ from it. At most
    // 256 of the 1024 slots fill, so the probing always ends.
    while (keys_[slot] != 0) {
      if (keys_[slot] == rgb + 1) return index_[slot];
      slot = (slot + 1) & 1023;
    }
    // Tested after the search, so colours already known are still found when the set is full.
    if (count_ == 256) return -1;
    keys_[slot] = rgb + 1;
    index_[slot] = uint8_t(count_);
    colours_[count_] = rgb;
    return count_++;
  }
  int count() const { return count_; }
  uint32_t colour(int i) const { return colours_[i]; }

 private:
  uint32_t keys_[1024] = {};
  uint8_t index_[1024] = {};
  uint32_t colours_[256] = {};
  int count_ = 0;
};

bool exactPalette(const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride, int32_t channels,
                  PalettedPicture &out) {
  SmallColourSet set;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t *p = pixels + ptrdiff_t(y) * stride;
    uint8_t *q = out.indices.data() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x, p += channels) {
      const int i = set.find(rgbAt(p));
      if (i < 0) return false;
      q[x] = uint8_t(i);
    }
  }
  out.colours = set.count();
  for (int i = 0; i < out.colours; ++i) {
    const uint32_t c = set.colour(i);
    out.palette[i][0] = uint8_t(c >> 16), out.palette[i][1] = uint8_t(c >> 8), out.palette[i][2] = uint8_t(c);
  }
  return true;
}

struct Box {
  int lo[3], hi[3];  // inclusive cell bounds per channel
  uint64_t pixels = 0;
};

struct Histogram {
  Buffer<uint32_t> count;
  // Sums of the full 8-bit values, so a box's mean is finer than the 5-bit cells.
  Buffer<uint64_t> sum;  // 3 a cell

  bool allocate() {
    if (!count.tryAllocate(kCells) || !sum.tryAllocate(size_t(kCells) * 3)) return false;
    count.zero();
    sum.zero();
    return true;
  }
  // Must number the cells as cellOf does, since the counts are stored by one and read by the
  // other.
  static int cell(int r, int g, int b) { return r << 10 | g << 5 | b; }
};

// Shrinks the box to its occupied cells and counts its pixels.
void fit(Box &b, const Histogram &h) {
  int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
  uint64_t n = 0;
  for (int r = b.lo[0]; r <= b.hi[0]; ++r)
    for (int g = b.lo[1]; g <= b.hi[1]; ++g)
      for (int c = b.lo[2]; c <= b.hi[2]; ++c) {
        const uint32_t k = h.count[size_t(Histogram::cell(r, g, c))];
        if (!k) continue;
        n += k;
        const int v[3] = {r, g, c};
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
      }
  b.pixels = n;
  // A box without pixels keeps its old bounds; copying lo and hi would turn them inside out.
  if (n) std::memcpy(b.lo, lo, sizeof lo), std::memcpy(b.hi, hi, sizeof hi);
}

int longestAxis(const Box &b) {
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (b.hi[a] - b.lo[a] > b.hi[axis] - b.lo[axis]) axis = a;
  return axis;
}

// Splits b at the weighted median of its longest axis into b and the result.
Box split(Box &b, const Histogram &h) {
  // Needs a fitted box whose longest axis spans at least two planes. Its two end planes then hold
  // pixels, so neither half comes out empty.
  const int axis = longestAxis(b);
  uint64_t plane[32] = {};
  for (int r = b.lo[0]; r <= b.hi[0]; ++r)
    for (int g = b.lo[1]; g <= b.hi[1]; ++g)
      for (int c = b.lo[2]; c <= b.hi[2]; ++c) {
        const int v[3] = {r, g, c};
        plane[v[axis]] += h.count[size_t(Histogram::cell(r, g, c))];
      }
  uint64_t below = 0;
  int cut = b.lo[axis];
  // The last plane of the lower half: at least one plane each side.
  for (; cut < b.hi[axis] - 1; ++cut) {
    // With planes of 10, 50, 30 and 10 pixels the sum reaches 60 of 100 at the second plane, so
    // the cut falls after it. If the half is not reached in time, the last plane alone forms the
    // upper box.
    below += plane[cut];
    if (below * 2 >= b.pixels) break;
  }
  Box upper = b;
  b.hi[axis] = cut;
  upper.lo[axis] = cut + 1;
  fit(b, h);
  fit(upper, h);
  return upper;
}

bool medianCut(const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride, int32_t channels,
               PalettedPicture &out) {
  Histogram h;
  Buffer<uint8_t> boxOfCell;
  if (!h.allocate() || !boxOfCell.tryAllocate(kCells)) return false;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t *p = pixels + ptrdiff_t(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += channels) {
      const size_t c = size_t(cellOf(p));
      ++h.count[c];
      for (int a = 0; a < 3; ++a) h.sum[c * 3 + a] += p[a];
    }
  }
  Box boxes[256];
  int n = 1;
  boxes[0] = Box{{0, 0, 0}, {31, 31, 31}, 0};
  fit(boxes[0], h);
  while (n < 256) {
    // The box of most pixels times length still divisible.
    int best = -1;
    // A box of a single cell scores 0 and is never chosen. 300 colours lying in 40 cells therefore
    // end as 40 boxes, and the palette has 40 entries.
    uint64_t bestScore = 0;
    for (int i = 0; i < n; ++i) {
      const Box &b = boxes[i];
      const int a = longestAxis(b);
      const uint64_t score = b.pixels * uint64_t(b.hi[a] - b.lo[a]);
      if (score > bestScore) bestScore = score, best = i;
    }
    if (best < 0) break;
    boxes[n++] = split(boxes[best], h);
  }
  for (int i = 0; i < n; ++i) {
    const Box &b = boxes[i];
    uint64_t sum[3] = {0, 0, 0};
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
      for (int g = b.lo[1]; g <= b.hi[1]; ++g)
        for (int c = b.lo[2]; c <= b.hi[2]; ++c) {
          const size_t k = size_t(Histogram::cell(r, g, c));
          // Cells outside all boxes stay unset. Fitting cuts off only empty cells, so the last
          // pass never looks these up.
          boxOfCell[k] = uint8_t(i);
          for (int a = 0; a < 3; ++a) sum[a] += h.sum[k * 3 + a];
        }
    for (int a = 0; a < 3; ++a)
      out.palette[i][a] = b.pixels ? uint8_t((sum[a] + b.pixels / 2) / b.pixels) : 0;
  }
  out.colours = n;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t *p = pixels + ptrdiff_t(y) * stride;
    uint8_t *q = out.indices.data() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x, p += channels) q[x] = boxOfCell[size_t(cellOf(p))];
  }
  return true;
}

}  // namespace

// Also false for a null picture, an empty size or fewer than 3 channels. On failure colours stays
// 0 and the palette black, but the indices may be partly written.
bool quantiseTo256(const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride, int32_t channels,
                   PalettedPicture &out) {
  out.colours = 0;
  std::memset(out.palette, 0, sizeof out.palette);
  if (!pixels || width <= 0 || height <= 0 || channels < 3 ||
      !out.indices.tryAllocate(size_t(width) * size_t(height)))
    return false;
  return exactPalette(pixels, width, height, stride, channels, out) ||
         medianCut(pixels, width, height, stride, channels, out);
}

}  // namespace mur::codec
