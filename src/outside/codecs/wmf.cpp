#include "outside/codecs/own_formats.h"

namespace mur::codec {
const FormatCodec kWmfCodec = {};
}  // namespace mur::codec
