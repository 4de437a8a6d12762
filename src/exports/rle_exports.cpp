// Run-length row codecs, layer and mask rows as streams, and whole layers as
// deflate-compressed RGBA32.
#include "core/rle_codec.h"
#include "core/rle_rows.h"
#include "document/compressed_layer.h"
#include "exports/guard.h"

using namespace mur;

namespace {
// These overloads only change the pointer's type; no bytes are converted or copied, so the wide
// buffers must be aligned for uint16_t.
const uint8_t *bytes(const void *p) { return static_cast<const uint8_t *>(p); }
uint8_t *bytes(void *p) { return static_cast<uint8_t *>(p); }
const uint16_t *values(const void *p) { return static_cast<const uint16_t *>(p); }
uint16_t *values(void *p) { return static_cast<uint16_t *>(p); }
}  // namespace

// ---- Row codecs ----

MUR_EXPORT int32_t MUR_RLECompressRGBA64ToRGBA32(const void *rgba64, void *stream, int32_t count) {
  // The stream's capacity is not passed, so the host must provide room for the longest encoding a
  // row of count pixels can produce. The encoder's result is narrowed to int32_t.
  return int32_t(encodeRGBARow(values(rgba64), bytes(stream), count));
}

MUR_EXPORT void MUR_RLEUncompressRGBA32ToRGBA64(const void *stream, void *rgba64, int32_t count) {
  // The count bounds the output row and the stream's length is not passed, so the count has to
  // match the one the row was encoded with.
  decodeRGBARow(bytes(stream), values(rgba64), count);
}

MUR_EXPORT int32_t MUR_RLECompressG16ToG8(const void *g16, void *stream, int32_t count) {
  return int32_t(encodeMaskRow(values(g16), bytes(stream), count));
}

MUR_EXPORT void MUR_RLEUncompressG8ToG16(const void *stream, void *g16, int32_t count) {
  // Mask rows have a codec of their own, so a stream from MUR_RLECompressRGBA64ToRGBA32 must not
  // be decoded here.
  decodeMaskRow(bytes(stream), values(g16), count);
}

// ---- Layer and mask rows ----

MUR_EXPORT int32_t MUR_GetRGBA32LayerLineRLE(void *stream, int32_t slot, int32_t row) {
  // The host passes the stream first, while the inner function wants slot, row and then stream.
  return encodeLayerRow(slot, row, bytes(stream));
}

MUR_EXPORT void MUR_PutRGBA32LayerLineRLE(const void *stream, int32_t slot, int32_t row) {
  decodeLayerRow(slot, row, bytes(stream));
}

// The mask is a single plane, so a row number is enough and no slot is given.
MUR_EXPORT int32_t MUR_GetMaskLineRLE(void *stream, int32_t row) { return encodeMaskPlaneRow(row, bytes(stream)); }

MUR_EXPORT void MUR_PutMaskLineRLE(const void *stream, int32_t row) { decodeMaskPlaneRow(row, bytes(stream)); }

// ---- Compressed layers ----

MUR_EXPORT int32_t MUR_GetRGBA32LayerCompressed(void *dst, int32_t, int32_t capacity, int32_t slot,
                                                int32_t setting) {
  // The capacity is handed on along with the destination, unlike in the row codecs. A failure
  // gives 0, and the second argument is ignored.
  return guardResult("GetRGBA32Layer Excpt", int32_t(0),
                     [&] { return getRGBA32LayerCompressed(bytes(dst), capacity, slot, setting); });
}

MUR_EXPORT void MUR_LoadRGBA32LayerCompressed(const void *src, int32_t, int32_t length, int32_t slot) {
  // Loading takes the compressed length as its third argument; the second is ignored here as well.
  guard("LoadRGBA32LayerCompressed Excpt", [&] { loadRGBA32LayerCompressed(bytes(src), length, slot); });
}
