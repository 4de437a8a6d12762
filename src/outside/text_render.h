// Text on RGBA32 images through pango and cairo.
#pragma once

#include <cstdint>

#include "core/font_record.h"
#include "outside/image_view.h"

namespace mur {

enum class TextMode {
  Solid = 1,   // no antialiasing: covered pixels take the colour, fully opaque
  Smooth = 4,  // antialiased, composited over premultiplied pixels
};

// Draws UTF-8 text with its top-left corner at (left, top), clipped to the
// box [left, right) x [top, bottom) and to the image; lines break only at
// newlines. The font: the record's family (empty: "Sans"), its height in
// pixels (0: 16; negative values count as their size), weight (0: normal;
// 100-900 as usual, 700 bold) and italic flag. False for text that is not
// valid UTF-8, an empty box, or a view that is not RGBA32; nothing is
// drawn then.
bool drawText(const ImageView &image, const FontRecord &font, const char *utf8, int64_t left, int64_t top,
              int64_t right, int64_t bottom, uint8_t red, uint8_t green, uint8_t blue, TextMode mode);

}  // namespace mur
