// Document lifecycle: creation, re-size and deletion of every document- and
// brush-sized buffer.
#pragma once

#include <cstdint>

namespace mur {
void createImage(void *hostWindow, int32_t width, int32_t height, int32_t maxBrushSize, int32_t reserved);
void newSize(void *hostWindow, int32_t width, int32_t height, int32_t maxBrushSize, int32_t reserved);
void deleteImage();
int32_t clampDocumentSide(int32_t side);
}  // namespace mur
