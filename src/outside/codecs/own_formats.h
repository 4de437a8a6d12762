// The entry tables of our own formats, one per file beside this one.
#pragma once

#include "outside/codecs/format_codec.h"

namespace mur::codec {

extern const FormatCodec kBmpCodec;
extern const FormatCodec kTgaCodec;
extern const FormatCodec kPcxCodec;
extern const FormatCodec kPsdCodec;
extern const FormatCodec kEmfCodec;
extern const FormatCodec kWmfCodec;

}  // namespace mur::codec
