// TIFF and GIF on libtiff and giflib.
#include "outside/codecs/format_codec.h"
#include "outside/codecs/tiff_gif_codecs.h"

namespace mur::codec {

const FormatCodec *libraryCodecsTiffGif(FileType type) {
  static const FormatCodec tiff{decodeTiff, readTiffInfo, encodeTiff, openTiffLines};
  // GIF has no line writer: its pictures are quantised whole.
  static const FormatCodec gif{decodeGif, readGifInfo, encodeGif, nullptr};
  switch (type) {
    case FileType::TIFF: return &tiff;
    case FileType::GIF: return &gif;
    default: return nullptr;
  }
}

}  // namespace mur::codec
