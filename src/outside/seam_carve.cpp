/*
 * Changes the width of a picture by carving seams in a private copy. seamCarveRGBA32 checks the
 * sizes, loads the source into a Work and then calls shrink or widen; dst is written only at the
 * end. Work keeps pixels, protection and energy in step: findSeam reads the energies and leaves a
 * column for each row in seam, and removeSeam closes the gap and refreshes the energies nearby.
 * shrink repeats that pair on the picture itself. widen runs it on a scratch copy to learn which
 * columns to double, then rebuilds the picture's rows.
 */
#include "outside/seam_carve.h"

#include <algorithm>
#include <cstring>

#include "core/alloc.h"

namespace mur {
namespace {

constexpr int64_t kMaxWidth = 65535;
constexpr int32_t kMaxGradient = 4 * 2 * 255;  // four channels, two directions

// Adds the absolute differences of the four bytes: 0x000A and 0x0107 differ by 3 and 1, giving 4.
// The most is 4 * 255 = 1020.
int32_t channelDiff(uint32_t a, uint32_t b) {
  int32_t sum = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
    sum += d < 0 ? -d : d;
  }
  return sum;
}

// The working picture: pixels, protection and original columns in rows of
// a fixed capacity, of which the first `width` columns are in use.
struct Work {
  int32_t width = 0, height = 0, capacity = 0;
  Buffer<uint32_t> pixels;
  Buffer<uint16_t> protect;  // empty without a map
  Buffer<int32_t> column;    // original column of each pixel (widening only)
  Buffer<uint16_t> energy;
  Buffer<int8_t> step;       // the step to the row above on the cheapest path
  Buffer<int64_t> rows;      // two rows of path costs
  Buffer<int64_t> bonus;     // cost added by each protection value
  Buffer<int32_t> seam;      // the seam's column in each row

  // Rows are spaced by capacity, not width, so they stay in place while the width changes.
  size_t at(int32_t x, int32_t y) const { return size_t(y) * size_t(capacity) + size_t(x); }

  bool make(int32_t w, int32_t h, int32_t cap, bool withMap, bool withColumns, int32_t weight) {
    width = w, height = h, capacity = cap;
    const size_t n = size_t(cap) * size_t(h);
    if (!pixels.tryAllocate(n) || !energy.tryAllocate(n) || !step.tryAllocate(n) ||
        !rows.tryAllocate(2 * size_t(cap)) || !seam.tryAllocate(size_t(h)))
      return false;
    if (withColumns && !column.tryAllocate(n)) return false;
    if (withMap) {
      if (!protect.tryAllocate(n) || !bonus.tryAllocate(65536)) return false;
      // At full weight a fully protected pixel outweighs any unprotected seam.
      const int64_t worstSeam = int64_t(h) * (kMaxGradient + 1);
      const int64_t w64 = std::clamp<int64_t>(weight, 0, 1000000);
      // For 100 rows worstSeam is 204,100. At weight 1000 a value of 0 costs all of that, above
      // the 204,000 an unprotected seam can reach, and 65535 costs nothing.
      for (int64_t m = 0; m < 65536; ++m) bonus[size_t(m)] = (65535 - m) * w64 / 1000 * worstSeam / 65535;
    }
    return true;
  }

  uint16_t gradient(int32_t x, int32_t y) const {
    // Neighbours are clamped to the columns in use, so at x = 0 the pixel is compared with itself
    // and its right neighbour. The sum is at most 2040 and fits uint16_t.
    const int32_t l = std::max(x - 1, 0), r = std::min(x + 1, width - 1);
    const int32_t u = std::max(y - 1, 0), d = std::min(y + 1, height - 1);
    return uint16_t(channelDiff(pixels[at(r, y)], pixels[at(l, y)]) + channelDiff(pixels[at(x, d)], pixels[at(x, u)]));
  }

  void computeEnergy(int32_t y, int32_t from, int32_t to) {
    // Callers may pass a range that runs past either edge. The pixels of the rows above and below
    // must already be in place, as gradient reads them.
    from = std::max(from, 0), to = std::min(to, width - 1);
    for (int32_t x = from; x <= to; ++x) energy[at(x, y)] = gradient(x, y);
  }

  int64_t cost(int32_t x, int32_t y) const {
    const size_t i = at(x, y);
    return int64_t(energy[i]) + (protect ? bonus[protect[i]] : 0);
  }

  // The cheapest seam into `seam`. Without a map every path cost fits 32
  // bits (at most 10000 rows of 2040), which lets the rows run in vector
  // lanes.
  void findSeam() {
    // Protection needs 64 bits: at 10,000 rows one fully protected pixel can add 20,410,000 at
    // weight 1000, and a path may cross many.
    if (protect) findSeamWith<int64_t, true>();
    else findSeamWith<int32_t, false>();
  }

  template <class Cost, bool kMap>
  void findSeamWith() {
    // The buffer is sized for two rows of int64_t, so the narrower type fits as well.
    Cost *above = reinterpret_cast<Cost *>(rows.data()), *here = above + capacity;
    for (int32_t x = 0; x < width; ++x) above[x] = Cost(cost(x, 0));
    for (int32_t y = 1; y < height; ++y) {
      int8_t *steps = step.data() + at(0, y);
      const uint16_t *e = energy.data() + at(0, y);
      const uint16_t *m = kMap ? protect.data() + at(0, y) : nullptr;
      // Branch-free: the costs of noisy pictures defeat prediction.
      auto pick = [&](int32_t x, Cost left, Cost up, Cost right) {
        // Both comparisons are strict, which settles ties. Costs of 5, 5, 5 go straight up, and 3,
        // 5, 3 go left, because right must beat the better of the other two.
        const bool toLeft = left < up;
        const Cost nearer = toLeft ? left : up;
        const bool toRight = right < nearer;
        Cost c = (toRight ? right : nearer) + Cost(e[x]);
        if constexpr (kMap) c += Cost(bonus[m[x]]);
        here[x] = c;
        steps[x] = int8_t(toRight ? 1 : toLeft ? -1 : 0);
      };
      if (width == 1) {
        pick(0, above[0], above[0], above[0]);
      } else {
        // At the edges the cost straight above stands in for the missing neighbour. It can only
        // tie, and a tie never picks that side, so no step leaves the picture.
        pick(0, above[0], above[0], above[1]);
        for (int32_t x = 1; x + 1 < width; ++x) pick(x, above[x - 1], above[x], above[x + 1]);
        pick(width - 1, above[width - 2], above[width - 1], above[width - 1]);
      }
      // After the last swap, above holds the costs of the bottom row.
      std::swap(above, here);
    }
    // min_element returns the first of equal minima, hence the leftmost seam end.
    int32_t x = int32_t(std::min_element(above, above + width) - above);
    for (int32_t y = height - 1; y >= 0; --y) {
      seam[size_t(y)] = x;
      // The step stored in row y leads to row y - 1. Row 0 has none, and its entries in step are
      // never written.
      if (y > 0) x += step[at(x, y)];
    }
  }

  // Takes the seam out and re-evaluates the costs it touched.
  void removeSeam() {
    for (int32_t y = 0; y < height; ++y) {
      const int32_t x = seam[size_t(y)];
      const size_t tail = size_t(width - 1 - x);
      std::memmove(&pixels[at(x, y)], &pixels[at(x + 1, y)], tail * sizeof(uint32_t));
      if (protect) std::memmove(&protect[at(x, y)], &protect[at(x + 1, y)], tail * sizeof(uint16_t));
      if (column) std::memmove(&column[at(x, y)], &column[at(x + 1, y)], tail * sizeof(int32_t));
      // Energies move with their pixels, so only those near the seam need computing again. step is
      // not moved because findSeam writes it anew.
      std::memmove(&energy[at(x, y)], &energy[at(x + 1, y)], tail * sizeof(uint16_t));
    }
    --width;
    // Runs after every row has moved and the width has dropped, because gradient looks at the rows
    // above and below and at the new right border. Removing column x gives x - 1 and x new side
    // neighbours, and an adjacent row may be cut one column off; x - 2 to x + 1 covers both.
    for (int32_t y = 0; y < height; ++y) computeEnergy(y, seam[size_t(y)] - 2, seam[size_t(y)] + 1);
  }

  // srcRow counts bytes, while mapRow counts 16-bit values.
  void load(const uint8_t *src, int32_t srcRow, const uint16_t *map, int32_t mapRow) {
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(&pixels[at(0, y)], src + size_t(y) * size_t(srcRow), size_t(width) * 4);
      if (protect) std::memcpy(&protect[at(0, y)], map + size_t(y) * size_t(mapRow), size_t(width) * 2);
    }
    // A separate loop, since the energy of a row needs the pixels of the next one.
    for (int32_t y = 0; y < height; ++y) computeEnergy(y, 0, width - 1);
  }
};

uint32_t mean(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + 1) >> 1) << shift;
  return out;
}

bool shrink(Work &w, int32_t target) {
  // The target is at least 1, so findSeam always has two or more columns here.
  while (w.width > target) {
    w.findSeam();
    w.removeSeam();
  }
  return true;
}

// Widening: each round carves k seams out of a copy, noting the original
// columns they pass, then doubles those columns in the picture.
bool widen(Work &picture, int32_t target, int32_t weight) {
  Work scratch;
  // The capacity matches the picture's, so one row offset serves both in the copies below.
  if (!scratch.make(picture.width, picture.height, picture.capacity, bool(picture.protect), true, weight))
    return false;
  Buffer<uint8_t> doubled;
  Buffer<uint32_t> row;
  Buffer<uint16_t> mapRow;
  if (!doubled.tryAllocate(size_t(picture.capacity)) || !row.tryAllocate(size_t(picture.capacity)) ||
      !mapRow.tryAllocate(size_t(picture.capacity)))
    return false;
  Buffer<int32_t> chosen;  // original columns of the round's seams, k per row
  while (picture.width < target) {
    // From 100 to 180 columns the first round adds 50 and the second min(30, 75) = 30. The 1 lets
    // a single column grow.
    const int32_t k = std::min(target - picture.width, std::max(picture.width / 2, 1));
    if (!chosen.tryAllocate(size_t(k) * size_t(picture.height))) return false;
    scratch.width = picture.width;
    for (int32_t y = 0; y < picture.height; ++y) {
      const size_t o = picture.at(0, y);
      std::memcpy(&scratch.pixels[o], &picture.pixels[o], size_t(picture.width) * 4);
      std::memcpy(&scratch.energy[o], &picture.energy[o], size_t(picture.width) * 2);
      if (picture.protect) std::memcpy(&scratch.protect[o], &picture.protect[o], size_t(picture.width) * 2);
      // Every column starts as its own original; removeSeam then shifts these numbers along with
      // the pixels.
      for (int32_t x = 0; x < picture.width; ++x) scratch.column[o + size_t(x)] = x;
    }
    for (int32_t i = 0; i < k; ++i) {
      // The else branch is met only when the picture itself is one column wide, as otherwise k
      // leaves at least two columns before each search. That single column is chosen but not
      // removed.
      if (scratch.width > 1) scratch.findSeam();
      else std::fill_n(scratch.seam.data(), scratch.height, 0);
      // Original columns must be read before removeSeam shifts them away.
      for (int32_t y = 0; y < picture.height; ++y)
        chosen[size_t(y) * size_t(k) + size_t(i)] = scratch.column[scratch.at(scratch.seam[size_t(y)], y)];
      if (scratch.width > 1) scratch.removeSeam();
    }
    const int32_t grown = picture.width + k;
    for (int32_t y = 0; y < picture.height; ++y) {
      std::memset(doubled.data(), 0, size_t(picture.width));
      // A column that has been carved out cannot be chosen again in the same round, so each row
      // gets exactly k marks and ends at n = grown.
      for (int32_t i = 0; i < k; ++i) doubled[size_t(chosen[size_t(y) * size_t(k) + size_t(i)])] = 1;
      const size_t o = picture.at(0, y);
      int32_t n = 0;
      for (int32_t x = 0; x < picture.width; ++x) {
        const uint32_t p = picture.pixels[o + size_t(x)];
        row[size_t(n)] = p;
        if (picture.protect) mapRow[size_t(n)] = picture.protect[o + size_t(x)];
        ++n;
        if (doubled[size_t(x)]) {
          // A row of 10, 20, 40 with the middle column marked becomes 10, 20, 30, 40. In the last
          // column the pixel is averaged with itself.
          row[size_t(n)] = mean(p, picture.pixels[o + size_t(std::min(x + 1, picture.width - 1))]);
          if (picture.protect) mapRow[size_t(n)] = picture.protect[o + size_t(x)];
          ++n;
        }
      }
      // The row is built aside because growing it in place would overwrite pixels not yet read.
      std::memcpy(&picture.pixels[o], row.data(), size_t(grown) * 4);
      if (picture.protect) std::memcpy(&picture.protect[o], mapRow.data(), size_t(grown) * 2);
    }
    picture.width = grown;
    // The next round copies these energies into scratch, so they must match the widened picture.
    for (int32_t y = 0; y < picture.height; ++y) picture.computeEnergy(y, 0, grown - 1);
  }
  return true;
}

}  // namespace

bool seamCarveRGBA32(const uint8_t *src, int32_t width, int32_t height, int32_t srcRow, const uint16_t *protect,
                     int32_t protectRow, uint8_t *dst, int32_t dstRow, int32_t deltaWidth, int32_t protectWeight,
                     int32_t /*energyPasses*/) {
  // Computed in 64 bits, so an extreme deltaWidth cannot overflow before the range check.
  const int64_t target = int64_t(width) + deltaWidth;
  if (!src || !dst || width < 1 || height < 1 || target < 1 || target > kMaxWidth) return false;
  if (int64_t(srcRow) < int64_t(width) * 4 || int64_t(dstRow) < target * 4) return false;
  if (protect && protectRow < width) return false;
  Work picture;
  // Widening needs room for the final width in every row from the start.
  const int32_t capacity = int32_t(std::max<int64_t>(width, target));
  if (!picture.make(width, height, capacity, protect != nullptr, false, protectWeight)) return false;
  picture.load(src, srcRow, protect, protectRow);
  // An unchanged width goes to widen, whose loop does not run, and the picture is copied as it is.
  if (!(target < width ? shrink(picture, int32_t(target)) : widen(picture, int32_t(target), protectWeight)))
    return false;
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(dst + size_t(y) * size_t(dstRow), &picture.pixels[picture.at(0, y)], size_t(target) * 4);
  return true;
}

}  // namespace mur
