// The imaging library's tone maps: each builds a 256-entry table per channel
// and maps the image through it, in place, in row bands. Without a channel
// mask only the colour channels change (effect_support.h). False, with the
// image untouched, for bad arguments.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// Channel c (0-3) through tables[c]; a null table leaves the channel alone.
// options: reserved, 0.
bool applyLuts(const ImageView &image, const uint8_t *const tables[4], int32_t options);

// v' = (v - pivot) x f + pivot + brightness x 255, rounded and clamped, with
// brightness and contrast in -1..1 (clamped, NaN refused); f = 1 / (1 - c)
// for c >= 0 (256 at c = 1: a threshold), 1 + c below (c = -1: flat).
// pivotAtMidGrey 1: the pivot is 128; 0: the rounded mean of the colour
// channels over the image.
bool adjustBrightnessContrast(const ImageView &image, double brightness, double contrast, int32_t pivotAtMidGrey);

// v' = 255 x (v / 255)^(1 / gamma), rounded, so gamma above 1 brightens;
// exponentIsGamma 1 uses gamma itself as the exponent instead. gamma is
// limited to 0.01-100 (NaN refused).
bool adjustGamma(const ImageView &image, double gamma, int32_t exponentIsGamma);

// The selected channels become 255 where lo <= v <= hi, 0 elsewhere (lo and
// hi limited to 0-255; lo above hi selects nothing).
bool thresholdFilter(const ImageView &image, int32_t lo, int32_t hi, uint32_t channelMask);

// v' = 255 - v. options: reserved, 0.
bool invertImage(const ImageView &image, int32_t options);

// `levels` evenly spaced levels per channel (2-255; below 2 takes 4):
// v' = round(round(v (n - 1) / 255) x 255 / (n - 1)).
bool posterize(const ImageView &image, int32_t levels);

// Levels above threshold (1-255; 0 or less takes 127) are inverted:
// v' = 255 - v where v > threshold.
bool solarize(const ImageView &image, int32_t threshold);

}  // namespace mur::effects
