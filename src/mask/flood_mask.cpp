/*
 * Writes fixed bytes into the pixels whose flood flag is exactly 1, with both painters sharing one
 * parallel row loop.
 */
#include "mask/flood_mask.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/parallel.h"

namespace mur {
namespace {

// The flagged pixels of a document-sized RGBA32 image, row by row.
template <class Fn>
void forFlagged(uint8_t *rgba32, const uint8_t *flood, Fn &&fn) {
  if (!rgba32 || !flood) return;
  const size_t w = size_t(engine().doc.width);
  parallel::forRows(engine().doc.height, engine().doc.width, [&](int64_t first, int64_t last) {
    // Bands are whole rows, so no two threads write the same pixel: at width 100, rows 2 up to 5
    // cover indices 200 to 499.
    for (size_t i = size_t(first) * w, end = size_t(last) * w; i < end; ++i)
      if (flood[i] == 1) fn(rgba32 + i * 4);
  });
}

}  // namespace

void colourRGBA32FromFloodMask(uint8_t *rgba32, const uint8_t *flood, int32_t r, int32_t g, int32_t b, int32_t a) {
  // Narrowing keeps the low byte, so 256 is stored as 0.
  const uint8_t bytes[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
  forFlagged(rgba32, flood, [&](uint8_t *p) { std::memcpy(p, bytes, 4); });
}

void clearAlphaFromFloodMask(uint8_t *rgba32, const uint8_t *flood) {
  forFlagged(rgba32, flood, [](uint8_t *p) { p[3] = 0; });
}

}  // namespace mur
