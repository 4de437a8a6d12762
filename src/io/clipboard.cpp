#include "io/clipboard.h"

#include <new>

#include "core/engine_state.h"
#include "io/image_files.h"
#include "io/staging_image.h"
#include "outside/codecs/dib.h"
#include "outside/codecs/dib_layout.h"
#include "platform/clipboard_store.h"

namespace mur {

bool placeRGBA32OnClipboard(const uint8_t *rgba32, int32_t width, int32_t height) {
  if (!rgba32 || width <= 0 || height <= 0) return false;
  const uint64_t bytes = codec::dibHeaderSize(4) + codec::dibRowStride(width, 32) * uint64_t(height);
  if (bytes > uint64_t(INT32_MAX)) return false;
  codec::WriteOptions options;
  options.channels = 4;
  Buffer<uint8_t> block;
  // The size fits, so a failure here is memory.
  if (!codec::encodeDIB(rgba32, width, height, ptrdiff_t(width) * 4, options, block)) throw std::bad_alloc();
  const size_t size = block.size();
  return platform::placeClipboardDib(std::move(block), size);
}

bool readClipboardToStaging() {
  const uint8_t *data = nullptr;
  size_t size = 0;
  if (!platform::clipboardDib(data, size)) return false;
  codec::Picture picture;
  if (!codec::decodeDIB(data, size, picture)) return false;
  adoptStagingImage(std::move(picture.rgba), picture.width, picture.height);
  return true;
}

bool placeStagingOnClipboard() {
  if (!hasStagingImage()) return false;
  const StagingImage &s = engine().staging;
  return placeRGBA32OnClipboard(s.pixels.data(), s.width, s.height);
}

int32_t copyFileToClipboard(const char *path) {
  // A file that does not read copies nothing: an older staging image is not
  // the file's picture.
  if (!readFileToStaging(path)) return 0;
  const bool placed = placeStagingOnClipboard();
  deleteStagingImage();
  return placed ? 1 : 0;
}

void pasteClipboardToFile(const char *path, const char *extension, int32_t dpi) {
  // Only a picture that came from the clipboard now is written.
  if (readClipboardToStaging()) {
    const StagingImage &s = engine().staging;
    writeBufferToFile(s.pixels.data(), s.width, s.height, path, extension, dpi, 4);
  }
  deleteStagingImage();
}

}  // namespace mur
