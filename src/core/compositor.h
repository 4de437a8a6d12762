// The view compositor: the visible layers and the stroke in progress,
// composited over a checkerboard into the host's 24-bit view.
#pragma once

#include <cstdint>

namespace mur {

// Renders the document area at (x, y) of width x height document pixels into
// blue, green, red rows `stride` bytes apart (row k at bgr24 + k * stride, so a
// negative stride fills a bottom-up bitmap), scaled by the view's
// magnification or reduction and limited to the view size. Allocates nothing.
void render(uint8_t *bgr24, int32_t stride, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace mur
