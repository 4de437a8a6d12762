// Painting strokes through the engine: dabs placed by a DabSpacer, stamped
// into the paint layer with the pen's pressure, merged when the stroke ends.
#pragma once

#include <cstddef>
#include <vector>

#include "stroke_path.h"

namespace murhost {

struct StrokeBrush {
  int size = 24;        // the dab's side at full pressure, in pixels
  int opacity = 100;    // percent at full pressure
  int red = 0, green = 0, blue = 0;  // 0-255
  // Blend-buffer tools (BuiltInTool::pickup and tint): 0 paints the colour.
  int pickup = 0, tint = 0;
};

// Pressure scales each dab's side (MUR_SetScaleSize) and its opacity
// (MUR_SetAlpha); a dab of no pressure is not stamped. A blend-buffer brush
// mixes the current layer under each dab into its carried paint first.
void stampDabs(const std::vector<PenPoint> &dabs, const StrokeBrush &brush);

// A fresh paint layer, and a blend buffer that carries nothing from the
// last stroke: its first pickup takes the canvas as it is.
void beginStroke();

// A whole stroke along the polyline: a fresh paint layer, the spaced dabs,
// then the merge into the slot.
// Returns the number of dabs.
size_t paintStroke(const std::vector<PenPoint> &path, const StrokeBrush &brush, int slot);

// The texture layer in the slot thins dabs while it is shown: the engine
// keeps a texture plane made from it only while it is visible.
void setPaper(int slot, bool on);

}  // namespace murhost
