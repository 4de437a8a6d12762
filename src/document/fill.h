// The fill bucket: paints or erases an area of the current layer chosen by
// colour similarity from a start point, written back through the mask.
#pragma once

#include <cstdint>

namespace mur {

// red, green, blue: the paint colour (each held to 0-255); tolerance: 50000 =
// 100 percent. mode is one of "Paint Non-connected", "Erase Non-connected",
// "Paint Connected", "Erase Connected", "Paint Alpha Connected", "Paint Alpha
// Non-Connected"; any other text, a start outside the document or no
// document-sized current layer does nothing.
void floodFill(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, int32_t tolerance, const char *mode);

}  // namespace mur
