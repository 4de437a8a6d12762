// The image-script library's distortions: each moves the pixels of an
// RGBA32 image in place, all four channels alike (so a plane carried in any
// channel is distorted the same way), at the same size. Positions are pixel
// centres; the middle is ((width - 1) / 2, (height - 1) / 2). Unless said,
// sampling is bilinear and positions past an edge take the edge pixel.
// Settings of 0 that would divide (a radius, period, count or size) leave
// the image as it is.
//
// 6   twirl: slot 3 degrees at the middle (positive turns clockwise on
//     screen); slot 4 the radius in per cent of half the diagonal (1-100,
//     default 50); slot 5 the falloff (1-100, default 25): the angle at
//     distance d (in radii) is degrees x (1 - d)^(slot 5 / 25); slot 7
//     nonzero samples the nearest pixel.
// 13  sine distortion: rows move sideways by slot 5 x sin(2 pi (y + slot 8)
//     / slot 4) pixels and columns up and down by slot 6 x sin(2 pi (x +
//     slot 7) / slot 3); slot 9 nonzero samples the nearest pixel.
// 16  waves: slot 3 the wavelength and slot 4 the height, in tenths of a
//     pixel; slot 6 the direction the waves travel, in degrees; slot 5
//     nonzero makes them circles about the middle.
// 17  divider: slot 3 columns and slot 4 rows of cells, each showing the
//     whole image shrunk into it.
// 18  carpet: cells of slot 3 x slot 4 pixels from the top left, every other
//     column of cells mirrored left to right and every other row top to
//     bottom.
// 22  voxel: blocks of slot 3 pixels (default 8) each take the colour of
//     their middle pixel (nearest).
// 39  glass: slot 3 the seed; slot 4 the reach in hundredths of a pixel;
//     slot 5 the size of the glass's lumps in pixels (default 4): smooth
//     value noise of that cell moves each pixel up to the reach each way.
// 49  kaleidoscope: slot 3, slot 4 the centre in pixels; slot 5 wedges
//     about it, every one a copy of the first (mirrored in turn when slot 6
//     is 0, repeated as it is otherwise).
// 50  zoom: slot 3 the magnification, (slot 3 + 99) / 100 (1: the same
//     size; 1-10000); slot 4, slot 5 the point shown at the middle, in
//     thousandths of half the width and height from the middle; slot 7
//     nonzero samples the nearest pixel. What falls outside is transparent
//     black.
// 52  seamless: over a band of slot 3 pixels at every edge the image blends
//     into itself shifted by half its size, so its left edge continues its
//     right edge and its top its bottom; the band is at most half the size.
// 54  tilt: slot 3 tilts about the horizontal axis and slot 4 about the
//     vertical one, each -1000..1000 (0: flat): a perspective view of the
//     image tipped away on one side, transparent black where it uncovers.
// 56  scratch: slot 3 the seed; slot 4 scratches (0-1000) of slot 5 pixels
//     each in the direction slot 6 (degrees); along a scratch every pixel
//     takes the colour of its start. Slot 7 nonzero varies each direction by
//     up to 30 degrees; slot 9 nonzero makes the scratches 3 pixels wide.
#pragma once

#include <cstdint>

namespace mur::isl {

bool twirlEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool sineDistortionEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool wavesEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool dividerEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool carpetEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool voxelEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool glassEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool kaleidoscopeEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool zoomEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool seamlessEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool tiltEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);
bool scratchEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[10]);

}  // namespace mur::isl
