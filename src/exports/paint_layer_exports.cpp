// The paint layer (stroke buffer) and the whole-image alpha operations.
#include "brush/alpha_ops.h"
#include "brush/paint_layer.h"
#include "exports/guard.h"

using namespace mur;

// The mode is chosen by name and the opacity is given in percent; both are handed on unchanged, so
// range and name checks belong to createPaintLayer.
MUR_EXPORT void MUR_CreatePaintLayer(int32_t opacityPercent, const char *modeName) {
  createPaintLayer(opacityPercent, modeName);
}

MUR_EXPORT void MUR_ClearPaintLayer(void) { clearPaintLayer(); }

MUR_EXPORT void MUR_ClearPaintLayer_old(void) { clearPaintLayerOld(); }

MUR_EXPORT void MUR_DeletePaintLayer(void) { deletePaintLayer(); }

MUR_EXPORT void MUR_BlurPaintLayerAlpha(void) {
  // This is the one call in the group that runs inside guard; the others go straight to their
  // functions.
  guard("BlurPaintLayerAlpha Excpt", [] { blurPaintLayerAlpha(); });
}

MUR_EXPORT void MUR_InvertAlpha(int32_t slot) { invertAlpha(slot); }

// The buffer arrives without width, height or stride, so the host has no way to state its extent
// in this call.
MUR_EXPORT void MUR_InvertAlpha_RGBA32(void *rgba32) { invertAlphaRGBA32(static_cast<uint8_t *>(rgba32)); }

MUR_EXPORT void MUR_SetLayerAlpha(int32_t slot, int32_t alpha) { setLayerAlpha(slot, alpha); }

MUR_EXPORT void MUR_NormalizeLayerAlpha(int32_t slot) { normalizeLayerAlpha(slot); }

MUR_EXPORT void MUR_SetColorAlpha(int32_t red, int32_t green, int32_t blue) { setColorAlpha(red, green, blue); }

MUR_EXPORT void MUR_SetColorAlphaRGBABuf(void *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                                         int32_t blue) {
  // Here the size is explicit but there is no stride argument, so row padding cannot be described
  // to the function.
  setColorAlphaRGBABuf(static_cast<uint8_t *>(rgba32), width, height, red, green, blue);
}

MUR_EXPORT void MUR_SetColorRGBABuf(void *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                                    int32_t blue) {
  setColorRGBABuf(static_cast<uint8_t *>(rgba32), width, height, red, green, blue);
}

MUR_EXPORT void MUR_SetAlphaFromRGBAImageColor(void *rgba32, int32_t red, int32_t green, int32_t blue) {
  // As with MUR_InvertAlpha_RGBA32, only the pointer is passed and no size, in contrast to the two
  // Buf calls above.
  setAlphaFromRGBAImageColor(static_cast<uint8_t *>(rgba32), red, green, blue);
}
