// The image brush: a picture the dabs stamp through the blend buffer, its
// copy at the brush size, a rotated copy, and the frame strip of an animated
// brush. Kept across documents.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur {

struct ImageBrushState {
  Buffer<uint16_t> source;  // RGBA64, width x height
  int32_t width = 0, height = 0;
  Buffer<uint16_t> sized;  // RGBA64, sizedSide x sizedSide
  int32_t sizedSide = 0;
  // RGBA32: the sized copy reduced, and its rotation; both rotationWidth x rotationHeight.
  Buffer<uint8_t> reduced, rotated;
  int32_t rotationWidth = 0, rotationHeight = 0;
  bool rotationValid = false;  // reduced matches the sized copy
  Buffer<uint16_t> strip;      // RGBA64, stripWidth x stripHeight: square frames side by side
  int32_t stripWidth = 0, stripHeight = 0, frameCount = 0;
};

}  // namespace mur
