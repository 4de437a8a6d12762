// Our own codecs: BMP and the device-independent bitmap, PCX, TGA, PSD and
// the metafiles.
#include "outside/codecs/format_codec.h"

namespace mur::codec {

// Filled in by the own codecs.
const FormatCodec *ownCodecs(FileType) { return nullptr; }

}  // namespace mur::codec
