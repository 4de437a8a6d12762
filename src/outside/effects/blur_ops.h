// The imaging library's blurs: plain, stronger, motion (linear, radial,
// zoom) and edge-keeping (bilateral). Source and destination have one shape;
// channel masks as in effect_support.h. False, with the destination
// untouched, for bad arguments or a failed allocation. Results are the same
// bytes for any thread count.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// Gaussian blur of sigma amount / 100 (the library blur of outside/blur.h:
// amount 0 or less copies, above 10000 acts as 10000).
bool blurImage(const ImageView &src, const ImageView &dst, int32_t amount, uint32_t channelMask);

// A Gaussian of radius 0-max(w, h) pixels (kernel 2 x radius + 1, OpenCV's
// sigma for that size), mixed with the source by strength (0 = source,
// 1 = fully blurred; clamped to 0-1, NaN refused).
bool blurMore(const ImageView &src, const ImageView &dst, int32_t radius, float strength, uint32_t channelMask);

enum class MotionMode : int32_t { Linear = 0, Radial = 1, Zoom = 2 };
// The average of `count` nearest-pixel samples (edges repeated, rounded):
// Linear: along a line of `distance` pixels (at most the larger side)
//   centred on the pixel, at `angleDegrees` counter-clockwise from the x axis;
// Radial: along an arc of `distance` degrees (0-360) about the image centre;
// Zoom: along the ray to the centre, from the pixel to `distance` per cent
//   (0-100) of the way in.
// count <= 0 takes one sample per pixel travelled; at most 256 samples; one
// sample copies. Any other mode, or a non-finite value, is refused. All four
// channels are blurred.
bool motionBlur(const ImageView &src, const ImageView &dst, float angleDegrees, float distance, int32_t count,
                int32_t mode);

// Bilateral filter over a disc of `radius` pixels (1-32: the cost grows with
// its square): weights are Gaussian in distance (spatialSigma, <= 0 takes
// radius / 2) and in level difference (rangeSigma levels of 0-255, at least
// 0.1). Mask bit 7 (128): the three colour channels are weighed together by
// their colour difference (OpenCV's colour bilateral); without it, and for a
// selected alpha, each channel is filtered alone. 135 = colour together.
bool bilateralBlur(const ImageView &src, const ImageView &dst, int32_t radius, double spatialSigma,
                   double rangeSigma, uint32_t channelMask);

// In place: squares of `blockSize` pixels from the top left (1 to the
// larger side; below 1 acts as 1) take the rounded average of all four
// channels over the pixels they cover; partial squares at the right and
// bottom average what they cover.
bool mosaic(const ImageView &image, int32_t blockSize);

// In place, rebuilding one field of an interlaced picture. mode bit 0: the
// odd rows (1, 3, ...) are rebuilt, clear: the even rows; bit 2: a rebuilt
// row is the rounded mean of the rows above and below (interpolated),
// clear: a copy of the row above (of the row below when there is none
// above). A missing neighbour is replaced by the one that exists. 1 =
// odd rows duplicated, 5 = odd rows interpolated. Other bits are refused.
bool deinterlace(const ImageView &image, int32_t mode);

}  // namespace mur::effects
