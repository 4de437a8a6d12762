// The imaging library's histogram work: equalising and stretching, by
// channel or by brightness (the luma of effect_support.h), and the
// statistics and local enhancement of the high-dynamic-range look. In
// place unless a destination is given; false, with the image untouched, for
// bad arguments or a failed allocation. Histograms are exact counts, so any
// thread count gives the same bytes.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur::effects {

// Equalised into the output range lo-hi (0-255 each; lo above hi inverts):
// v' = lo + (hi - lo) (cdf(v) - cdf(first)) / (n - cdf(first)), rounded, where
// cdf counts the pixels at or below a level. A channel of one level stays.
// By channel: each selected channel on its own histogram.
bool equalizeHistogram(const ImageView &image, int32_t lo, int32_t hi, uint32_t channelMask);
// By brightness: the histogram of luma, and each selected colour channel
// moves by its pixel's change of luma (clamped), which keeps hue; alpha
// never changes. Needs 1, 3 or 4 channels.
bool equalizeBrightnessHistogram(const ImageView &image, int32_t lo, int32_t hi, uint32_t channelMask);

// Stretched so that the darkest lowPercent and the brightest highPercent of
// the pixels (0-100 each, NaN refused) reach 0 and 255, linearly between:
// v' = round((v - a) x 255 / (b - a)) clamped, a and b the levels where those
// shares are passed. Levels holding at most noiseFloor pixels (>= 0) count
// as empty. Nothing changes when a >= b.
// By channel: each selected channel on its own histogram.
bool stretchHistogram(const ImageView &image, float lowPercent, float highPercent, int32_t noiseFloor,
                      uint32_t channelMask);
// By brightness: levels from the luma histogram, colour channels moved by
// the change of luma as above. options: reserved, 0.
bool stretchBrightnessHistogram(const ImageView &image, float lowPercent, float highPercent, int32_t noiseFloor,
                                int32_t options);
// By lightness in the engine's HSL model: hue and saturation kept, the
// lightness (as round(l x 255) levels) stretched. Needs 3 or 4 channels.
bool stretchLightnessHistogram(const ImageView &image, float lowPercent, float highPercent, int32_t noiseFloor);

// One value per channel (0 for channels not selected or not present).
struct ChannelStats {
  double value[4] = {0, 0, 0, 0};
};
// The mean of each selected channel.
bool findImageMean(const ImageView &image, ChannelStats &mean, uint32_t channelMask);
// The population standard deviation of each selected channel.
bool findImageStandardDeviation(const ImageView &image, ChannelStats &deviation, uint32_t channelMask);

// Local enhancement by local statistics: over a window of side `window`
// (odd, 1-181; even sides take the next odd), a selected channel value f
// becomes round(gain x f) (clamped) where the local mean is at most
// meanLimit x the global mean and the local deviation lies within
// lowDeviation-highDeviation x the global deviation; elsewhere it stays.
// Global mean and deviation come from findImageMean/StandardDeviation.
bool localHistogramEnhancement(const ImageView &src, const ImageView &dst, int32_t window, const ChannelStats &mean,
                               const ChannelStats &deviation, float gain, float meanLimit, float lowDeviation,
                               float highDeviation, uint32_t channelMask);

}  // namespace mur::effects
