// Mask plane: maintenance, conversions, constructions, alpha and channel
// operations. None of these catches failures or sets the error text.
#include "exports/guard.h"
#include "murlib.h"
#include "mask/mask_plane.h"

using namespace mur;

namespace {
inline const uint8_t *bytes(const void *p) { return static_cast<const uint8_t *>(p); }
inline uint8_t *bytes(void *p) { return static_cast<uint8_t *>(p); }
}  // namespace

MUR_EXPORT int32_t MUR_SetMaskOptions(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2,
                                      int32_t full) {
  setMaskOptions(r1, g1, b1, r2, g2, b2, full);
  return 0;
}

MUR_EXPORT int32_t MUR_InvertMask(void) {
  invertMask();
  return 0;
}

MUR_EXPORT int32_t MUR_ClearMask(int32_t level0, int32_t level1, int32_t level2) {
  clearMask(level0, level1, level2);
  return 0;
}

MUR_EXPORT int32_t MUR_GetMaskData16(void *dst) { return getMaskData16(dst); }

MUR_EXPORT int32_t MUR_SetMaskData16(const void *src) { return setMaskData16(src); }

MUR_EXPORT int32_t MUR_GetMask64(int32_t x, int32_t y) { return getMask64(x, y); }

MUR_EXPORT int32_t MUR_SaveMask(void *rgb24, int32_t stride) {
  saveMask(bytes(rgb24), stride);
  return 0;
}

MUR_EXPORT int32_t MUR_LoadMask(const void *rgb24, int32_t stride, int32_t width, int32_t height) {
  loadMask(bytes(rgb24), stride, width, height);
  return 0;
}

MUR_EXPORT int32_t MUR_CreateImageFromMask(void) {
  createImageFromMask();
  return 0;
}

MUR_EXPORT int32_t MUR_CreateAlphaFromMask(void) {
  createAlphaFromMask();
  return 0;
}

MUR_EXPORT int32_t MUR_CreateMaskFromAlpha(void) {
  createMaskFromAlpha();
  return 0;
}

MUR_EXPORT int32_t MUR_CreateMaskFromImage(void) {
  createMaskFromImage();
  return 0;
}

MUR_EXPORT int32_t MUR_CreateMaskFromImageLuma(void) {
  createMaskFromImageLuma();
  return 0;
}
