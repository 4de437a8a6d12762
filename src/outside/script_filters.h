// The image-script library's filter effects, on images in the library's
// own order (blue, green, red, alpha), in place; alpha is kept unless said.
//
// 19  edges: slot 3 strength (0-255, default 128), slot 4 threshold in per
//     cent of full scale below which an edge is dropped (0-100, default 0),
//     slot 5 per cent of the original mixed back (0-100, default 0). The
//     edge is the Sobel magnitude of the grey, |gx| + |gy| x strength / 1020.
// 23  emboss: slot 3 depth (1-256 -> 0-100 of the relief), slot 4 light
//     azimuth in degrees, slot 5 elevation in degrees (0-90 used), slot 7 per
//     cent of colour (0: a grey relief, 100: the coloured one).
// 25  maximum, 26 minimum: slot 3 the window's reach plus one (1: unchanged),
//     every channel.
// 27  bump: slot 3 depth as for 23, slot 4 elevation in steps of 90/51
//     degrees (1-51), slot 5 light direction in steps of 7.2 degrees
//     (-25..25); the colour is shaded so that flat areas keep it.
// 28  colorize: slot 3 hue (0-255 for 0-360 degrees), slot 4 saturation
//     (0-255), slot 5 strength (0-255): each pixel moves toward the colour of
//     that hue and saturation at its own lightness.
#pragma once

#include <cstdint>

namespace mur::isl {

bool edgeEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t values[10]);
bool embossEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t values[10]);
bool maximumEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t values[10]);
bool minimumEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t values[10]);
bool bumpEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t values[10]);
bool colorizeEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t values[10]);

}  // namespace mur::isl
