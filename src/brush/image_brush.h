// The image brush: a picture whose colour and alpha the dabs stamp through
// the blend buffer. Sources come from files, host buffers, one colour or the
// blend buffer; an animated brush takes its source frame by frame from a
// strip of square frames. The source is resampled to the brush size (and
// may be turned) before it is copied into the blend buffer.
//
// Sizes of 0 or less are ignored, as is a picture larger than the maximum
// brush size. Copies into and out of the blend buffer stay within its
// maximum brush size square, whatever size the brush pictures were made at.
#pragma once

#include <cstdint>

namespace mur {

// Sources. Failed allocations throw std::bad_alloc (the old source is gone
// by then, as the new one is made in its place).
void loadImageBrushFile(const char *path);
void loadImageBrushRGBA32(const uint8_t *rgba32, int32_t width, int32_t height);
// A strip W x H of W / H square frames (a strip narrower than high is
// refused); the source becomes an H x H picture, filled by the frame copy.
void loadImageBrushStrip(const char *path);
// Frame trunc(frame count x position), clamped to the strip, into the
// source (re-made at the frame size if it was replaced meanwhile).
void copyImageBrushFrame(float position);
// Colour components are limited to 0-255 first.
void fillImageBrush(int32_t red, int32_t green, int32_t blue);
void colourImageBrush(int32_t red, int32_t green, int32_t blue);
void copyBlendBufferToImageBrush();
// 8-bit RGBA PNG at 2834 pixels per metre.
void saveImageBrush(const char *path);

// The source resampled to the brush size (copied, decimated when smaller,
// else resized); clears the rotated copy's validity.
void sizeImageBrush();
// The sized copy turned by the image-script library's rotation (effect 51
// at 360 - degrees), its alpha turned separately through the red channel.
void rotateImageBrush(int32_t degrees);

// Blend the sized (after sizing) or rotated copy into the blend buffer; keep
// is the share (0-100, clamped) of the buffer's paint that remains.
void copyImageBrushToBlendBuffer(int32_t keep);
void copyRotatedImageBrushToBlendBuffer(int32_t keep);

}  // namespace mur
