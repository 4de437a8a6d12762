#include "outside/codecs/own_formats.h"

namespace mur::codec {
const FormatCodec kEmfCodec = {};
}  // namespace mur::codec
