// The imaging library's rotation of packed RGBA32 images by any angle about
// their centre, into a caller's buffer of the rotated size.
#pragma once

#include <cstdint>

namespace mur {

// The size that holds a w x h image turned by radians: each side
// trunc(|w cos| + |h sin| + 0.5) (and the other way), at least 1. False for
// an empty image, an angle that is not finite, or a size whose RGBA32 bytes
// do not fit 31 bits.
bool rotatedPixelSize(int32_t w, int32_t h, float radians, int32_t &rw, int32_t &rh);

// src (w x h) turned counter-clockwise as seen on screen by radians into dst
// (rw x rh, centres matched). Destination pixels whose source position lies
// outside the image keep what dst held. quality 0 takes the nearest source
// pixel; any other quality interpolates bilinearly in 8-bit fixed point,
// the pixels outside counting as transparent black (colours are taken as
// they are: premultiply around the call to keep edges clean). Same bytes
// for any thread count.
bool rotateRGBA32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, int32_t rw, int32_t rh, float radians,
                  int32_t quality);

}  // namespace mur
