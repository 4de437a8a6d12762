// Brush and colour settings: small setters that store what they are given.
#include "brush/brush_settings.h"
#include "core/engine_state.h"
#include "exports/guard.h"

using namespace mur;

namespace {
// Stores brush and colour settings in the engine's BrushSettings, which settings() returns by
// reference so that an assignment changes the live state. Some values are written straight into a
// field; others go through a setter in the brush code, which keeps their handling out of this
// layer. Nothing here draws or returns a result.
BrushSettings &settings() { return engine().brush.settings; }
}  // namespace

MUR_EXPORT void MUR_SetColor(int32_t red, int32_t green, int32_t blue) { setColour8(red, green, blue); }

MUR_EXPORT void MUR_SetColor16(int32_t red, int32_t green, int32_t blue) { setColour16(red, green, blue); }

// The twelve values travel as one list, three per bank, so bank n starts at place 3n and r2 sits
// at place 6. They share one type, so the compiler would not notice a changed order.
MUR_EXPORT void MUR_SetColorBanks(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1,
                                  int32_t r2, int32_t g2, int32_t b2, int32_t r3, int32_t g3, int32_t b3) {
  setColourBanks({r0, g0, b0, r1, g1, b1, r2, g2, b2, r3, g3, b3});
}

MUR_EXPORT void MUR_SetRandomSeed(int32_t seed) { setRandomSeed(seed); }

MUR_EXPORT void MUR_SetShapeBlur(int32_t amount) { settings().shapeBlur = amount; }

MUR_EXPORT void MUR_SetBlendStrength(int32_t strength) { setBlendStrength(strength); }

MUR_EXPORT void MUR_SetBlendPrimaryColorStrength(int32_t strength) { setPrimaryColourStrength(strength); }

// The cast keeps the low 8 bits: 1 stays 1, 256 becomes 0 and -1 becomes 255.
MUR_EXPORT void MUR_SetBlendRemix(int32_t flag) { settings().blendRemix = uint8_t(flag); }

MUR_EXPORT void MUR_SetDensity(int32_t density) { setDensity(density); }

// This is a percentage handled by setOpacity. MUR_SetAlphaLevel writes the separate alphaLevel
// field.
MUR_EXPORT void MUR_SetAlpha(int32_t percent) { setOpacity(percent); }

MUR_EXPORT void MUR_SetColorVary(int32_t amount) { settings().colourVary = amount; }

MUR_EXPORT void MUR_SetAlphaLocked(int32_t flag) { settings().alphaLocked = flag; }

MUR_EXPORT void MUR_SetColorLocked(int32_t flag) { settings().colourLocked = flag; }

MUR_EXPORT void MUR_SetBlobLocked(int32_t flag) { settings().blobLocked = flag; }

MUR_EXPORT void MUR_SetImageBrushMode(int32_t flag) { settings().imageBrushMode = flag; }

MUR_EXPORT void MUR_SetSolidBrushMode(int32_t flag) { settings().solidBrushMode = flag; }

MUR_EXPORT void MUR_SetAlphaLevel(int32_t level) { settings().alphaLevel = level; }

MUR_EXPORT void MUR_SetRotateBrushMode(int32_t mode, int32_t degrees) { setRotation(mode, degrees); }

MUR_EXPORT void MUR_SetMixMode(int32_t type, int32_t value) { setMixMode(type, value); }

MUR_EXPORT void MUR_SetSize(int32_t size) { setBrushSize(size); }

MUR_EXPORT void MUR_SetScaleSize(int32_t scaledSize) { setScaledSize(scaledSize); }

MUR_EXPORT void MUR_SetPixColorVary(int32_t amount) { setPixelColourVary(amount); }

MUR_EXPORT void MUR_SetPixLumVary(int32_t amount) { setPixelLuminanceVary(amount); }

MUR_EXPORT void MUR_DecDrawingLength(void) {
  // Unsigned subtraction wraps, whereas signed overflow would be undefined. 5 becomes 4, and 0
  // becomes -1, so the count does not stop at zero.
  settings().drawingLength = int32_t(uint32_t(settings().drawingLength) - 1u);
}

// This only switches the setting on; a second call does not toggle it back. The mask maker and
// erase mode calls below work the same way.
MUR_EXPORT void MUR_TempDisableBlend(void) { settings().blendDisabled = 1; }

MUR_EXPORT void MUR_SetMaskMakerOn(void) { settings().maskMaker = 1; }

MUR_EXPORT void MUR_SetEraseModeOn(void) { settings().eraseMode = 1; }
