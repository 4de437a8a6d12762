// Rows of a layer slot and of the mask plane as run-length streams. A row
// holds the document's width, so only document-sized slots and a
// document-sized mask plane are read or written, and only rows inside them.
#pragma once

#include <cstdint>

namespace mur {

// The bytes written; 0 (nothing written) for an empty, unknown or
// differently sized slot, a missing mask plane or a row outside.
int32_t encodeLayerRow(int32_t slot, int32_t row, uint8_t *stream);
int32_t encodeMaskPlaneRow(int32_t row, uint8_t *stream);

// Nothing in the same cases.
void decodeLayerRow(int32_t slot, int32_t row, const uint8_t *stream);
void decodeMaskPlaneRow(int32_t row, const uint8_t *stream);

}  // namespace mur
