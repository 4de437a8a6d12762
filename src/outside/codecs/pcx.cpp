#include "outside/codecs/own_formats.h"

namespace mur::codec {
const FormatCodec kPcxCodec = {};
}  // namespace mur::codec
