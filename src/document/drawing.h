// Text, filled shapes and gradients drawn through the 8-bit work buffers and
// brought into the current layer within the mask, alpha lock respected.
#pragma once

#include <cstdint>

#include "core/font_record.h"

namespace mur {

// The chooser in place of a font dialog; see MUR_FontChooser.
using FontChooser = int32_t (*)(void *user, FontRecord *record, int32_t flags, int32_t *error);
void setFontChooser(FontChooser chooser, void *user);
// The chooser's result; an error leaves its text, clears the font record
// and asks once more.
int32_t chooseFont();

void drawTextIntoLayer(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, const char *text,
                       int32_t smooth);
// Strength in percent (clamped to 0-100); the merge opacity is trunc(P x 2.559).
void drawRectangle(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   int32_t strength);
void drawEllipse(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 int32_t strength);
// colours: four stops of red, green, blue.
void drawGradient(const int32_t colours[12], int32_t count, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  const char *kind);

}  // namespace mur
