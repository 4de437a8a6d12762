// The brush, tool and grit settings and the brush-shape source cache. Every
// setting is stored once, with the values derived from it, so a dab reads
// them without recomputing anything. Settings outlive documents.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/alloc.h"
#include "core/random_table.h"

namespace mur {

constexpr int kScaleMapSize = 1000;
constexpr int kBrushSizeLimit = 1000;  // the scale map has no room beyond
constexpr int kShapeNameSize = 1024;   // cached source names are shorter

struct BrushSettings {
  uint16_t colour[4] = {};    // r, g, b, a; a is 65535 after every set
  uint16_t banks[4][4] = {};  // the four bank colours, same layout
  int32_t shapeBlur = 0;
  int32_t blendStrength = 0, blendComplement = 0;      // weights out of 256
  int32_t primaryStrength = 0, primaryComplement = 0;  // complements only recomputed above 0
  uint8_t blendRemix = 0;
  int32_t densityThreshold = 0;  // density - 1
  int32_t opacityPercent = 0;
  int32_t opacityFactor = 0;  // percent * 1.28, truncated
  int32_t colourVary = 0;
  int32_t alphaLocked = 0, colourLocked = 0, blobLocked = 0;
  int32_t alphaLevel = 0;  // above 0: the alpha dabs write
  int32_t imageBrushMode = 0, solidBrushMode = 0;
  int32_t rotateMode = 0;  // 1: the shape is sampled rotated
  int32_t rotationDegrees = 0;
  float rotationRadians = 0, rotationSin = 0, rotationCos = 0;
  int32_t mixType = 0, mixValue = 0, mixComplement = 0, mixShift = 0;
  int32_t size = 0;        // as set; brushSizeInUse() limits it
  int32_t scaledSize = 0;  // side of the stamped dab
  int32_t scaleMap[kScaleMapSize] = {};  // dab row/column -> shape row/column
  int32_t pixColourVary = 0;
  RandomByteTable pixColourTable;  // modulus 1000 (low 8 bits), 3 x max brush size
  int32_t pixLumVary = 0;
  RandomByteTable pixLumTable;  // modulus 256, 3 x max brush size
  int32_t drawingLength = 0;    // dabs left before the grit tile changes
  // One-dab flags.
  uint8_t blendDisabled = 0, maskMaker = 0, eraseMode = 0;
};

// Shape profile set by tool set-up.
struct ShapeProfile {
  float strength = 0;  // multiplies every coverage value
  uint8_t rimSoftness = 0;  // soft rim width in 255ths of the radius
  uint8_t inverted = 0;
};

// The last image a brush shape was made from, after its rotation effect.
struct ShapeSourceCache {
  char name[kShapeNameSize] = {};
  Buffer<uint8_t> image;  // RGBA32, width x height
  int32_t width = 0, height = 0;
  int32_t effect = 0;
};

struct GritState {
  int32_t dotSize = 0;  // 0: grit off
  int32_t dotThreshold = 0, fillThreshold = 0;
  int32_t changeLength = 0;  // MUR_DecDrawingLength steps per tile
  // Where the current dab's grain starts: a tile and an offset into it, so
  // nothing dangles when the tiles are re-made.
  int32_t tile = 0;
  size_t offset = 0;
};

}  // namespace mur
