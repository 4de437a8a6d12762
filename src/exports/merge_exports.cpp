// Merging layers into layers and host buffers, flattening, the stroke merge.
#include "core/merge.h"
#include "document/stroke_merge.h"
#include "exports/guard.h"

using namespace mur;

// The source slot comes first and the destination second; both are plain integers, so swapping
// them still compiles.
MUR_EXPORT void MUR_MergeLayer(int32_t srcSlot, int32_t dstSlot) { mergeLayer(srcSlot, dstSlot); }

MUR_EXPORT void MUR_MergeLayerIntoRect(int32_t slot, void *rgba64, int32_t x, int32_t y, int32_t width,
                                       int32_t height) {
  // The host's untyped buffer is taken as 16-bit values, so it must be aligned for uint16_t. The
  // position comes before the size in the argument order.
  mergeLayerIntoRect(slot, static_cast<uint16_t *>(rgba64), x, y, width, height);
}

MUR_EXPORT void MUR_MergeLayerInto(int32_t slot, void *rgba64) {
  mergeLayerInto(slot, static_cast<uint16_t *>(rgba64));
}

MUR_EXPORT void MUR_MergeRect(void *rgba64, int32_t x, int32_t y, int32_t width, int32_t height) {
  mergeRect(static_cast<uint16_t *>(rgba64), x, y, width, height);
}

MUR_EXPORT void MUR_Merge(void *rgba64) { merge(static_cast<uint16_t *>(rgba64)); }

MUR_EXPORT void MUR_MergePaintLayer(int32_t slot) { mergePaintLayer(slot); }

MUR_EXPORT int32_t MUR_GetColorAtMerged(int32_t x, int32_t y) {
  // Zero is the fallback on failure, so a caller cannot tell it from a merged colour of 0. Writing
  // int32_t(0) fixes the fallback's type.
  return guardResult("MUR_GetColorAtMerged Excpt", int32_t(0), [&] { return colorAtMerged(x, y); });
}
