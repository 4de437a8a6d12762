// TIFF and GIF on libtiff and giflib.
#include "outside/codecs/format_codec.h"

namespace mur::codec {

// Filled in by the TIFF and GIF codecs.
const FormatCodec *libraryCodecsTiffGif(FileType) { return nullptr; }

}  // namespace mur::codec
