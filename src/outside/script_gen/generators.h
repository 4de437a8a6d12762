// The image-script library's generators: each draws over a packed image in
// the library's order (blue, green, red, alpha) in place, laying its colour
// on by a blend style (generator_support.h) where it draws. Slot 3 is the
// seed (the same seed draws the same picture) except for the sine plasma;
// "hard" slots turn antialiasing off when nonzero; "opacity variation" is
// the per cent by which each shape's strength may randomly fall short. The
// colour's three slots are red, green, blue (white when not set). Sizes are
// in pixels. Counts and lengths beyond the slot ranges are refused, so the
// work stays bounded.
//
// 1  lines: 14 style, 4 count, 5 length, 18 length variation %, 6 angle
//    (degrees), 17 angle variation %, 7 width, 15 hard, 16 square ends,
//    8-10 colour.
// 43 points: 12 style, 4 count, 5 radius, 14 radius variation %, 13 hard,
//    6-8 colour.
// 2  circles: 14 style, 4 count, 5 radius, 18 radius variation %, 7 outline
//    width, 17 opacity variation, 15 hard, 16 filled, 8-10 colour.
// 3  rectangles: 14 style, 4 count, 5 width, 6 height, 18 size variation %,
//    7 outline width, 17 opacity variation, 15 hard, 16 filled, 8-10 colour.
// 4  splines: 15 style, 4 count, 5 points a curve (2-64), 7 reach of each
//    step, 18 reach variation %, 8 width, 17 opacity variation, 16 hard,
//    9-11 colour.
// 37 worms: 14 style, 4 count, 5 length, 6 turning (tenths of a degree a
//    step at most), 7 width, 16 opacity variation, 15 hard, 8-10 colour.
// 59 fibers: 16 style, 4 count, 5 length, 6 curl, 12 length variation %,
//    7 width, 11 opacity variation, 8-10 colour.
// 58 trees: 15 style, 4 count, 19 branch angle (degrees), 5 trunk length,
//    6 levels of branching (1-10), 8 trunk width, 17 opacity variation,
//    16 hard, 9-11 colour.
// 20 blobs: 13 style, 4 count, 5 radius, 14 hard (discs, not soft blobs),
//    7-9 colour.
// 21 noise: 13 style, 4 cell width, 5 cell height, 6 strength %, 14 smooth
//    (cells blended bilinearly), 7-9 colour.
// 5  plasma: 11 style, 4 roughness (0-500), 12 turbulence, 5-7 colour.
// 24 sine plasma: 13 style, 3 waves across, 4 waves down, 5 and 6 phase
//    across and down (per cent of a wave), 7-9 colour.
// 55 fractal plasma: 10 style, 11 turbulence, 4-6 colour.
// 11 Perlin noise: 12 style, 4 feature size, 5 octaves (1-12), 13
//    turbulence, 6-8 colour.
// 42 pattern: 10 style, 6 kind (0 checks, 1 stripes, 2 grid, 3 dots), 3
//    cell size, 4 line or dot size (% of the cell), 12 turn (% of a
//    circle), 5 softness, 11 strength %, 13 inverted; drawn in white.
#pragma once

#include <cstdint>

namespace mur::isl {

bool linesEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool pointsEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool circlesEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool rectanglesEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool splinesEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool wormsEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool fibersEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool treesEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool blobsEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);

bool noiseEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool plasmaEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool sinePlasmaEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool fractalPlasmaEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool perlinEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);
bool patternEffect(uint8_t *bgra, int32_t width, int32_t height, const int32_t *values);

}  // namespace mur::isl
