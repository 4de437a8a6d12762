// PNG and JPEG on libpng and libjpeg-turbo.
#include "outside/codecs/format_codec.h"
#include "outside/codecs/png_jpeg_codecs.h"

namespace mur::codec {

// The codecs live in function-local statics, so the returned pointer stays valid until the program
// ends and the caller must not free it.
const FormatCodec *libraryCodecsPngJpeg(FileType type) {
  static const FormatCodec png{pngDecode, pngReadInfo, pngEncode, pngOpenLines};
  static const FormatCodec jpeg{jpegDecode, jpegReadInfo, jpegEncode, jpegOpenLines};
  switch (type) {
    case FileType::PNG: return &png;
    case FileType::JPEG: return &jpeg;
    default: return nullptr;
  }
}

}  // namespace mur::codec
