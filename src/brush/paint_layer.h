// The paint layer: the stroke buffer shown above the current layer and
// merged into a layer when the stroke ends.
#pragma once

namespace mur {

// Every byte of the paint pixels to 0 and the touched rectangle emptied
// (left = document width, top = document height, right = bottom = 0); nothing
// while the paint layer has no pixels.
void clearPaintLayer() noexcept;

}  // namespace mur
