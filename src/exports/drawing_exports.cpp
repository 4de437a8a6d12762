// Text, shapes and gradients.
#include "core/engine_state.h"
#include "document/drawing.h"
#include "exports/guard.h"

using namespace mur;

// Keeps the current font in engine state and draws text, shapes and gradients. A host can store a
// whole font record, read it back, or install a chooser and call MUR_ChooseFont. The text call
// takes no font argument, while the shapes and gradients get their colours and positions as
// arguments.
MUR_EXPORT void MUR_SetFontChooser(MUR_FontChooser chooser, void *user) { setFontChooser(chooser, user); }
// A null record resets the font to a default-constructed one; otherwise the record is assigned by
// value.
MUR_EXPORT void MUR_SetFontRecord(const MUR_FontRecord *record) { engine().font = record ? *record : FontRecord{}; }
MUR_EXPORT void MUR_GetFontRecord(MUR_FontRecord *record) {
  if (record) *record = engine().font;
}
MUR_EXPORT int32_t MUR_ChooseFont(void) { return chooseFont(); }

// The four unnamed integers after y are ignored and only hold the places before text and smooth.
MUR_EXPORT void MUR_IPLText(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, int32_t, int32_t,
                            int32_t, int32_t, const char *text, int32_t smooth) {
  guardWithoutText([&] { drawTextIntoLayer(red, green, blue, x, y, text, smooth); });
}

MUR_EXPORT void MUR_IPLRectangle(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1,
                                 int32_t y1, int32_t opacity) {
  guard("IPLRectangle Excpt", [&] { drawRectangle(red, green, blue, x0, y0, x1, y1, opacity); });
}

MUR_EXPORT void MUR_IPLEllipse(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1,
                               int32_t y1, int32_t opacity) {
  guard("IPLEllipse Excpt", [&] { drawEllipse(red, green, blue, x0, y0, x1, y1, opacity); });
}

MUR_EXPORT void MUR_IPLGradient(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t r3,
                                int32_t g3, int32_t b3, int32_t r4, int32_t g4, int32_t b4, int32_t count, int32_t x0,
                                int32_t y0, int32_t x1, int32_t y1, const char *kind) {
  // Three values per colour in argument order, so r3, g3 and b3 sit at indexes 6 to 8. All four
  // colours are stored whatever count says.
  const int32_t colours[12] = {r1, g1, b1, r2, g2, b2, r3, g3, b3, r4, g4, b4};
  guard("IPLGradient Excpt", [&] { drawGradient(colours, count, x0, y0, x1, y1, kind); });
}
