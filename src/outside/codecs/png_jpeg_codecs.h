// The entry tables of the PNG and JPEG codecs (png_*.cpp, jpeg_*.cpp).
#pragma once

#include "outside/codecs/format_codec.h"

namespace mur::codec {

// PNG resolution: pHYs as stored (unit 1 = pixels per metre, 0 = aspect only).
bool pngDecode(const uint8_t *data, size_t size, Picture &out);
bool pngReadInfo(const uint8_t *data, size_t size, PictureInfo &out);
// Colour type 2 from RGB24, 6 from RGBA32, 8 bits a channel; pHYs when unit is 1.
bool pngEncode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
               const WriteOptions &options);
std::unique_ptr<LineWriter> pngOpenLines(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options);

// JPEG resolution: JFIF density as stored (unit 1 = dots per inch, 2 = dots
// per centimetre, 0 = aspect only); 0, 0, 0 without a JFIF marker.
bool jpegDecode(const uint8_t *data, size_t size, Picture &out);
bool jpegReadInfo(const uint8_t *data, size_t size, PictureInfo &out);
// 24 bits (alpha dropped), JFIF density with the unit given.
bool jpegEncode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
                const WriteOptions &options);
std::unique_ptr<LineWriter> jpegOpenLines(std::FILE *file, int32_t width, int32_t height,
                                          const WriteOptions &options);

}  // namespace mur::codec
