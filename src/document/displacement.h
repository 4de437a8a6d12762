// Displacing the current layer by a texture rendered from an image script.
#pragma once

#include <cstdint>

namespace mur {

// Renders the script at path, repeats the render over a document-sized
// texture, and slides the source RGBA32 work buffer along the slopes of the
// texture's grey into the destination buffer (bump-map displacement of the
// given strength, bilinear, the fill colour red + green x 256 + blue x 65536
// where it uncovers the picture); the result is un-premultiplied and written
// into the current layer through the selection. The caller premultiplies the
// source buffer first. Nothing changes when the script cannot be loaded or
// rendered or a work buffer is missing. Throws std::bad_alloc when a
// temporary cannot be had (nothing is written then either).
void displaceCurrentLayer(const char *path, double strength, int32_t fillColour);

}  // namespace mur
