#include "outside/image_source.h"

namespace mur {
namespace {

// The image readers and the script renderer come with the image-file and
// image-script libraries; until they are built, no name loads, and callers
// take the path they take for a source that cannot be read.
SourceKind builtInReader(const char *, bool, Rgba32Image &) { return SourceKind::None; }

// Filled by the script library's effect table; until then the library does
// not initialise, which leaves the image unchanged.
bool builtInRotation(Rgba32Image &, int32_t) { return false; }

source_seam::Reader g_reader = builtInReader;
source_seam::Rotation g_rotation = builtInRotation;

bool usableSize(const Rgba32Image &image) {
  if (image.width <= 0 || image.height <= 0) return false;
  return int64_t(image.width) * image.height * 4 <= int64_t(image.pixels.size());
}

}  // namespace

SourceKind loadImageSource(const char *name, bool tryScript, Rgba32Image &out) {
  out.pixels.release();
  out.width = out.height = 0;
  if (!name) return SourceKind::None;
  SourceKind kind = g_reader(name, tryScript, out);
  if (kind == SourceKind::Script && !tryScript) kind = SourceKind::None;
  if (kind == SourceKind::None || !usableSize(out)) {
    out.pixels.release();
    out.width = out.height = 0;
    if (kind == SourceKind::File) kind = SourceKind::None;
  }
  return kind;
}

bool rotateByScriptEffect(Rgba32Image &image, int32_t degrees) {
  if (!usableSize(image)) return false;
  return g_rotation(image, degrees);
}

namespace source_seam {
void setReader(Reader reader) noexcept { g_reader = reader ? reader : builtInReader; }
void setRotation(Rotation rotation) noexcept { g_rotation = rotation ? rotation : builtInRotation; }
}  // namespace source_seam

}  // namespace mur
