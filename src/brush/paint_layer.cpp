#include "brush/paint_layer.h"

#include "core/engine_state.h"

namespace mur {

void clearPaintLayer() noexcept {
  auto &e = engine();
  LayerSlot &paint = e.layers.paint;
  if (!paint.hasPixels()) return;
  paint.pixels.zero();
  paint.rect = Rect{e.doc.width, e.doc.height, 0, 0};
}

}  // namespace mur
