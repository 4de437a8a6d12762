// The image-script library's tile effects, on packed 4-byte pixels in place
// (every channel alike unless said). Shifts and ripples wrap around the
// image, so a seamless tile stays seamless.
//
// 54 shift: 3 columns right, 4 rows down (any integers, wrapped).
// 49 placed shift: 3 and 4 as for 54; 5 mode, 1 the shift alone, 2 the
//    shift and a left-right mirror; 6 reserved, 0.
// 16 ripple: 3 wavelength in tenths of a pixel (1-100000), 4 amplitude in
//    pixels (0-1000), 5 edges, 1 wrapped, 0 repeated; 6 direction, 0 both
//    ways, 1 rows move across, 2 columns move down. Nearest pixel.
// 13 box blur: 3 and 4 reach across and down (0-1000), 5 and 6 passes
//    across and down (1-8; four passes are close to a Gaussian), 7 and 8 a
//    shift after it (as for 54), 9 edges, 1 wrapped, 0 repeated.
// 6  hue cycle: the hue of each pixel (bytes 2, 1, 0 as red, green, blue)
//    turned by 3 degrees (-3600..3600) times the fraction of the way along
//    4 cycles across plus 5 cycles down (0-100 each); 7 keep, 1 keeps the
//    saturation, 0 makes it full. Alpha kept.
#pragma once

#include <cstdint>

namespace mur::isl {

bool shiftEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t *values);
bool placedShiftEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t *values);
bool rippleEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t *values);
bool boxBlurEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t *values);
bool hueCycleEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t *values);

}  // namespace mur::isl
