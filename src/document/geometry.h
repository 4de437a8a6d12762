// Whole-document geometry: every occupied layer from slot 1 up, one at a
// time through an 8-bit copy, re-made at the new size (the document's own
// size is the host's to change afterwards with a re-size). Layers not of the
// document's size (left by an earlier operation) are passed over.
#pragma once

#include <cstdint>

namespace mur {

void flipLayers(bool horizontal);
void rotateLayers(bool clockwise);
// The rectangle is put in order and clipped to the document; an empty one
// does nothing.
void cropLayers(int32_t left, int32_t top, int32_t right, int32_t bottom);
// A canvas of newWidth x newHeight (1-10000) with the old picture placed by
// the anchor ("TL" ... "BR"; anything else acts as "TL"); the background is
// extended with opaque white, the other layers with transparent black.
void resizePage(int32_t newWidth, int32_t newHeight, const char *anchor);

// Every layer resampled to newWidth x newHeight (1-10000) by the filter of
// that exact name ("Area Average", "Nearest Neighbor", "Bilinear",
// "Bicubic", "Box" ... "Catrom"); any other name changes nothing.
void resizeLayers(int32_t newWidth, int32_t newHeight, const char *filterName);

// Every layer carved (or widened) by seams to newWidth, the selection mask
// protecting what it covers while it is enabled; the layers are re-made at
// newWidth x newHeight with the carved rows that fit.
void seamCarveLayers(int32_t newWidth, int32_t newHeight);

// Moves the source RGBA32 work buffer by (dx, dy) into the destination one
// and merges that into the current layer. Mode 0 leaves what the move
// uncovers transparent; mode 2 wraps the picture around; any other mode
// fills it with the colour (r, g, b, a).
void panCurrentLayer(int32_t dx, int32_t dy, int32_t mode, int32_t r, int32_t g, int32_t b, int32_t a,
                     int32_t applyMaskAndTexture);

}  // namespace mur
