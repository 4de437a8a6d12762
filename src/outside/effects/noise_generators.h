// Noise patterns generated into an 8-bit plane (one byte a pixel), replacing
// what it held. Each has a fixed seed, so the same call gives the same plane
// every time. False, with the plane untouched, for an invalid or
// non-single-channel plane or a setting that is not a finite number.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// ISE3GenerateHugoNoise: fractal value noise, octaves 1-8 (out of range
// values are clamped) of cosine-blended random values. scale sets the
// first octave's cell size: 2^scale pixels (scale 0-12, clamped), so 0 is
// pixel-fine grain and 10 cells of 1024 pixels; each further octave halves
// the cell. persistence (0-1, clamped) is each octave's amplitude relative to
// the one before: 0 leaves the first octave only, 1 weighs all alike.
bool generateHugoNoise(const ImageView &plane, int32_t octaves, float scale, float persistence) noexcept;

// ISE3GeneratePerlinNoise: Perlin's gradient noise, first octave cells a
// quarter of the larger side (at least 8 pixels), halved per octave down to
// 2 pixels (at most 8 octaves), centred on grey 128. persistence as above.
bool generatePerlinNoise(const ImageView &plane, float persistence) noexcept;

}  // namespace mur
