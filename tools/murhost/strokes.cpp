#include "strokes.h"

#include <algorithm>
#include <cmath>

#include "murlib.h"

namespace murhost {

void stampDabs(const std::vector<PenPoint> &dabs, const StrokeBrush &brush) {
  for (const PenPoint &d : dabs) {
    const double pressure = std::clamp(d.pressure, 0.0, 1.0);
    const int opacity = int(brush.opacity * pressure + 0.5);
    if (opacity <= 0) continue;
    MUR_SetScaleSize(std::max(1, int(brush.size * pressure + 0.5)));
    MUR_SetAlpha(opacity);
    MUR_DecDrawingLength();  // the grit moves to another tile every few dabs
    const int x = int(std::floor(d.x + 0.5)), y = int(std::floor(d.y + 0.5));
    if (brush.pickup > 0) {
      // The current layer, not the paint layer: the stroke's own paint is
      // carried by the remix.
      MUR_MixBlendBufferSurface(x, y, brush.pickup);
      if (brush.tint > 0) MUR_DoColorBlendBuffer(x, y, brush.red, brush.green, brush.blue, 0, brush.tint);
    }
    // Dab colours are 16-bit values of which the engine keeps the high byte.
    MUR_DrawDabGrit(x, y, brush.red << 8, brush.green << 8, brush.blue << 8);
  }
}

void beginStroke() {
  MUR_CreatePaintLayer(100, "Normal");
  MUR_ClearBlendBuffer();
}

size_t paintStroke(const std::vector<PenPoint> &path, const StrokeBrush &brush, int slot) {
  if (path.empty()) return 0;
  beginStroke();
  DabSpacer spacer(brush.size);
  std::vector<PenPoint> dabs;
  for (const PenPoint &p : path) spacer.moveTo(p, dabs);
  stampDabs(dabs, brush);
  MUR_MergePaintLayer(slot);
  return dabs.size();
}

void setPaper(int slot, bool on) {
  MUR_SetLayerOptions(slot, on ? 1 : 0, 0, 100, "Texturize3");
  // Showing a texture layer that is not the current one makes the plane;
  // made here as well so it never depends on which layer is current.
  if (on) MUR_CreateTexture(slot);
}

}  // namespace murhost
