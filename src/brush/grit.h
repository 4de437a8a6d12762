// Paper grit: the 20 tiles of grain bytes that dabs test against. A byte is a
// density level: 255 is no grain, lower values are grains.
#pragma once

namespace mur {

// Dot grit from the two random byte tables, with the grit settings and the
// brush size in use. Throws a Fault when a tile or a table is missing.
void makeDotGrit();

// Fills the tiles from a grain texture named by the host (an image script
// tiled over a 600 x 600 canvas, or an image file). A texture that cannot be
// loaded, or is too small for windows of brush size + 25, leaves the tiles.
void makeGrainTexture(const char *name);

// Throws a Fault unless all 20 tiles exist at the document's size.
void requireGritTiles();

}  // namespace mur
