/*
 * Hands finished document-sized buffers to the loaders for the current layer, with masking on;
 * without a current layer or a buffer nothing is written. The RGBA32 path passes the smaller of
 * layer and document sizes.
 */
#include "document/work_commit.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/pixel_transfer.h"

namespace mur {

void commitRGBA32ToCurrentLayer(const uint8_t *rgba32) {
  LayerSlot *current = currentLayer();
  if (!current || !rgba32) return;
  const auto &d = engine().doc;
  loadRGBA32(*current, rgba32, d.width * 4, 0, 0, std::min(current->width, d.width),
             std::min(current->height, d.height), true);
}

void commitRGB24ToCurrentLayer(const uint8_t *rgb24) {
  LayerSlot *current = currentLayer();
  if (!current || !rgb24) return;
  loadRGB24(*current, rgb24, engine().doc.width * 3, true);
}

}  // namespace mur
