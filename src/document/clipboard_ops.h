// Copies from the current layer to the clipboard, and pastes from the
// clipboard (or the screen) into it: placed, scaled, turned and clipped.
#pragma once

#include <cstdint>

namespace mur {

// The current layer (its alpha scaled by the mask when the mask is on).
void copyLayerToClipboard();
// The rectangle between the corners (x0, y0) and (x1, y1), either order,
// right and bottom exclusive, clipped to the document.
void copyLayerRectToClipboard(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A host's width x height picture of the document rectangle at (x, y); its
// alpha is scaled by the mask over that rectangle (clipped to the document)
// when the low byte of applyMask is set and the mask is on.
void copyBufferToClipboard(uint8_t *rgba32, int32_t x, int32_t y, int32_t width, int32_t height, int32_t applyMask);

// The staging image drawn over the current layer at (x, y) (alpha counted)
// and written back through the mask; 1 when anything was placed. Deletes
// the staging image.
int32_t placeStagingOverLayer(int64_t x, int64_t y);
// MUR_FromClipboardInto.
int32_t pasteInto(int32_t x, int32_t y, int32_t centred);
// MUR_FromClipboardIntoEX: scaled (NaN, infinite or negative scales and
// sizes past 32 bits paste nothing), turned, merged in Normal mode.
void pasteScaledTurned(int32_t x, int32_t y, float scale, int32_t angle, int32_t centred, int32_t smooth);

// MUR_FromClipboardIntoEX2 and _1602 (both library generations turn with
// the same kernel here): fitted to size, premultiplied around the smooth
// resampling and turning, clipped to the document, merged at the opacity
// (clamped to 0-255).
void pasteFitted(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred, int32_t smooth, int32_t opacity);

// MUR_ScreenCaptureInto.
int32_t captureScreenIntoLayer();

}  // namespace mur
