// The imaging library's neighbourhood filters over a square window of side
// 2 x radius + 1, edge pixels repeated outwards. Source and destination have
// one shape (they may be one image); channel masks as in effect_support.h.
// Radii are limited to the image's larger side (the median's to 127); 0
// copies. False, with the destination untouched, for bad arguments or a
// failed allocation. Results are the same bytes for any thread count.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// The window's rounded mean.
bool meanFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);
// (maximum + minimum) / 2 of the window, truncated.
bool midpointFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);
// exp(mean of ln(v + 1)) - 1, rounded: the geometric mean, offset by one so
// that a single black pixel does not blacken its whole window.
bool geometricMeanFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);
// n / sum(1 / (v + 1)) - 1, rounded: the harmonic mean, offset as above.
bool harmonicMeanFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);
bool maximumFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);
bool minimumFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);
// The window's median.
bool medianFilter(const ImageView &src, const ImageView &dst, int32_t radius, uint32_t channelMask);

// In place: the 3 x 3 median of the selected channels, which removes specks
// one pixel across and keeps edges.
bool despeckle(const ImageView &image, uint32_t channelMask);

// Pixels that stand out from their window's median are pulled towards it:
// where the largest difference over the selected channels is above
// threshold (0-255; 255 changes nothing), those channels become
// v + strength x (median - v), rounded; strength 0-1 (clamped, NaN
// refused). Radius at least 1.
bool dustAndScratches(const ImageView &src, const ImageView &dst, int32_t radius, int32_t threshold, float strength,
                      uint32_t channelMask);

}  // namespace mur::effects
