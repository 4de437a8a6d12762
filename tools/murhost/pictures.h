// Generated pictures for the demo (RGBA32, rows of w pixels).
#pragma once

#include <cstdint>
#include <vector>

namespace murhost {
std::vector<uint8_t> paperPicture(int w, int h);
std::vector<uint8_t> gradientPicture(int w, int h);
std::vector<uint8_t> discsPicture(int w, int h);
std::vector<uint8_t> stripesPicture(int w, int h);
std::vector<uint8_t> gridPicture(int w, int h);
// Grey levels for a layer mask: white shows the layer below, black hides it.
std::vector<uint8_t> vignettePicture(int w, int h);
// Grey canvas weave for a texture layer: bright threads let paint through,
// the dark gaps between them hold it back.
std::vector<uint8_t> canvasPicture(int w, int h);
}  // namespace murhost
