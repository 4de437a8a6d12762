/*
 * Two dot screens that decide pixel by pixel between ink and white. The halftone ranks the
 * positions of a cell once, then inks the lowest ranks in each cell according to its mean. The
 * stipple keeps no list of dots: each pixel recomputes the candidates of the cells around it from
 * a hash. Both therefore split into independent bands of rows without sharing writable state.
 */
#include "outside/effects/halftone_ops.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/effects/source_guard.h"
#include "outside/effects/stable_hash.h"

namespace mur {
namespace {

// The order in which a cell's pixels take ink: nearest the centre first,
// ties in reading order.
bool makeDotOrder(Buffer<uint16_t> &rank, int32_t cell) {
  const size_t area = size_t(cell) * size_t(cell);
  Buffer<uint32_t> order;
  if (!rank.tryAllocate(area) || !order.tryAllocate(area)) return false;
  std::iota(order.data(), order.data() + area, 0u);
  auto distance = [cell](uint32_t i) {
    // Doubled offsets keep the centre of an even cell on whole numbers. In a 2 x 2 cell all four
    // pixels tie at distance 2 and keep reading order; in a 3 x 3 cell the middle pixel comes
    // first and the corners last.
    const int32_t dx = 2 * int32_t(i % uint32_t(cell)) - (cell - 1), dy = 2 * int32_t(i / uint32_t(cell)) - (cell - 1);
    return dx * dx + dy * dy;
  };
  std::stable_sort(order.data(), order.data() + area,
                   [&](uint32_t a, uint32_t b) { return distance(a) < distance(b); });
  // Turns the list of pixels by rank into a rank for each pixel. The caller's limit of 256 on the
  // cell makes 65535 the highest rank, which just fits 16 bits.
  for (size_t r = 0; r < area; ++r) rank[order[r]] = uint16_t(r);
  return true;
}

}  // namespace

bool halftoneImage(const ImageView &image, int32_t cellSize, int32_t coloured) noexcept {
  if (!image.valid() || image.channels < 3) return false;
  const int32_t cell = std::clamp(cellSize, 1, 256);
  Buffer<uint16_t> rank;
  if (!makeDotOrder(rank, cell)) return false;
  const int32_t area = cell * cell;
  // Rounded up so that a partial row of cells at the bottom is screened too. Bands are made of
  // whole cell rows, so no cell is split between two of them.
  const int64_t cellRows = (int64_t(image.height) + cell - 1) / cell;
  parallel::forRows(cellRows, int64_t(image.width) * cell, [&](int64_t first, int64_t last) {
    for (int64_t cy = first; cy < last; ++cy) {
      const int32_t y0 = int32_t(cy) * cell, y1 = std::min(image.height, y0 + cell);
      for (int32_t x0 = 0; x0 < image.width; x0 += cell) {
        const int32_t x1 = std::min(image.width, x0 + cell);
        int64_t sum[3] = {0, 0, 0};
        for (int32_t y = y0; y < y1; ++y)
          for (int32_t x = x0; x < x1; ++x) {
            const uint8_t *p = image.at(x, y);
            if (coloured)
              for (int c = 0; c < 3; ++c) sum[c] += p[c];
            else
              sum[0] += fx::greyOf(p);
          }
        // Cells cut by the right or bottom border average only the pixels they have.
        const int64_t count = int64_t(x1 - x0) * (y1 - y0);
        // A pixel of rank r is ink when r / area < darkness / 255.
        int64_t inkBelow[3];
        // Both sides are multiplied by 255 x area to stay in integers. With cell 4 and mean 127
        // the bound is 128 x 16 = 2048, so ranks 0-8 are inked, 9 of 16 pixels. Mean 0 inks the
        // whole cell and mean 255 none of it.
        for (int c = 0; c < 3; ++c) inkBelow[c] = (255 - sum[coloured ? c : 0] / count) * area;
        for (int32_t y = y0; y < y1; ++y)
          for (int32_t x = x0; x < x1; ++x) {
            // Ranks come from the full cell even at the border, so a cut cell shows a cut dot
            // instead of a smaller one.
            const int64_t r = int64_t(rank[size_t(y - y0) * size_t(cell) + size_t(x - x0)]) * 255;
            uint8_t *p = image.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = r < inkBelow[c] ? 0 : 255;
          }
      }
    }
  });
  return true;
}

bool stippleImage(const ImageView &src, const ImageView &dst, int32_t density, int32_t style,
                  int32_t dotSize) noexcept {
  if (!fx::pairFits(src, dst, 0) || src.channels < 3) return false;
  fx::StableSource source;
  if (!source.prepare(src, dst)) return false;
  const ImageView &in = source.view();
  const int32_t cell = std::clamp(dotSize, 1, 32);
  const int64_t chance = std::clamp(density, 0, 100);
  const float radius2 = float(cell) * float(cell) / 4.0f;
  constexpr uint64_t kSeed = 0x9B05688C2B3E6C1Full;
  const int32_t w = in.width, h = in.height;
  // The dot of a cell: its centre, within a quarter cell of the cell's
  // centre, and the source pixel there; null when the cell has no dot.
  struct Dot {
    float x, y;
    const uint8_t *colour;
  };
  auto dotOf = [&](int64_t cx, int64_t cy, Dot &dot) {
    // The hash depends only on the seed and the cell, so every pixel that asks about a cell sees
    // the same dot, whichever band it is in.
    const uint64_t bits = fx::hashXY(kSeed, cx, cy);
    dot.x = (float(cx) + 0.25f + 0.5f * fx::unitFloat(bits)) * float(cell);
    dot.y = (float(cy) + 0.25f + 0.5f * fx::unitFloat(bits << 24)) * float(cell);
    // Cells just outside the picture can have dots as well; they take the colour of the nearest
    // border pixel.
    const int32_t sx = std::clamp(int32_t(dot.x), 0, w - 1), sy = std::clamp(int32_t(dot.y), 0, h - 1);
    dot.colour = in.at(sx, sy);
    const int64_t darkness = 255 - fx::greyOf(dot.colour);
    // Compares a 16-bit random share with darkness / 255 x chance / 100, multiplied out to avoid
    // division. Full darkness at density 100 always passes, while white or density 0 never does.
    return int64_t(bits & 0xFFFF) * 25500 < darkness * chance * 65536;
  };
  parallel::forRows(h, int64_t(w) * 9, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *s = in.row(int32_t(y));
      uint8_t *d = dst.row(int32_t(y));
      for (int32_t x = 0; x < w; ++x, s += in.channels, d += in.channels) {
        const uint8_t *ink = nullptr;
        const int64_t cx = x / cell, cy = y / cell;
        // A centre lies at most 0.75 of a cell from its cell's start and the radius is half a
        // cell, so a dot spills at most a quarter cell over and the 3 x 3 neighbours suffice.
        // Where dots overlap, the first in reading order gives the colour.
        for (int64_t j = cy - 1; j <= cy + 1 && !ink; ++j)
          for (int64_t i = cx - 1; i <= cx + 1 && !ink; ++i) {
            Dot dot;
            if (!dotOf(i, j, dot)) continue;
            const float dx = float(x) + 0.5f - dot.x, dy = float(y) + 0.5f - dot.y;
            if (dx * dx + dy * dy <= radius2) ink = dot.colour;
          }
        static const uint8_t kBlack[3] = {0, 0, 0};
        const uint8_t *out = !ink ? nullptr : style ? ink : kBlack;
        for (int c = 0; c < 3; ++c) d[c] = out ? out[c] : 255;
        if (in.channels == 4) d[3] = s[3];
      }
    }
  });
  return true;
}

}  // namespace mur
