// The paint layer: the stroke buffer shown above the current layer and
// merged into a layer when the stroke ends.
#pragma once

#include <cstdint>

namespace mur {

// Sets the stroke's opacity (percent * 2.56) and blend mode, visible and not
// alpha-locked. Pixels already there, with their rectangle, are kept; when
// there are none (or they are of another size than the document) they are
// allocated at the document size and cleared. An allocation that fails
// leaves the layer absent, so dabs go to the current layer. A name of 50 or
// more characters is not stored but still selects the mode; a null name
// keeps the stored one and selects Normal.
void createPaintLayer(int32_t opacityPercent, const char *modeName) noexcept;

// Every byte of the paint pixels to 0 and the touched rectangle emptied
// (left = document width, top = document height, right = bottom = 0); nothing
// while the paint layer has no pixels.
void clearPaintLayer() noexcept;

// The older clear: every channel to 65535, then the touched rectangle to
// transparent black, then the rectangle emptied; nothing without pixels.
void clearPaintLayerOld() noexcept;

// Releases the pixels; the other fields stay.
void deletePaintLayer() noexcept;

// Softens the stroke's alpha: near-opaque pixels (high byte 240 or more)
// become fully opaque, the others take the blurred coverage. Nothing without
// pixels, or when a work plane cannot be had or the blur fails.
void blurPaintLayerAlpha();

}  // namespace mur
