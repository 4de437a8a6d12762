#include "mask/marker_colour.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "core/alloc.h"
#include "core/parallel.h"

namespace mur {

std::optional<uint32_t> findMarkerColour(const uint8_t *rgba32, size_t pixelCount) {
  constexpr size_t kWords = (size_t(1) << 24) / 64;
  Buffer<uint64_t> present;
  present.allocate(kWords);
  present.zero();
  // Rows of 4096 pixels share the set; a colour's bit is read before it is
  // set, so the common case (seen already) is a plain load. The set is the
  // same union of bits whatever the thread count.
  constexpr int64_t kRow = 4096;
  const int64_t rows = int64_t((pixelCount + kRow - 1) / kRow);
  parallel::forRows(rows, kRow, [&](int64_t first, int64_t last) {
    const size_t end = std::min(pixelCount, size_t(last) * kRow);
    for (size_t i = size_t(first) * kRow; i < end; ++i) {
      uint32_t v;
      std::memcpy(&v, rgba32 + i * 4, 4);
      v &= 0xFFFFFF;
      std::atomic_ref<uint64_t> word(present[v >> 6]);
      const uint64_t bit = uint64_t(1) << (v & 63);
      if (!(word.load(std::memory_order_relaxed) & bit)) word.fetch_or(bit, std::memory_order_relaxed);
    }
  });
  for (size_t w = 0; w < kWords; ++w)
    if (present[w] != ~uint64_t(0)) return uint32_t(w * 64 + size_t(std::countr_one(present[w])));
  return std::nullopt;
}

}  // namespace mur
