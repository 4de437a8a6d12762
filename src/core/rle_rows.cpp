/*
 * Connects the run-length codecs to the rows of layers and of the mask plane. Each call first
 * resolves its row to a pointer, then codes one document width from it. A row that cannot be
 * resolved encodes to 0 bytes and decodes to nothing.
 */
#include "core/rle_rows.h"

#include "core/engine_state.h"
#include "core/rle_codec.h"

namespace mur {
namespace {

uint16_t *layerRow(int32_t slot, int32_t row) {
  LayerSlot *s = documentSizedSlot(slot);
  if (!s || row < 0 || row >= s->height) return nullptr;
  return s->px() + size_t(row) * size_t(s->stride);
}

// The plane must hold the whole document, since rows are found by document width.
uint16_t *maskRow(int32_t row) {
  auto &e = engine();
  if (!e.mask.plane || e.mask.plane.size() < e.doc.pixelCount() || row < 0 || row >= e.doc.height) return nullptr;
  return e.mask.plane.data() + size_t(row) * size_t(e.doc.width);
}

}  // namespace

int32_t encodeLayerRow(int32_t slot, int32_t row, uint8_t *stream) {
  const uint16_t *px = layerRow(slot, row);
  return px ? int32_t(encodeRGBARow(px, stream, engine().doc.width)) : 0;
}

int32_t encodeMaskPlaneRow(int32_t row, uint8_t *stream) {
  const uint16_t *values = maskRow(row);
  return values ? int32_t(encodeMaskRow(values, stream, engine().doc.width)) : 0;
}

void decodeLayerRow(int32_t slot, int32_t row, const uint8_t *stream) {
  if (uint16_t *px = layerRow(slot, row)) decodeRGBARow(stream, px, engine().doc.width);
}

void decodeMaskPlaneRow(int32_t row, const uint8_t *stream) {
  if (uint16_t *values = maskRow(row)) decodeMaskRow(stream, values, engine().doc.width);
}

}  // namespace mur
