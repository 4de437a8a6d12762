#include "brush/grit.h"

#include <cstring>

#include "brush/brush_settings.h"
#include "core/engine_state.h"
#include "core/fault.h"
#include "core/random.h"
#include "outside/image_source.h"
#include "outside/imaging_ops.h"

namespace mur {
namespace {

constexpr int32_t kGrainCanvas = 600;

size_t tileBytes() {
  const int64_t side = int64_t(engine().doc.maxBrushSize) + 25;
  return size_t(side * side);
}

// Sequential reads of a random table from a start; reads past the end wrap to
// its beginning, which keeps every in-range tile as it is.
class TableReader {
 public:
  TableReader(const RandomByteTable &t, int64_t start) : bytes_(t.bytes.data()), length_(t.length) {
    pos_ = ((start % length_) + length_) % length_;
  }
  uint8_t next() {
    const uint8_t b = bytes_[pos_];
    if (++pos_ == length_) pos_ = 0;
    return b;
  }

 private:
  const uint8_t *bytes_;
  int64_t length_;
  int64_t pos_ = 0;
};

bool usableTable(const RandomByteTable &t) {
  return t.bytes && t.length > 0 && size_t(t.length) <= t.bytes.size();
}

// Starts tile t as the current grit position, all 255.
uint8_t *startTile(int32_t t) {
  auto &br = engine().brush;
  br.gritState.tile = t;
  br.gritState.offset = 0;
  std::memset(br.grit[t].data(), 255, tileBytes());
  return br.grit[t].data();
}

void dotGritTile(uint8_t *tile, int64_t n, int64_t extent, int64_t rowLength) {
  const RandomByteTable &placement = engine().random.placement, &value = engine().random.value;
  const GritState &g = engine().brush.gritState;
  const int64_t length = placement.length;
  for (int64_t y0 = 0; y0 < extent; y0 += n) {
    const int64_t pStart = nextRandom() * ((length - 2 * n) / 32767);
    const int64_t qStart = nextRandom() * ((length - n) / 32767);
    TableReader p(placement, pStart), q(value, qStart);
    for (int64_t x0 = 0; x0 < extent; x0 += n) {
      if (p.next() >= g.dotThreshold) continue;
      const uint8_t level = q.next();
      for (int64_t i = 0; i < n && y0 + i < extent; ++i)
        for (int64_t j = 0; j < n && x0 + j < extent; ++j)
          if (p.next() < g.fillThreshold) tile[(y0 + i) * rowLength + x0 + j] = level;
    }
  }
}

// Each tile takes a random window of (brush size + 25)^2 grey bytes, copied
// into the tile as a max-brush x max-brush image.
void tilesFromGrey(const uint8_t *grey, int32_t width, int32_t height, int32_t rowLength) {
  auto &e = engine();
  const int32_t extent = brushSizeInUse() + 25;
  const int32_t spanX = width - extent, spanY = height - extent;
  if (spanX <= 0 || spanY <= 0) return;
  const int32_t maxBrush = e.doc.maxBrushSize;
  for (int32_t t = 0; t < kGritTileCount; ++t) {
    uint8_t *tile = startTile(t);
    const int32_t x = nextRandom() % spanX;
    const int32_t y = nextRandom() % spanY;
    overlayBlockCopy(tile, maxBrush, maxBrush, maxBrush, grey + size_t(y) * rowLength + x, extent, extent,
                     rowLength, 0, 0, 1);
  }
  e.brush.settings.drawingLength = e.brush.gritState.changeLength;
}

// A rendered script image tiled over the canvas, then windows of its grey.
void grainFromScript(const Rgba32Image &image) {
  Buffer<uint8_t> canvas, grey;
  if (!image.pixels || !canvas.tryAllocate(size_t(kGrainCanvas) * kGrainCanvas * 4)) return;
  const int32_t row = 4 * kGrainCanvas;
  for (int32_t x = 0; x < kGrainCanvas; x += image.width)
    for (int32_t y = 0; y < kGrainCanvas; y += image.height)
      overlayBlockCopy(canvas.data(), kGrainCanvas, kGrainCanvas, row, image.pixels.data(), image.width,
                       image.height, 4 * image.width, x, y, 4);
  if (!grey.tryAllocate(size_t(kGrainCanvas) * kGrainCanvas)) return;
  greyFromRGBA32(canvas.data(), kGrainCanvas, kGrainCanvas, row, grey.data(), kGrainCanvas);
  tilesFromGrey(grey.data(), kGrainCanvas, kGrainCanvas, kGrainCanvas);
}

void grainFromFile(const Rgba32Image &image) {
  Buffer<uint8_t> grey;
  if (!grey.tryAllocate(size_t(image.width) * size_t(image.height))) return;
  greyFromRGBA32(image.pixels.data(), image.width, image.height, 4 * image.width, grey.data(), image.width);
  tilesFromGrey(grey.data(), image.width, image.height, image.width);
}

}  // namespace

void requireGritTiles() {
  for (const auto &tile : engine().brush.grit)
    if (!tile || tile.size() < tileBytes()) raiseFault();
}

// Each n x n cell gets a grain with probability about threshold / 255; each
// of its pixels is filled with probability about fill threshold / 255 with
// the grain's one level 0-253.
void makeDotGrit() {
  auto &e = engine();
  requireGritTiles();
  if (!usableTable(e.random.placement) || !usableTable(e.random.value)) raiseFault();
  const int64_t n = e.brush.gritState.dotSize;
  const int64_t extent = int64_t(brushSizeInUse()) + 25;
  if (n <= 0) return;
  for (int32_t t = 0; t < kGritTileCount; ++t) dotGritTile(startTile(t), n, extent, e.doc.maxBrushSize);
  e.brush.settings.drawingLength = e.brush.gritState.changeLength;
}

void makeGrainTexture(const char *name) {
  requireGritTiles();
  Rgba32Image image;
  switch (loadImageSource(name, true, image)) {
    case SourceKind::Script: grainFromScript(image); break;
    case SourceKind::File: grainFromFile(image); break;
    case SourceKind::None: break;
  }
}

}  // namespace mur
