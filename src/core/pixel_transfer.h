// Moving whole images between host buffers and layers, clearing, and reading
// single pixels. Host strides are in bytes and may be negative (bottom-up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/layer_slot.h"

namespace mur {

// Row j of a host buffer.
template <class T>
inline T *hostRow(T *base, int32_t stride, int64_t j) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  return reinterpret_cast<T *>(reinterpret_cast<Byte *>(base) + j * int64_t(stride));
}

// Loads (8-bit and 16-bit sources into layers).
void loadRGBA32(LayerSlot &dst, const uint8_t *src, int32_t stride, int32_t x, int32_t y, int32_t width,
                int32_t height, bool masked);
void loadRGB24(LayerSlot &dst, const uint8_t *src, int32_t stride, bool masked);
void loadRGB24ToAlpha(LayerSlot &dst, const uint8_t *src, int32_t stride, bool masked);
void loadBGR24(LayerSlot &dst, const uint8_t *src, int32_t stride, int32_t width, int32_t height);
void setRGBA64(LayerSlot &dst, const uint8_t *src, int32_t stride);

// Gets (document-sized layers to host buffers).
enum class HostFormat { RGB24, RGBA32, RGBA64, AlphaGrey24 };
void getLayer(const LayerSlot &src, HostFormat format, uint8_t *dst, int32_t stride);
void getRGBA64Rect(const LayerSlot &src, uint8_t *dst, int32_t stride, int32_t x, int32_t y, int32_t width,
                   int32_t height);
// Host RGBA64 rows to RGB24 or RGBA32 rows; width x height pixels from the pointers.
void convertRGBA64Rows(const uint8_t *src, int32_t srcStride, uint8_t *dst, int32_t dstStride, int32_t width,
                       int32_t height, HostFormat format);
// The rectangle at (x, y) of an RGBA64 buffer whose rows are stridePixels
// pixels apart, to a packed RGB24 or RGBA32 buffer.
void convertRGBA64RectToPacked(const uint8_t *src, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t stridePixels, uint8_t *dst, HostFormat format);

// Clears.
void clearLayer(LayerSlot &dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void clearLayerMasked(LayerSlot &dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void clearLayerMaskedAlpha(LayerSlot &dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void clearHostRGBA64(uint8_t *dst, int32_t stride, uint16_t r, uint16_t g, uint16_t b, uint16_t a);
void clearHostRGBA32(uint8_t *dst, int32_t stride, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t a);

// Single pixels of a document-sized RGBA64 image; null when outside.
const uint16_t *documentPixel(const uint16_t *image, int32_t x, int32_t y);
int32_t rgbaAt(const uint16_t *image, int32_t x, int32_t y);   // clamped into the document
int32_t colorAt(const uint16_t *image, int32_t x, int32_t y);  // 0xFFFFFF outside

}  // namespace mur
