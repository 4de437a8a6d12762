// The screen as the platform gives it: the X server's root window of the
// default screen, when DISPLAY names one.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur::platform {

// The root window as a packed top-down bitmap (a 40-byte header with the
// screen's red, green and blue masks, 16 or 32 bits a pixel), ready for the
// bitmap decoder. False when DISPLAY is unset, the server cannot be reached,
// refuses the grab or its pixel layout is not one of true colour; an X error
// during the grab is caught here and never reaches the host's handler.
// Throws std::bad_alloc when the bitmap cannot be had.
bool captureScreenDib(Buffer<uint8_t> &dib);

namespace screen_seam {
// Tests: grab this size from (0, 0) instead of the screen's (0, 0: the
// screen's own), to make the server refuse.
void setCaptureSize(int32_t width, int32_t height) noexcept;
}  // namespace screen_seam

}  // namespace mur::platform
