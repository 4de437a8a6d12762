// The staging image: every producer (file reads, the clipboard, screen
// capture, scanning) replaces it whole; the host copies it out, scales it or
// places it into the current layer.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur {

// Replaces the staging image with the width x height picture rgba32 (packed
// rows). The new pixels are allocated before the old ones go, so a failed
// allocation keeps the old image and its size ("CreateNewRGBA Excpt", false).
bool replaceStagingImage(int32_t width, int32_t height, const uint8_t *rgba32);

// Takes a decoded picture whole (no copy): pixels hold width x height
// RGBA32. Nothing happens for an empty picture.
void adoptStagingImage(Buffer<uint8_t> &&pixels, int32_t width, int32_t height) noexcept;
// True when the staging image holds its width x height pixels.
bool hasStagingImage();

void deleteStagingImage();
bool stagingIsTransparent();
// Into the current layer at (0, 0) through the mask.
void placeStagingImage();
void copyStagingRGBA32(uint8_t *dst);
void copyStagingRGB24(uint8_t *dst);
// Resampled to width x height (area average when smaller both ways, else
// bilinear) as packed RGB24. Throws std::bad_alloc when the buffer cannot
// be had.
void copyStagingResizedRGB24(uint8_t *dst, int32_t width, int32_t height);

}  // namespace mur
