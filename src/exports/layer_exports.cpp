// Layer table: creation, selection, options, swapping, whole-layer copies, texture plane.
#include "brush/texture.h"
#include "core/engine_state.h"
#include "core/layers.h"
#include "document/layer_ops.h"
#include "exports/guard.h"

using namespace mur;

// Creates, deletes, selects, swaps and copies layers held in numbered slots, and makes a texture
// from a slot. Most calls name their slot, while MUR_SetLayer changes the current layer, which
// other operations use when they carry no slot. Creating or deleting a layer and creating the
// texture run under guard; the other calls do not.
MUR_EXPORT int32_t MUR_CreateLayer(int32_t slot, int32_t width, int32_t height) {
  return guardResult("CreateLayer Excpt", 0, [&] { return createLayer(slot, width, height); });
}

MUR_EXPORT void MUR_DeleteLayer(int32_t slot) {
  guard("DeleteLayer Excpt", [&] { deleteLayer(slot); });
}

MUR_EXPORT void MUR_SetLayer(int32_t slot) { setLayer(slot); }

// This is the number of the current layer, not how many exist; MUR_GetLayerCount gives that.
MUR_EXPORT int32_t MUR_GetLayerNum(void) { return engine().layers.currentNumber; }

MUR_EXPORT int32_t MUR_GetLayerCount(void) { return layerCount(); }

MUR_EXPORT void MUR_SetLayerOptions(int32_t slot, int32_t visible, int32_t alphaLocked,
                                    int32_t opacityPercent, const char *modeName) {
  setLayerOptions(slot, visible, alphaLocked, opacityPercent, modeName);
}

MUR_EXPORT void MUR_SwapLayers(int32_t slotA, int32_t slotB) { swapLayers(slotA, slotB); }

// The pointer is untyped and has no size, so the host must provide room for the whole layer in the
// engine's own pixel format.
MUR_EXPORT void MUR_GetLayerData(void *dst, int32_t slot) { getLayerData(dst, slot); }

MUR_EXPORT void MUR_SetLayerData(const void *src, int32_t slot) { setLayerData(src, slot); }

MUR_EXPORT void MUR_CopyLayerData(int32_t srcSlot, int32_t dstSlot) { copyLayerData(srcSlot, dstSlot); }

// The four edges come back through the pointers, as the call itself returns nothing.
MUR_EXPORT void MUR_FindDataExtentsLayer(int32_t slot, int32_t *left, int32_t *top, int32_t *right,
                                         int32_t *bottom) {
  findDataExtents(slot, left, top, right, bottom);
}

MUR_EXPORT void MUR_SetAlphaLayerOpacity(int32_t opacityPercent) { setAlphaLayerOpacity(opacityPercent); }

MUR_EXPORT void MUR_CreateTexture(int32_t slot) {
  guard("CreateTexture Excpt", [&] { createTexture(slot); });
}

MUR_EXPORT void MUR_DeleteTexture(void) { deleteTexture(); }
