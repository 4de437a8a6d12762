// Size checks for the packed host buffers the adjustments take (rows of
// width pixels, no gap).
#pragma once

#include <cstdint>

namespace mur {

// True when width x height pixels of bytesPerPixel are a usable buffer: both
// sides above 0 and the byte count within the interface's 32-bit range.
inline bool packedBufferFits(int32_t width, int32_t height, int64_t bytesPerPixel) {
  return width > 0 && height > 0 && int64_t(width) * int64_t(height) <= INT32_MAX / bytesPerPixel;
}

}  // namespace mur
