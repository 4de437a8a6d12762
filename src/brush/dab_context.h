// Everything one dab reads, gathered once before its rows: pointers into the
// planes it samples and writes, and the settings limited to their ranges, so
// the pixel loop tests nothing it could have decided up front.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

struct DabContext {
  // Geometry: the clipped dab, the first shape column and row-map index.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int64_t sx0 = 0;
  int32_t firstRow = 0;
  int32_t scaled = 0;     // S, the dab side
  int32_t brushSize = 0;  // n, the shape side in use
  const int32_t *map = nullptr;

  // Destination: RGBA64 rows (or mask values for a mask dab) of docWidth.
  uint16_t *dst = nullptr;
  int32_t docWidth = 0;

  const uint16_t *shape = nullptr;
  int32_t shapeStride = 0;  // the maximum brush size
  const uint8_t *grit = nullptr;  // the current grit position, or null (grit off)
  int32_t densityThreshold = 0;
  const uint8_t *texture = nullptr;  // document plane, or null
  const uint16_t *mask = nullptr;    // document plane, or null (disabled or a mask dab)
  uint16_t *blend = nullptr;         // blend buffer when blending is on, else null
  int32_t blendStride = 0;           // in 16-bit values

  // Coverage.
  bool scaleByOpacity = false;
  int32_t opacityFactor = 0;
  bool solid = false, imageBrush = false;
  bool rotate = false;
  float sine = 0, cosine = 0;
  int32_t rotationCentre = 0;

  // Colour.
  uint32_t colour[4] = {};  // the dab colour, after the per-dab variation
  int32_t primary = 0, primaryComplement = 0;  // 0: no primary colour
  const uint8_t *colourTable = nullptr;  // per-pixel variations, null when off
  int32_t colourTableLength = 0, colourVary = 0;
  const uint8_t *lumTable = nullptr;
  int32_t lumTableLength = 0, lumVary = 0;
  int32_t tablePick = 1;  // the maximum brush size: table positions are drawn below it

  // Compositing and writing.
  int32_t mixType = 0, mixValue = 0, mixComplement = 0, mixShift = 0;
  const uint16_t (*banks)[4] = nullptr;
  bool remix = false;
  int32_t blendStrength = 0, blendComplement = 0;
  bool erase = false, colourLocked = false, blobLocked = false, writeAlpha = false;
  uint32_t alphaLevel = 0;  // 0: off
};

// Paints the rows of a prepared colour dab.
void paintDabRows(DabContext &ctx);
// Paints the rows of a prepared mask dab; value is the dab's grey value.
void paintMaskDabRows(DabContext &ctx, uint32_t value);

}  // namespace mur
