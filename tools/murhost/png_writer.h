// Writes 8-bit RGB pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>

namespace murhost {
// rgb holds height rows of width * 3 bytes; false (and a message on stderr) on failure.
bool writePNG(const std::string &path, const uint8_t *rgb, int width, int height);
}  // namespace murhost
