// Mirror images in place.
#pragma once

#include "outside/image_view.h"

namespace mur::fx {

// Left to right: pixel (x, y) and (width - 1 - x, y) change places.
bool flipHorizontal(const ImageView &image) noexcept;
// Top to bottom: row y and row height - 1 - y change places.
bool flipVertical(const ImageView &image) noexcept;

}  // namespace mur::fx
