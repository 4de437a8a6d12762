#include "outside/codecs/own_formats.h"

namespace mur::codec {
const FormatCodec kTgaCodec = {};
}  // namespace mur::codec
