#include "outside/image_source.h"

#include <cstring>

#include "outside/codecs/image_codec.h"

namespace mur {
namespace {

constexpr char kScriptHeader[] = "#murlib-image-script 1";

bool startsAsScript(const Buffer<uint8_t> &data) {
  const size_t n = sizeof kScriptHeader - 1;
  return data.size() >= n && std::memcmp(data.data(), kScriptHeader, n) == 0 &&
         (data.size() == n || data[n] == '\n' || data[n] == '\r');
}

// A script is rendered by the image-script library, which is filled in
// with the script runtime; until then a script loads but renders nothing
// (so the file attempt is skipped and the caller takes its fallback).
// Anything else is read as an image file.
SourceKind builtInReader(const char *name, bool tryScript, Rgba32Image &out) {
  Buffer<uint8_t> data;
  if (!codec::readWholeFile(name, data)) return SourceKind::None;
  if (startsAsScript(data)) return tryScript ? SourceKind::Script : SourceKind::None;
  codec::Picture picture;
  if (!codec::decode(codec::detectFileType(data.data(), data.size()), data.data(), data.size(), picture))
    return SourceKind::None;
  out.pixels = std::move(picture.rgba);
  out.width = picture.width;
  out.height = picture.height;
  return SourceKind::File;
}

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
