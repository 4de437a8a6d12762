// Noise added to an 8-bit image of 3 or 4 interleaved channels, in place.
//
// amount is the noise's strength in hundredths of a level (0-25500; more acts
// as 25500, less than 0 as 0): the standard deviation of the Gaussian noise,
// the half-width of the uniform noise, the mean of the negative-exponential
// noise and the scale of the Rayleigh noise. The two one-sided kinds have
// their mean taken out, so the picture keeps its brightness on average.
// monochrome nonzero adds one sample to every channel of a pixel (grey
// grain); 0 gives every channel its own sample (coloured grain). Channels
// whose bit is clear in channelMask (bit 0 red ... bit 3 alpha; 7 = colour
// only) stay. The noise is a fixed pattern (each kind its own seed), so the
// same call gives the same pixels every time. With amount 0 (and mean 0)
// nothing changes. False, with the image untouched, for an invalid view or
// fewer than 3 channels.
#pragma once

#include <cstdint>

#include "outside/image_view.h"

namespace mur {

// ISE3AddGaussianNoise and ISE3AddUniformNoise: mean is a level offset added
// with every sample (-255 to 255); seed picks another pattern (0 the usual one).
bool addGaussianNoise(const ImageView &image, int32_t amount, int32_t mean, int32_t seed, int32_t monochrome,
                      uint32_t channelMask) noexcept;
bool addUniformNoise(const ImageView &image, int32_t amount, int32_t mean, int32_t seed, int32_t monochrome,
                     uint32_t channelMask) noexcept;
// ISE3AddNegativeExpNoise and ISE3AddRayleighNoise.
bool addNegativeExpNoise(const ImageView &image, int32_t amount, int32_t monochrome, uint32_t channelMask) noexcept;
bool addRayleighNoise(const ImageView &image, int32_t amount, int32_t monochrome, uint32_t channelMask) noexcept;

// ISE3GenerateColoredNoise: noise in the colour 0x00BBGGRR mixed over the
// image's red, green and blue at amount percent (0-100; alpha stays). Style 0
// gives each pixel one random brightness of the colour, any other style a
// random brightness per channel (speckles of many hues). Amount 0 changes
// nothing, 100 leaves only noise.
bool generateColoredNoise(const ImageView &image, uint32_t colour, int32_t amount, int32_t style) noexcept;

}  // namespace mur
