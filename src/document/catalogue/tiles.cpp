/*
 * Renders an image script into a tile and repeats a tile over a document-sized buffer. The render
 * goes to one temporary buffer at the script's own size and is resampled into a second, which
 * becomes the tile. Callers repeat that tile and then, where the result must cover, set its alpha
 * to 255.
 */
#include "document/catalogue/tiles.h"

#include <algorithm>
#include <cstring>

#include "core/parallel.h"
#include "outside/channel_ops.h"
#include "outside/effects/tone_ops.h"
#include "outside/image_script.h"
#include "outside/resample_filters.h"

namespace mur::catalogue {
namespace {

// One use of the script library, finished however it ends.
struct ScriptUse {
  ScriptUse() : open(isl::initialize()) {}
  // Runs even when initialize failed, so each return below is covered.
  ~ScriptUse() { isl::finish(); }
  bool open;
};

}  // namespace

bool renderScriptTile(Effect &e, const char *path, double scale, int32_t minSide, bool invert, bool swap, Tile &out) {
  ScriptUse use;
  int32_t header[isl::kHeaderValues];
  if (!use.open || !path || !isl::loadScriptFromFile(path) || !isl::initBuffers() ||
      !isl::readScriptHeaderFromFile(path, header))
    return false;
  const int32_t w0 = header[4], h0 = header[5];
  if (w0 < 1 || h0 < 1 || w0 > isl::kMaxScriptSide || h0 > isl::kMaxScriptSide) return false;
  const int32_t w = std::max(minSide, Effect::trunc32(scale * w0)), h = std::max(minSide, Effect::trunc32(scale * h0));
  // With a minSide of 0 a small scale can truncate a side to 0, which is refused here. The product
  // is taken in 64 bits so that it cannot overflow before the comparison.
  if (w < 1 || h < 1 || int64_t(w) * int64_t(h) > kMaxTilePixels) return false;
  const size_t renderBytes = size_t(w0) * size_t(h0) * 4;
  uint8_t *render = e.temporary(renderBytes), *tile = e.temporary(size_t(w) * size_t(h) * 4);
  if (!render || !tile || !isl::executeScript(render, renderBytes)) return false;
  if (invert) effects::invertImage(packedView(render, w0, h0, 4), 0);
  if (!resampleBicubic(render, w0, h0, tile, w, h)) return false;
  if (swap) swapRedBlue(tile, w, h, 4, w * 4);
  out = {tile, w, h};
  return true;
}

void repeatTile(const Effect &e, const Tile &tile, uint8_t *rgba32) {
  const size_t row = size_t(e.w) * 4, tileRow = size_t(tile.width) * 4;
  parallel::forRows(e.h, e.w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *from = tile.pixels + size_t(y % tile.height) * tileRow;
      uint8_t *to = rgba32 + size_t(y) * row;
      // The last copy is cut at the row's end: a 10-pixel row and a 4-pixel tile copy 16, 16 and 8
      // bytes. The tile must not overlap the target buffer.
      for (size_t x = 0; x < row; x += tileRow) std::memcpy(to + x, from, std::min(tileRow, row - x));
    }
  });
}

void makeOpaque(const Effect &e, uint8_t *rgba32) {
  const size_t bytes = size_t(e.w) * size_t(e.h) * 4;
  for (size_t i = 3; i < bytes; i += 4) rgba32[i] = 255;
}

}  // namespace mur::catalogue
