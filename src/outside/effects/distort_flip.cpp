/*
 * Mirrors an image in place by exchanging pixels or whole rows with their opposites, each pair
 * handled once.
 */
#include "outside/effects/distort_flip.h"

#include <algorithm>

#include "core/parallel.h"

namespace mur::fx {

bool flipHorizontal(const ImageView &v) noexcept {
  if (!v.valid()) return false;
  const int32_t n = v.channels;
  parallel::forRows(v.height, v.width, [&](int64_t first, int64_t last) {
    // The indices stop when they meet, leaving an odd middle column alone: width 5 swaps 0 with 4
    // and 1 with 3.
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0, mirror = v.width - 1; x < mirror; ++x, --mirror)
        std::swap_ranges(v.at(x, int32_t(y)), v.at(x, int32_t(y)) + n, v.at(mirror, int32_t(y)));
  });
  return true;
}

bool flipVertical(const ImageView &v) noexcept {
  if (!v.valid()) return false;
  // Only pixel bytes are exchanged; any padding at the row ends stays.
  const size_t used = size_t(v.width) * size_t(v.channels);
  // Each band swaps rows of the top half with their mirrors.
  parallel::forRows(v.height / 2, v.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      std::swap_ranges(v.row(int32_t(y)), v.row(int32_t(y)) + used, v.row(v.height - 1 - int32_t(y)));
  });
  return true;
}

}  // namespace mur::fx
