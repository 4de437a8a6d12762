#include "brush/dab.h"

#include <algorithm>

#include "brush/brush_settings.h"
#include "brush/dab_context.h"
#include "brush/mix_channels.h"
#include "core/engine_state.h"
#include "core/random.h"

namespace mur {
namespace {

constexpr int32_t kMaxGritOffset = 24;  // rows and columns a tile change may shift

int32_t clampWeight(int32_t w) { return std::clamp(w, 0, 256); }

void widen(Rect &r, const DabContext &c) {
  r.left = std::min(r.left, c.left);
  r.top = std::min(r.top, c.top);
  r.right = std::max(r.right, c.right);
  r.bottom = std::max(r.bottom, c.bottom);
}

// The per-dab colour shift of the colour variation: k * 256 on every channel.
void varyPerDab(uint32_t *channels, int count) {
  const int32_t v = engine().brush.settings.colourVary;
  if (v <= 0) return;
  const int64_t k = int64_t(v / 2) - nextRandom() % v;
  for (int i = 0; i < count; ++i) channels[i] = mix::clamp16(int64_t(channels[i]) + k * 256);
}

// Moves the grain to another tile at a random offset once the stroke has
// used up the drawing length.
void changeGritTile() {
  auto &br = engine().brush;
  if (br.gritState.dotSize == 0 || br.settings.drawingLength >= 1) return;
  int32_t tile;
  do tile = nextRandom() % kGritTileCount;
  while (tile == br.gritState.tile);
  const size_t row = size_t(nextRandom() % 25), column = size_t(nextRandom() % 25);
  br.gritState.tile = tile;
  br.gritState.offset = row * size_t(std::max(engine().doc.maxBrushSize, 0)) + column;
  br.settings.drawingLength = br.gritState.changeLength;
}

// The grit position when grit is on and its tile can hold every read of a
// dab (an offset kept from a larger document is dropped).
const uint8_t *gritPosition() {
  const auto &e = engine();
  const GritState &g = e.brush.gritState;
  if (g.dotSize == 0) return nullptr;
  const Buffer<uint8_t> &tile = e.brush.grit[g.tile];
  const size_t maxBrush = size_t(std::max(e.doc.maxBrushSize, 0));
  const size_t side = maxBrush + 25;
  if (!tile || tile.size() < side * side) return nullptr;
  const size_t offset = g.offset <= kMaxGritOffset * maxBrush + kMaxGritOffset ? g.offset : 0;
  return tile.data() + offset;
}

// A variation table is used only when it holds every read a dab makes:
// positions are drawn below the maximum brush size and advance at most S a row.
const uint8_t *usableTable(const RandomByteTable &t, int32_t vary, const DabContext &c) {
  if (vary <= 0 || !t.bytes || t.length <= 0 || size_t(t.length) > t.bytes.size()) return nullptr;
  return int64_t(t.length) >= int64_t(c.tablePick) + c.scaled + 1 ? t.bytes.data() : nullptr;
}

// Clipping, sampling and settings shared by colour and mask dabs. False when
// the brush cannot be sampled at all (no shape plane).
bool prepare(DabContext &c, int32_t x, int32_t y) {
  auto &e = engine();
  const BrushSettings &s = e.brush.settings;
  if (!e.brush.shape) return false;
  const int32_t maxBrush = std::max(e.doc.maxBrushSize, 0);
  c.brushSize = brushSizeInUse();
  c.scaled = std::clamp(s.scaledSize, 0, std::min(c.brushSize, kScaleMapSize));
  c.map = s.scaleMap;
  c.identityMap = true;
  for (int32_t i = 0; i < c.scaled && c.identityMap; ++i) c.identityMap = s.scaleMap[i] == i;
  c.shape = e.brush.shape.data();
  c.shapeStride = maxBrush;
  c.rotationCentre = c.brushSize / 2;
  c.docWidth = e.doc.width;

  const int64_t h = c.scaled / 2;
  const int64_t left = int64_t(x) - h, top = int64_t(y) - h;
  const int64_t right = std::min<int64_t>(left + c.scaled, e.doc.width);
  const int64_t bottom = std::min<int64_t>(top + c.scaled, e.doc.height);
  c.sx0 = (left < 0 && -left < c.scaled) ? s.scaleMap[-left] : 0;
  c.firstRow = top < 0 ? int32_t(std::min<int64_t>(-top, c.scaled)) : 0;
  // Clipped extents stay in 32 bits: far-away dabs are empty, not wrapped.
  c.left = int32_t(std::clamp<int64_t>(left, 0, e.doc.width));
  c.top = int32_t(std::clamp<int64_t>(top, 0, e.doc.height));
  c.right = int32_t(std::clamp<int64_t>(right, 0, e.doc.width));
  c.bottom = int32_t(std::clamp<int64_t>(bottom, 0, e.doc.height));
  return true;
}

// Coverage, grit, texture, rotation, variation and blending settings.
void prepareSampling(DabContext &c, bool maskDab) {
  auto &e = engine();
  const BrushSettings &s = e.brush.settings;
  c.grit = gritPosition();
  c.densityThreshold = s.densityThreshold;
  c.scaleByOpacity = s.opacityPercent < 100;
  c.opacityFactor = std::max(s.opacityFactor, 0);
  if (e.texture.plane && e.texture.plane.size() >= e.doc.pixelCount()) c.texture = e.texture.plane.data();
  if (!maskDab && e.mask.enabled && e.mask.plane && e.mask.plane.size() >= e.doc.pixelCount())
    c.mask = e.mask.plane.data();
  c.solid = s.solidBrushMode != 0;
  c.imageBrush = s.imageBrushMode != 0;
  c.rotate = s.rotateMode == 1;
  c.sine = s.rotationSin, c.cosine = s.rotationCos;
  c.tablePick = std::max(e.doc.maxBrushSize, 1);
  c.colourTable = usableTable(s.pixColourTable, s.pixColourVary, c);
  c.colourTableLength = s.pixColourTable.length, c.colourVary = s.pixColourVary;
  c.lumTable = usableTable(s.pixLumTable, s.pixLumVary, c);
  c.lumTableLength = s.pixLumTable.length, c.lumVary = s.pixLumVary;
  const size_t brushArea = size_t(c.shapeStride) * size_t(c.shapeStride);
  const bool blending = s.blendStrength != 0 && !s.blendDisabled;
  if (blending && e.brush.blend && e.brush.blend.size() >= brushArea * 4) c.blend = e.brush.blend.data();
  c.blendStride = 4 * c.shapeStride;
  c.remix = s.blendRemix != 0;
  c.blendStrength = clampWeight(s.blendStrength), c.blendComplement = clampWeight(s.blendComplement);
  c.primary = clampWeight(s.primaryStrength), c.primaryComplement = clampWeight(s.primaryComplement);
}

// The paint layer when it exists, else the current layer; null when the one
// that would be painted is not of the document's size.
LayerSlot *destination() {
  auto &e = engine();
  LayerSlot &paint = e.layers.paint;
  if (paint.hasPixels()) return isDocumentSized(paint) ? &paint : nullptr;
  LayerSlot *current = currentLayer();
  return current && isDocumentSized(*current) ? current : nullptr;
}

void endColourDab() {
  BrushSettings &s = engine().brush.settings;
  s.blendDisabled = s.maskMaker = s.eraseMode = 0;
}

}  // namespace

void drawDab(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) noexcept {
  auto &e = engine();
  BrushSettings &s = e.brush.settings;
  s.colour[0] = uint16_t(red & 0xFF00), s.colour[1] = uint16_t(green & 0xFF00);
  s.colour[2] = uint16_t(blue & 0xFF00), s.colour[3] = 65535;
  if (s.maskMaker) {
    drawMaskDab(x, y);
    return;
  }
  LayerSlot *dst = destination();
  DabContext c;
  if (!dst || !prepare(c, x, y)) {
    endColourDab();
    return;
  }
  for (int i = 0; i < 4; ++i) c.colour[i] = s.colour[i];
  varyPerDab(c.colour, 4);
  c.erase = s.eraseMode != 0;
  if (c.erase) c.colour[0] = c.colour[1] = c.colour[2] = 65535, c.colour[3] = 0;
  changeGritTile();
  widen(e.undo.changed, c);
  if (e.layers.paint.hasPixels()) widen(e.layers.paint.rect, c);
  if (c.top < c.bottom && c.left < c.right) {
    prepareSampling(c, false);
    c.dst = dst->px();
    c.mixType = s.mixType;
    c.mixValue = clampWeight(s.mixValue), c.mixComplement = clampWeight(s.mixComplement);
    c.mixShift = s.mixShift;
    c.banks = s.banks;
    c.colourLocked = s.colourLocked != 0;
    c.blobLocked = s.blobLocked != 0;
    const LayerSlot *current = currentLayer();
    c.writeAlpha = dst == &e.layers.paint ||
                   (current && !current->alphaLocked && s.alphaLocked == 0 && e.layers.currentNumber > 1);
    c.alphaLevel = uint32_t(std::clamp(s.alphaLevel, 0, 65535));
    paintDabRows(c);
  }
  endColourDab();
}

void drawMaskDab(int32_t x, int32_t y) noexcept {
  auto &e = engine();
  BrushSettings &s = e.brush.settings;
  uint32_t value = mix::maskGrey(s.colour);
  DabContext c;
  const bool planeOk = e.mask.plane && e.mask.plane.size() >= e.doc.pixelCount();
  if (!planeOk || !prepare(c, x, y)) {
    s.blendDisabled = 0;
    return;
  }
  varyPerDab(&value, 1);
  if (s.eraseMode) value = 65535;
  changeGritTile();
  widen(e.undo.changed, c);
  if (c.top < c.bottom && c.left < c.right) {
    prepareSampling(c, true);
    c.dst = e.mask.plane.data();
    paintMaskDabRows(c, value);
  }
  s.blendDisabled = 0;
}

}  // namespace mur
