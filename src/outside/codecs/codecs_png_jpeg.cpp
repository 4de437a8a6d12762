// PNG and JPEG on libpng and libjpeg-turbo.
#include "outside/codecs/format_codec.h"

namespace mur::codec {

// Filled in by the PNG and JPEG codecs.
const FormatCodec *libraryCodecsPngJpeg(FileType) { return nullptr; }

}  // namespace mur::codec
