// Pushing the picture of the current layer from one point toward another,
// through the RGBA32 work buffers.
#pragma once

#include <cstdint>

namespace mur {

// Pushes the source RGBA32 work buffer's picture at (x1, y1) toward
// (x2, y2) (see PointPush) into the destination buffer and writes that into
// the current layer through the selection. The push runs on a premultiplied
// copy of the part of the source it reads, so the host's source stays as it
// was; outside the push's disc the destination is the source unchanged.
// Nothing changes without both buffers, for a push of zero length or one
// that misses the document. Throws std::bad_alloc when a copy cannot be had
// (nothing is written then).
void warpPointToPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace mur
