// Lattice noise for the generated patterns: random values (value noise) or
// random gradients (Perlin's gradient noise) at the corners of a square
// lattice, blended across each cell, summed over octaves. Every corner's
// value is a hash of its lattice coordinates, so any pixel can be computed
// alone and the result never depends on the thread count.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::fx {

enum class Lattice { Value, Gradient };

struct Octave {
  double frequency;  // lattice cells a pixel (1 / the cell size in pixels)
  float amplitude;
  uint64_t seed;
};

// The plane (one byte a pixel) = the octaves' amplitude-weighted mean, in
// 0-255: value noise (cosine blend of values in [0, 1)) maps [0, 1) to
// 0-255; gradient noise (quintic blend, about -0.7 to 0.7) is centred on 128.
// False for an invalid plane, no octaves or more than 16, or no working memory.
bool fillLatticeNoise(const ImageView &plane, const Octave *octaves, int32_t count, Lattice kind) noexcept;

// Value noise at a point in lattice units, in [0, 1).
float valueNoiseAt(uint64_t seed, double x, double y);

}  // namespace mur::fx
