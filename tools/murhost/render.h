// The view as a PNG file.
#pragma once

#include <string>

namespace murhost {

// Renders the document area of width x height pixels at (x, y), magnified
// by the whole number the engine's scale was last set to, and writes it as
// an RGB PNG; false (and a message on stderr) when the file cannot be
// written.
bool renderToPNG(const std::string &path, int x, int y, int width, int height, int magnification = 1);

}  // namespace murhost
