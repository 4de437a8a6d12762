// The coverage of one dab row, worked out for the whole row before any pixel
// is composited: shape samples, grit, opacity, texture, mask and solid mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brush/dab_context.h"

namespace mur {

constexpr int kMaxDabSide = 1000;

// 0 where the pixel is skipped; the sampled shape column and row go with it
// for the blend buffer (only filled in when the dab blends).
struct RowCoverage {
  uint16_t a[kMaxDabSide];
  uint16_t sx[kMaxDabSide], sy[kMaxDabSide];
};

// Row sy of the shape for count pixels from the dab's left column; rowBase
// is the document index of the row's column 0.
void rowCoverage(const DabContext &c, bool maskDab, int64_t sy, size_t rowBase, int32_t count, RowCoverage &row);

}  // namespace mur
