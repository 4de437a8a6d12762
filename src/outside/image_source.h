// Images named by the host for brush shapes and grain textures: an image
// script rendered by the script library, or an image file read by the
// imaging library, and the script library's rotation effect.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur {

struct Rgba32Image {
  Buffer<uint8_t> pixels;  // width x height x 4 bytes, red, green, blue, alpha
  int32_t width = 0, height = 0;
};

enum class SourceKind {
  None,    // neither a script nor a readable image
  Script,  // the name is a script; pixels only when it rendered
  File,    // an image file was read
};

// Loads the named source into out: as an image script first when
// tryScript, then (only when it is not a script) as an image file. Sizes of
// 0 or less are refused.
SourceKind loadImageSource(const char *name, bool tryScript, Rgba32Image &out);

// The script library's effect 51: rotates the image in place by the degrees
// given; false leaves the image as it was.
bool rotateByScriptEffect(Rgba32Image &image, int32_t degrees);

// Test stand-ins for the readers and the script library; null restores the
// engine's own.
namespace source_seam {
using Reader = SourceKind (*)(const char *name, bool tryScript, Rgba32Image &out);
using Rotation = bool (*)(Rgba32Image &image, int32_t degrees);
void setReader(Reader reader) noexcept;
void setRotation(Rotation rotation) noexcept;
}  // namespace source_seam

}  // namespace mur
