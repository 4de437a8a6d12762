// Work buffers and whole-document geometry.
#include "document/geometry.h"
#include "exports/guard.h"
#include "imaging/work_buffers.h"

using namespace mur;

namespace {
// Manages four engine-held work buffers, a source and a destination in 32-bit and 24-bit form, and
// changes the geometry of the document. A WorkBuffer value tells the shared allocate, free and set
// routines which buffer is meant. The geometry calls take only numbers and names, because the
// pixels are already in the engine. Allocation, freeing and geometry run under guard; setting,
// updating and masking the buffers do not.
const uint8_t *bytes(const void *p) { return static_cast<const uint8_t *>(p); }
}  // namespace

// Our imaging library keeps no state of its own to start or end.
MUR_EXPORT void MUR_IPLInit(int32_t) {}
MUR_EXPORT void MUR_IPLExit(void) {}

MUR_EXPORT void MUR_IPLAllocSrcBuffer32(void) {
  guard("IPLAllocSrcBuffer32 Excpt", [] { allocateWorkBuffer(WorkBuffer::Source32); });
}
// Takes no pointer, so the pixels come from the engine's own state. MUR_IPLSetSrcBuffer32 takes
// them from the host instead.
MUR_EXPORT void MUR_IPLUpdateSrcBuffer32(void) { updateSourceBuffer32(); }
// No size is passed, so the host's pixels must cover the extent of the work buffer.
MUR_EXPORT void MUR_IPLSetSrcBuffer32(const void *rgba32) { setWorkBuffer32(WorkBuffer::Source32, bytes(rgba32)); }
MUR_EXPORT void MUR_IPLFreeSrcBuffer32(void) {
  guard("IPLFreeSrcBuffer32 Excpt", [] { freeWorkBuffer(WorkBuffer::Source32); });
}
MUR_EXPORT void MUR_IPLAllocDstBuffer32(void) {
  guard("IPLAllocDstBuffer32 Excpt", [] { allocateWorkBuffer(WorkBuffer::Dest32); });
}
MUR_EXPORT void MUR_IPLSetDstBuffer32(const void *rgba32) { setWorkBuffer32(WorkBuffer::Dest32, bytes(rgba32)); }
MUR_EXPORT void MUR_IPLFreeDstBuffer32(void) {
  guard("IPLFreeDstBuffer32 Excpt", [] { freeWorkBuffer(WorkBuffer::Dest32); });
}
MUR_EXPORT void MUR_IPLAllocSrcBuffer24(void) {
  guard("IPLAllocSrcBuffer24 Excpt", [] { allocateWorkBuffer(WorkBuffer::Source24); });
}
MUR_EXPORT void MUR_IPLFreeSrcBuffer24(void) {
  guard("IPLFreeSrcBuffer24 Excpt", [] { freeWorkBuffer(WorkBuffer::Source24); });
}
MUR_EXPORT void MUR_IPLAllocDstBuffer24(void) {
  guard("IPLAllocDstBuffer24 Excpt", [] { allocateWorkBuffer(WorkBuffer::Dest24); });
}
MUR_EXPORT void MUR_IPLFreeDstBuffer24(void) {
  guard("IPLFreeDstBuffer24 Excpt", [] { freeWorkBuffer(WorkBuffer::Dest24); });
}
// Works on the source work buffer, which therefore needs its pixels before this call.
MUR_EXPORT void MUR_ApplyMaskToAlpha_IPLSrcRGBA(void) { applyMaskToSourceAlpha(); }

// The argument chooses the direction: true flips horizontally and false vertically.
MUR_EXPORT void MUR_IPLFlipHorizontal(void) { guard("IPLFlipHorizontal Excpt", [] { flipLayers(true); }); }
MUR_EXPORT void MUR_IPLFlipVertical(void) { guard("IPLVlipVertical Excpt", [] { flipLayers(false); }); }
MUR_EXPORT void MUR_IPLResize(int32_t width, int32_t height, const char *filterName) {
  guard("IPLResize Excpt", [&] { resizeLayers(width, height, filterName); });
}
// The third argument is ignored: (300, 200, 7) becomes seamCarveLayers(300, 200).
MUR_EXPORT void MUR_IPLSeamCarvingRGBA(int32_t width, int32_t height, int32_t /*unused*/) {
  guard("IPLResize Excpt", [&] { seamCarveLayers(width, height); });
}
// Takes an anchor name where MUR_IPLResize takes a filter name. Both are plain strings, so the
// compiler cannot catch a mix-up.
MUR_EXPORT void MUR_IPLResizePage(int32_t width, int32_t height, const char *anchor) {
  guard("IPLResizePage Excpt", [&] { resizePage(width, height, anchor); });
}
// The last two arguments are edges, not a width and height.
MUR_EXPORT void MUR_IPLCrop(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  guard("IPLCrop Excpt", [&] { cropLayers(left, top, right, bottom); });
}
// The argument is true for a right turn and false for a left one.
MUR_EXPORT void MUR_IPLRotateLeft(void) { guard("IPLRotateLeft Excpt", [] { rotateLayers(false); }); }
MUR_EXPORT void MUR_IPLRotateRight(void) { guard("IPLRotateRight Excpt", [] { rotateLayers(true); }); }
// Affects the current layer only, unlike the flips, rotations, resize and crop, which go to
// routines for the layers together.
MUR_EXPORT void MUR_IPLPan(int32_t dx, int32_t dy, int32_t mode, int32_t r, int32_t g, int32_t b, int32_t a,
                           int32_t applyMaskAndTexture) {
  guard("IPLPan Excpt", [&] { panCurrentLayer(dx, dy, mode, r, g, b, a, applyMaskAndTexture); });
}
