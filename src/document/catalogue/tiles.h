// What the tiling and texture effects share: a tile rendered from an
// image script, and a tile repeated over a document-sized buffer.
#pragma once

#include <cstdint>

#include "document/catalogue/effect_call.h"

namespace mur::catalogue {

struct Tile {
  uint8_t *pixels = nullptr;  // packed RGBA32
  int32_t width = 0, height = 0;
};

// The most pixels a tile or render may have: the largest script image.
constexpr int64_t kMaxTilePixels = int64_t(10000) * 10000;

// The script at path rendered at its own size and scaled by scale (each
// side at least minSide) into a temporary tile; inverted first when asked,
// red and blue exchanged into the engine's order when swap is set. False,
// with nothing made, when the script does not load, its render fails, a
// side comes out below one pixel or the tile would pass kMaxTilePixels.
// The script library is finished in every case.
bool renderScriptTile(Effect &e, const char *path, double scale, int32_t minSide, bool invert, bool swap, Tile &out);

// The tile repeated from the top-left corner over a document-sized RGBA32
// buffer: what overlaying it at every multiple of its size gives.
void repeatTile(const Effect &e, const Tile &tile, uint8_t *rgba32);
// Every alpha byte of a document-sized RGBA32 buffer set to 255.
void makeOpaque(const Effect &e, uint8_t *rgba32);

}  // namespace mur::catalogue
