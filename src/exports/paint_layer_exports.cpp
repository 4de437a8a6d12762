// The paint layer: the stroke buffer.
#include "brush/paint_layer.h"
#include "exports/guard.h"

using namespace mur;

MUR_EXPORT void MUR_CreatePaintLayer(int32_t opacityPercent, const char *modeName) {
  createPaintLayer(opacityPercent, modeName);
}

MUR_EXPORT void MUR_ClearPaintLayer(void) { clearPaintLayer(); }

MUR_EXPORT void MUR_ClearPaintLayer_old(void) { clearPaintLayerOld(); }

MUR_EXPORT void MUR_DeletePaintLayer(void) { deletePaintLayer(); }

MUR_EXPORT void MUR_BlurPaintLayerAlpha(void) {
  guard("BlurPaintLayerAlpha Excpt", [] { blurPaintLayerAlpha(); });
}
