// The own filters, one function each, run on the buffers and parameters of
// the context they are given.
#pragma once

#include "imaging/own_filters/filter_context.h"

namespace mur::own_filters {

// Sweeps: recursive inside the destination.
void antiAlias(FilterContext &f);
void valueBlur(FilterContext &f);
void noiseReduction(FilterContext &f);
void noiseReductionRGB(FilterContext &f);

// One pixel at a time.
void basicThreshold(FilterContext &f);
void grayscale(FilterContext &f);
void invert(FilterContext &f);
void hyperContrast(FilterContext &f);
void adjustLab(FilterContext &f);
void channel(FilterContext &f);
void clamp(FilterContext &f);

// Neighbourhoods.
void adaptiveBlur(FilterContext &f);
void detailBlur(FilterContext &f);
void lineArtCleaner(FilterContext &f);
void basRelief(FilterContext &f);
void maskDetail(FilterContext &f);

// Regions, rings and reflections.
void fader(FilterContext &f);
void reflection(FilterContext &f);
void borderize(FilterContext &f);
void vignette(FilterContext &f);

}  // namespace mur::own_filters
