/*
 * Merges the stroke's paint layer or a packed RGBA32 buffer into a slot, checking first that the
 * target has pixels.
 */
#include "document/stroke_merge.h"

#include "brush/paint_layer.h"
#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/merge.h"
#include "core/pixel_transfer.h"
#include "imaging/mask_texture_weight.h"

namespace mur {

void mergePaintLayer(int32_t slot) {
  if (!slotWithPixels(slot) || !engine().layers.paint.hasPixels()) return;
  blendPaintLayerInto(slot);
  clearPaintLayer();
}

void loadRGBA32Merged(int32_t slot, uint8_t *rgba32, int32_t width, int32_t height, bool masked) {
  // The merge reads the whole document from the buffer and the slot.
  LayerSlot *dst = documentSizedSlot(slot);
  if (!dst || !rgba32) return;
  if (masked) adjustRGBA32ByMaskAndTexture(rgba32, width, height);
  // Cleared before the merge, since the current layer may be the target slot itself; clearing
  // later would wipe what was loaded.
  if (LayerSlot *current = currentLayer()) clearLayerMasked(*current, 0, 0, 0, 0);
  mergeRGBA32IntoLayer(rgba32, dst->px(), kModeNormal, kModeNormal, 256, dst->alphaLocked != 0);
}

}  // namespace mur
