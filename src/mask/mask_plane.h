// The mask plane: one 16-bit value per document pixel, 0xFFFF = edits pass in
// full, 0 = fully masked. Maintenance and conversions to and from images.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

// The four grey-level conventions between the plane and images. Every
// conversion goes through one of these.

// 8-bit grey: black is unmasked, white fully masked. Grey 0 gives 0xFFFF
// rather than 0xFF00 so that a black image loads as a clean plane.
constexpr uint16_t maskFromGrey8(uint32_t grey) {
  return grey == 0 ? uint16_t(0xFFFF) : uint16_t((255u - grey) << 8);
}
// Mask value to 8-bit grey: the inverse of the above on the high byte.
constexpr uint8_t grey8FromMask(uint16_t v) { return uint8_t(255u - (uint32_t(v) >> 8)); }
// 16-bit grey on the engine's channel scale (0-65280).
constexpr uint16_t maskFromGrey16(uint32_t grey) {
  return grey < 256 ? uint16_t(0xFFFF) : grey > 65280 ? uint16_t(0) : uint16_t(65280u - grey);
}
// Masking strength 0-255: 255 masks fully, 0 gives 0xFF00 (not quite clear).
// Outside 0-255 it keeps 16 bits of the same shift.
constexpr uint16_t maskFromStrength(int32_t strength) {
  return uint16_t((0xFFFFu - uint32_t(strength)) << 8);
}

// The open document's plane, or null when there is no document.
uint16_t *maskPlane();
// The current layer's pixels when it has them and is document-sized, else null
// (a layer left at an old size by a re-size is not touched).
uint16_t *documentSizedCurrentPixels();

void setMaskOptions(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t full);
void invertMask();
// The fill value from the mean of three 16-bit levels.
uint16_t clearMaskValue(int32_t level0, int32_t level1, int32_t level2);
void clearMask(int32_t level0, int32_t level1, int32_t level2);
// Whole-plane copies; the result is the byte count, 0 when nothing was copied.
int32_t getMaskData16(void *dst);
int32_t setMaskData16(const void *src);
// Masking amount (0xFFFF - v) at a document position; 0 when the mask is off,
// there is no current layer with pixels, or the position is outside.
int32_t getMask64(int32_t x, int32_t y);

// Plane <-> RGB24 grey images (strides in bytes).
void saveMask(uint8_t *rgb24, int32_t stride);
void loadMask(const uint8_t *rgb24, int32_t stride, int32_t width, int32_t height);

// Plane <-> current layer.
void createImageFromMask();
void createAlphaFromMask();
void createMaskFromAlpha();
void createMaskFromImage();
void createMaskFromImageLuma();

}  // namespace mur
