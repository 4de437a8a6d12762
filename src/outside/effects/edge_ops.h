// Edges and relief: the Canny detector, the emboss lit by a grey height map
// and the bevelled frame. False, with the destination untouched, for invalid
// or mismatched views, a setting that is not a finite number, or no working
// memory. The same bytes for any thread count.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// ISE3CannyEdgeDetector, plane to plane (one byte a pixel): 255 on the edges,
// 0 elsewhere. The source is first smoothed by a Gaussian of sigma pixels
// (0-20, clamped; 0 smooths nothing); the gradient is the 3 x 3 Sobel pair,
// its length sqrt(dx^2 + dy^2), at most 1442 (4 x 255 x sqrt 2). Pixels
// above high x 1442 (high 0-1, clamped) start edges, which go on through
// pixels above lowRatio x that (lowRatio 0-1, clamped).
bool cannyEdges(const ImageView &src, const ImageView &dst, float sigma, float lowRatio, float high) noexcept;

// IS3EmbossRGB: the grey plane is a height map, depth (0-100, clamped)
// levels-to-height (a full 0-255 step rises depth pixels); each pixel's
// red, green and blue are src's times the cosine between the surface normal
// and the light (0 when it faces away). The light comes from azimuth radians
// anticlockwise from the right (pi/2 = from the top) and elevation radians
// above the picture (pi/2 = straight above, where flat areas keep their
// colour). src and dst are 3 or 4 channels (alpha copied), the plane one.
bool embossRGB(const ImageView &grey, float azimuth, float elevation, int32_t depth, const ImageView &src,
               const ImageView &dst) noexcept;

// ISE3ShadeBevelEdge (the call's bytes a pixel are the view's), in place on
// red, green and blue: a band of width pixels along the border (clamped to
// half the smaller side; 0 or less changes nothing) becomes four chamfers.
// Each chamfer faces outwards (inwards when sunken is nonzero); lit by light
// from lightAngle degrees (anticlockwise from the right, 90 = from the top),
// a chamfer facing it moves toward highlightLevel by the cosine times
// highlightOpacity / 255, one facing away toward shadowLevel by the cosine
// times shadowOpacity / 255. Levels and opacities 0-255 (clamped).
bool shadeBevelEdge(const ImageView &image, int32_t width, int32_t sunken, double highlightLevel,
                    double highlightOpacity, double shadowLevel, double shadowOpacity, double lightAngle) noexcept;

}  // namespace mur
