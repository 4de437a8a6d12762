// Our own codecs: BMP and the device-independent bitmap, PCX, TGA, PSD and
// the metafiles.
#include "outside/codecs/own_formats.h"

namespace mur::codec {

const FormatCodec *ownCodecs(FileType type) {
  switch (type) {
    case FileType::BMP: return &kBmpCodec;
    case FileType::TGA: return &kTgaCodec;
    case FileType::PCX: return &kPcxCodec;
    case FileType::PSD: return &kPsdCodec;
    case FileType::EMF: return &kEmfCodec;
    case FileType::WMF: return &kWmfCodec;
    default: return nullptr;
  }
}

}  // namespace mur::codec
