// Picture files through the engine's readers and writers.
#pragma once

#include <string>

namespace murhost {

// Reads any picture the engine reads and writes it in the format of the
// output's extension (with alpha where the format keeps it). 0 on success.
int convertPicture(const std::string &in, const std::string &out);

// Reads a picture into the slot of the current document, at the top left,
// through the mask. False (with a message) when it cannot be read.
bool loadPictureIntoLayer(const std::string &path, int slot);

}  // namespace murhost
