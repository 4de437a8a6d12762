#include "outside/image_source.h"

#include <cstring>

#include "outside/channel_ops.h"
#include "outside/codecs/image_codec.h"
#include "outside/image_script.h"

namespace mur {
namespace {

// One use of the image-script library, finished however it ends.
class ScriptLibraryUse {
 public:
  ScriptLibraryUse() : open_(isl::initialize()) {}
  ~ScriptLibraryUse() {
    if (open_) isl::finish();
  }
  ScriptLibraryUse(const ScriptLibraryUse &) = delete;
  ScriptLibraryUse &operator=(const ScriptLibraryUse &) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// The loaded script rendered into out at its header's size. A render that
// fails leaves out empty: its image is never used half made.
void renderLoadedScript(const char *name, Rgba32Image &out) {
  int32_t header[isl::kHeaderValues] = {};
  if (!isl::initBuffers() || !isl::readScriptHeaderFromFile(name, header)) return;
  const int32_t w = header[4], h = header[5];
  if (w <= 0 || h <= 0) return;
  const size_t count = size_t(w) * size_t(h);
  if (!out.pixels.tryAllocate(count * 4)) return;
  if (!isl::executeScript(out.pixels.data(), out.pixels.size())) {
    out.pixels.release();
    return;
  }
  // The library renders blue, green, red, alpha.
  swapRedBlue(out.pixels.data(), w, h, 4, w * 4);
  out.width = w;
  out.height = h;
}

// An image script first (when tryScript): once the library has loaded the
// name as a script the file attempt is skipped, whether or not it rendered.
// Anything else is read as an image file.
SourceKind builtInReader(const char *name, bool tryScript, Rgba32Image &out) {
  if (tryScript) {
    ScriptLibraryUse use;
    if (use.open() && isl::loadScriptFromFile(name)) {
      renderLoadedScript(name, out);
      return SourceKind::Script;
    }
  }
  Buffer<uint8_t> data;
  if (!codec::readWholeFile(name, data)) return SourceKind::None;
  codec::Picture picture;
  if (!codec::decode(codec::detectFileType(data.data(), data.size()), data.data(), data.size(), picture))
    return SourceKind::None;
  out.pixels = std::move(picture.rgba);
  out.width = picture.width;
  out.height = picture.height;
  return SourceKind::File;
}

// Effect 51 of the image-script library, at 100 percent.
bool builtInRotation(Rgba32Image &image, int32_t degrees) {
  ScriptLibraryUse use;
  if (!use.open() || !isl::addEffect(51, 1)) return false;
  if (!isl::setEffectValue(0, 3, degrees) || !isl::setEffectValue(0, 4, 100)) return false;
  return isl::executeScriptOnImage(image.pixels.data(), image.width, image.height);
}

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
