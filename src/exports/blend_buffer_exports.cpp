// Blend buffers: pickups from the canvas, mixing, tinting and filtering the
// paint a smudge or mix tool carries.
#include "brush/blend_buffer.h"
#include "document/pickup_sources.h"
#include "exports/guard.h"

using namespace mur;

namespace {
// Feeds one shared blend buffer from several pixel sources through two operations, copyPickup and
// mixPickup. In each family one entry takes the host's own pointer, read as 16-bit channels, and
// the others ask a pickup source function for theirs. The remaining entries mask, tint, clear,
// fill or filter the buffer. Its contents outlast each call, so the order in which the host calls
// these matters.
const uint16_t *pixels(const void *source) { return static_cast<const uint16_t *>(source); }
}  // namespace

// The source stays const and comes without a size, so the host must supply pixels for whatever
// area copyPickup reads around x and y.
MUR_EXPORT void MUR_DoCopyBlendBuffer(int32_t x, int32_t y, void *source, int32_t weight, int32_t keepColour) {
  copyPickup(x, y, pixels(source), weight, keepColour);
}

MUR_EXPORT void MUR_CopyBlendBufferSurface(int32_t x, int32_t y, int32_t weight, int32_t keepColour) {
  copyPickup(x, y, surfacePickupSource(), weight, keepColour);
}

// The slot only selects the source. keepColour is fixed at 0 here; the host can choose it only in
// MUR_DoCopyBlendBuffer and MUR_CopyBlendBufferSurface.
MUR_EXPORT void MUR_CopyBlendBufferLayer(int32_t slot, int32_t x, int32_t y, int32_t weight) {
  copyPickup(x, y, slotPickupSource(slot), weight, 0);
}

MUR_EXPORT void MUR_CopyBlendBufferUnderLayer(int32_t x, int32_t y, int32_t weight) {
  copyPickup(x, y, underLayerPickupSource(), weight, 0);
}

MUR_EXPORT void MUR_CopyBlendBufferHistory(int32_t x, int32_t y, int32_t weight) {
  copyPickup(x, y, underLayerPickupSource(), weight, 0);
}

MUR_EXPORT void MUR_CopyBlendBufferTrace(int32_t x, int32_t y, int32_t weight) {
  copyPickup(x, y, tracePickupSource(), weight, 0);
}

MUR_EXPORT void MUR_DoCopyBlendBufferMask(int32_t x, int32_t y, int32_t weight) { maskPickup(x, y, weight); }

MUR_EXPORT void MUR_DoMixBlendBuffer(int32_t x, int32_t y, void *source, int32_t weight) {
  mixPickup(x, y, pixels(source), weight);
}

MUR_EXPORT void MUR_MixBlendBufferSurface(int32_t x, int32_t y, int32_t weight) {
  mixPickup(x, y, surfacePickupSource(), weight);
}

MUR_EXPORT void MUR_MixBlendBufferLayer(int32_t slot, int32_t x, int32_t y, int32_t weight) {
  mixPickup(x, y, slotPickupSource(slot), weight);
}

MUR_EXPORT void MUR_MixBlendBufferUnderLayer(int32_t x, int32_t y, int32_t weight) {
  mixPickup(x, y, underLayerPickupSource(), weight);
}

MUR_EXPORT void MUR_MixBlendBufferHistory(int32_t x, int32_t y, int32_t weight) {
  mixPickup(x, y, underLayerPickupSource(), weight);
}

MUR_EXPORT void MUR_MixBlendBufferTrace(int32_t x, int32_t y, int32_t weight) {
  mixPickup(x, y, tracePickupSource(), weight);
}

// The sixth argument is unnamed and ignored, but it must stay so that weight arrives seventh. A
// call with (10, 20, 255, 0, 0, 99, 50) drops the 99 and passes (10, 20, 255, 0, 0, 50) on.
MUR_EXPORT void MUR_DoColorBlendBuffer(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, int32_t,
                                       int32_t weight) {
  tintBlendBuffer(x, y, red, green, blue, weight);
}

MUR_EXPORT void MUR_ClearBlendBuffer(void) { clearBlendBuffer(); }

// The first two arguments are ignored: (1, 2, 3, 4) becomes fillBlendBuffer(3, 4).
MUR_EXPORT void MUR_FillBlendBuffer(int32_t, int32_t, int32_t third, int32_t fourth) {
  fillBlendBuffer(third, fourth);
}

MUR_EXPORT void MUR_FilterBlendBuffer(int32_t kind, int32_t level) { filterBlendBuffer(kind, level); }
