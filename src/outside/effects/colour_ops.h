// The imaging library's colour work on RGB(A) images (3 or 4 channels;
// alpha is never changed), on the engine's own colour models, and the
// combination of planes into an image. False, with the image untouched, for
// bad arguments or a failed allocation. Same bytes for any thread count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// In place: every pixel's hue in the engine's HSL model turned by
// hueDegrees (any value; whole turns drop out); saturation and lightness
// kept. options: reserved, 0.
bool adjustTint(const ImageView &image, int32_t hueDegrees, int32_t options);

// In place: the pixel's luma L mapped onto a ramp from black through the
// ink colour (at L = 128) to white: ink x L / 128 below, ink + (255 - ink) x
// (L - 128) / 127 above, rounded. inkColour = red + green x 256 + blue x
// 65536 (higher bits refused). options: reserved, 0.
bool duotone(const ImageView &image, uint32_t inkColour, int32_t options);

// Per tonal range, shifts in per cent of the full scale (-100..100,
// clamped): plus means more red, green, blue; minus more cyan, magenta,
// yellow.
struct BalanceShift {
  int32_t cyanRed = 0, magentaGreen = 0, yellowBlue = 0;
};
// In place: v' = v + 2.55 (shadows x (1 - t)^2 + midtones x 2t(1 - t) +
// highlights x t^2), t = v / 255, rounded and clamped, per colour channel;
// with preserveLuminosity 1 each pixel then moves back to its former luma;
// last, lightness (per cent, -100..100) adds 2.55 x lightness to every
// colour channel.
bool adjustColourBalance(const ImageView &image, const BalanceShift &shadows, const BalanceShift &midtones,
                         const BalanceShift &highlights, int32_t lightness, int32_t preserveLuminosity);

// A pale wash: the colour smoothed by a 3 x 3 median (style bit 0: 5 x 5),
// then moved towards white by strength / 2 (strength 0-1, clamped, NaN
// refused); style bit 1 darkens pigment edges by the difference between
// the luma and its 3 x 3 mean. Other style bits are refused.
bool watercolourTint(const ImageView &src, const ImageView &dst, float strength, int32_t style);

// Channel c of dst (c below dst.channels) = planes[c] where that plane is
// given; a null plane leaves its channel alone. Planes are one byte a pixel,
// planeRowBytes apart (at least the width). Only dst.channels entries are read.
bool combineImageChannels(const uint8_t *const planes[4], size_t planeRowBytes, const ImageView &dst);

}  // namespace mur::effects
