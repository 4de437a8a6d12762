// The canvases a blend-buffer pickup reads: the current layer, a slot, the
// trace layer and the under-layer (the undo back buffer: the current layer
// as it was before the stroke, so a pickup there never sees the stroke's own
// paint). Each is a document-sized RGBA64 image, or null when there is none
// of that size.
#pragma once

#include <cstdint>

namespace mur {

const uint16_t *surfacePickupSource();
const uint16_t *slotPickupSource(int32_t slot);
const uint16_t *tracePickupSource();
const uint16_t *underLayerPickupSource();

}  // namespace mur
