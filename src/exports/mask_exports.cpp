// Mask plane: maintenance, conversions, constructions, alpha and channel
// operations. None of these catches failures or sets the error text.
#include "exports/guard.h"
#include "murlib.h"
#include "mask/channel_ops.h"
#include "mask/mask_construct.h"
#include "mask/mask_plane.h"

using namespace mur;

namespace {
// Forwards mask and channel operations to the mask routines, casting untyped host pointers to
// bytes on the way. Some calls build the mask from an image, a colour, a range or a flood result;
// others carry the mask into an image or its alpha, or convert between RGB and RGBA. Most return a
// fixed 0 that says nothing about success. Only the 16-bit data calls and MUR_GetMask64 pass on a
// result from their routine.
inline const uint8_t *bytes(const void *p) { return static_cast<const uint8_t *>(p); }
// The constness of the argument picks the overload, so a const host buffer cannot reach a writing
// routine by accident.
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

// Three separate levels are given and go on in the same order.
MUR_EXPORT int32_t MUR_ClearMask(int32_t level0, int32_t level1, int32_t level2) {
  clearMask(level0, level1, level2);
  return 0;
}

// The result comes from getMaskData16. The pointer has no size, so dst must have room for the
// whole mask plane at 16 bits per value.
MUR_EXPORT int32_t MUR_GetMaskData16(void *dst) { return getMaskData16(dst); }

MUR_EXPORT int32_t MUR_SetMaskData16(const void *src) { return setMaskData16(src); }

MUR_EXPORT int32_t MUR_GetMask64(int32_t x, int32_t y) { return getMask64(x, y); }

// The stride lets rows lie further apart than their pixels need: 101 RGB pixels take 303 bytes, or
// 304 when padded to a multiple of four. Width and height are not passed, so they come from the
// mask itself.
MUR_EXPORT int32_t MUR_SaveMask(void *rgb24, int32_t stride) {
  saveMask(bytes(rgb24), stride);
  return 0;
}

// Unlike MUR_SaveMask, this takes a width and height, because the host's picture may differ in
// size from the mask.
MUR_EXPORT int32_t MUR_LoadMask(const void *rgb24, int32_t stride, int32_t width, int32_t height) {
  loadMask(bytes(rgb24), stride, width, height);
  return 0;
}

MUR_EXPORT int32_t MUR_CreateImageFromMask(void) {
  createImageFromMask();
  return 0;
}

// Goes from mask to alpha; MUR_CreateMaskFromAlpha goes from alpha to mask. Neither takes a
// buffer, so both work on pixels the engine holds.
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

// Both images are only read and share one implied size, so they must have the same dimensions.
MUR_EXPORT int32_t MUR_CreateMaskFromDiff_RGBA32(const void *imageA, const void *imageB, int32_t value) {
  createMaskFromDiffRGBA32(bytes(imageA), bytes(imageB), value);
  return 0;
}

// The 32-bit and 24-bit colour variants differ in pixel size, and the untyped pointer hides it.
// Passing an RGB24 buffer here would make the routine read past its end.
MUR_EXPORT int32_t MUR_CreateMaskFromRGBAImageColor(const void *rgba32, int32_t r, int32_t g, int32_t b,
                                                    int32_t strength) {
  createMaskFromRGBA32Colour(bytes(rgba32), r, g, b, strength);
  return 0;
}

MUR_EXPORT int32_t MUR_CreateMaskFromRGB24ImageColor(const void *rgb24, int32_t r, int32_t g, int32_t b,
                                                     int32_t strength) {
  createMaskFromRGB24Colour(bytes(rgb24), r, g, b, strength);
  return 0;
}

// Takes a flood result that the host holds, as MUR_ColorRGBA32FromFloodMask does, but writes the
// mask and not an image.
MUR_EXPORT int32_t MUR_CreateMaskFromFloodMask(const void *flood, int32_t strength) {
  createMaskFromFloodMask(bytes(flood), strength);
  return 0;
}

// The colour is the centre of the range, and tolerance comes before strength. Both are plain
// integers, so a swap would compile.
MUR_EXPORT int32_t MUR_CreateMaskFromRGBAImageColorRange(const void *rgba32, int32_t r, int32_t g, int32_t b,
                                                         int32_t tolerance, int32_t strength) {
  createMaskFromColourRange(bytes(rgba32), r, g, b, tolerance, strength);
  return 0;
}

// Takes one alpha value in place of the three colour channels of the other range calls.
MUR_EXPORT int32_t MUR_CreateMaskFromRGBAImageAlphaRange(const void *rgba32, int32_t alpha, int32_t tolerance,
                                                         int32_t strength) {
  createMaskFromAlphaRange(bytes(rgba32), alpha, tolerance, strength);
  return 0;
}

MUR_EXPORT int32_t MUR_CreateMaskFromRGBAImageLuminanceRange(const void *rgba32, int32_t r, int32_t g, int32_t b,
                                                             int32_t tolerance, int32_t strength) {
  createMaskFromLuminanceRange(bytes(rgba32), r, g, b, tolerance, strength);
  return 0;
}

MUR_EXPORT int32_t MUR_CreateMaskFromRGBAImageHueRange(const void *rgba32, int32_t r, int32_t g, int32_t b,
                                                       int32_t tolerance, int32_t strength) {
  createMaskFromHueRange(bytes(rgba32), r, g, b, tolerance, strength);
  return 0;
}

// Each of the three components has its own tolerance, given as a double, where the other range
// calls share a single integer.
MUR_EXPORT int32_t MUR_CreateMaskFromRGBAImageHSLRange(const void *rgba32, int32_t r, int32_t g, int32_t b,
                                                       double hueTolerance, double saturationTolerance,
                                                       double lightnessTolerance, int32_t strength) {
  createMaskFromHSLRange(bytes(rgba32), r, g, b, hueTolerance, saturationTolerance, lightnessTolerance, strength);
  return 0;
}

// Limits the work to a rectangle given by two corners, and takes a stride because the buffer's row
// length is the host's choice. MUR_ApplyMaskToAlpha_RGBA32 has neither, so its buffer must match
// the engine's own extent.
MUR_EXPORT int32_t MUR_ApplyMaskToAlphaRect_RGBA32(void *rgba32, int32_t stride, int32_t x0, int32_t y0, int32_t x1,
                                                   int32_t y1) {
  applyMaskToAlphaRect(bytes(rgba32), stride, x0, y0, x1, y1);
  return 0;
}

MUR_EXPORT int32_t MUR_ApplyMaskToAlpha_RGBA32(void *rgba32) {
  applyMaskToAlpha(bytes(rgba32));
  return 0;
}

// Writes into the host's image, not the mask. The first alpha and tolerance select pixels, and the
// final r, g, b, a is the replacement.
MUR_EXPORT int32_t MUR_ReplaceFromRGBAImageAlphaRange(void *rgba32, int32_t alpha, int32_t tolerance, int32_t r,
                                                      int32_t g, int32_t b, int32_t a) {
  replaceFromAlphaRange(bytes(rgba32), alpha, tolerance, r, g, b, a);
  return 0;
}

// The destination comes first and the source last in all four conversions here. At 10 by 10 with
// packed rows, the RGB side holds 300 bytes and the RGBA side 400.
MUR_EXPORT int32_t MUR_RGBAlphaToRGB(void *rgb24, int32_t width, int32_t height, const void *rgba32) {
  rgbAlphaToRGB(bytes(rgb24), width, height, bytes(rgba32));
  return 0;
}

MUR_EXPORT int32_t MUR_RGBToRGBAlpha(void *rgba32, int32_t width, int32_t height, const void *rgb24) {
  rgbToRGBAlpha(bytes(rgba32), width, height, bytes(rgb24));
  return 0;
}

// Uses a different routine from MUR_RGBToRGBAlpha although the arguments are the same, so the two
// are not interchangeable.
MUR_EXPORT int32_t MUR_RGBToRGBA(void *rgba32, int32_t width, int32_t height, const void *rgb24) {
  rgbToRGBA(bytes(rgba32), width, height, bytes(rgb24));
  return 0;
}

MUR_EXPORT int32_t MUR_RGBAToRGB(void *rgb24, int32_t width, int32_t height, const void *rgba32) {
  rgbaToRGB(bytes(rgb24), width, height, bytes(rgba32));
  return 0;
}
