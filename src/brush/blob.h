// Paint blobs: a layer rewritten as grey paint whose alpha follows its
// brightness, for blob-locked painting.
#pragma once

#include <cstdint>

namespace mur {

// Mode 1 pulls the colour toward the middle grey; any other mode makes it
// 32767. Alpha above 8191 becomes g * 0.843 + 10239 (g the pixel's mean).
void createBlobFromImage(int32_t slot, int32_t mode);

}  // namespace mur
