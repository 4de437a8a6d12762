#include "outside/codecs/own_formats.h"

namespace mur::codec {
const FormatCodec kPsdCodec = {};
}  // namespace mur::codec
