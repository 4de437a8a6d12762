// Pixel loads, gets, conversions, clears and single-pixel reads.
#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "document/stroke_merge.h"
#include "exports/guard.h"
#include "history/undo.h"
#include "imaging/mask_texture_weight.h"

using namespace mur;

namespace {
// The const and non-const overloads let one name serve both directions: a source pointer stays
// read-only, and passing it where a writable buffer is expected fails to compile.
const uint8_t *bytes(const void *p) { return static_cast<const uint8_t *>(p); }
uint8_t *bytes(void *p) { return static_cast<uint8_t *>(p); }
LayerSlot *slotOrNull(int32_t slot) { return slotWithPixels(slot); }
// Gives null both for a missing slot and for one whose size differs from the document. The pixel
// readers take document coordinates without a layer width, so a layer of another size would be
// indexed wrongly.
const uint16_t *layerImage(const LayerSlot *s) { return (s && isDocumentSized(*s)) ? s->px() : nullptr; }
// Turns a back buffer that tests false into a null pointer, so the readers get the same signal as
// for a missing layer image.
const uint16_t *underLayer() { return engine().undo.backPixels ? engine().undo.backPixels.data() : nullptr; }
// A slot with pixels answers 0xFFFFFF outside the document whatever its size;
// inside, only a document-sized slot is read.
int32_t colorAtSlot(const LayerSlot *s, int32_t x, int32_t y) {
  // The slot is tested before the coordinates, so a missing slot answers 0 even for a point
  // outside the document.
  if (!s) return 0;
  if (!engine().doc.contains(x, y)) return 0xFFFFFF;
  // For a slot that is not document-sized, layerImage passes null here instead of its pixels.
  return colorAt(layerImage(s), x, y);
}
// Reads one 16-bit channel of the current layer, with c counting 0 to 3 for red, green, blue and
// alpha. The result lies between 0 and 65535, and 0 also stands for a point that cannot be read.
int32_t channel64(int32_t x, int32_t y, int c) {
  const LayerSlot *s = currentLayer();
  // Tests the upper edges against the layer's own size: in a layer 100 pixels wide, x 99 passes
  // and x 100 gives 0. Negative coordinates are not caught here; they go on to documentPixel, and
  // a null from it gives 0.
  if (!s || x >= s->width || y >= s->height) return 0;
  const uint16_t *p = documentPixel(s->px(), x, y);
  return p ? p[c] : 0;
}
}  // namespace

// ---- Loads ----

MUR_EXPORT void MUR_LoadRGBA32Layer(const void *rgba32, int32_t stride, int32_t slot, int32_t x, int32_t y,
                                    int32_t width, int32_t height, int32_t masked) {
  // A slot without pixels makes the call do nothing. The flag keeps only its low byte, so -1
  // becomes 255 while 256 becomes 0 and counts as unset.
  if (LayerSlot *s = slotOrNull(slot)) loadRGBA32(*s, bytes(rgba32), stride, x, y, width, height, uint8_t(masked));
}

MUR_EXPORT void MUR_LoadRGBA32(const void *rgba32, int32_t stride, int32_t masked) {
  // The rectangle is the whole current layer from its origin, so the host's buffer must hold as
  // many rows and pixels as the layer, not a size the host chooses.
  if (LayerSlot *s = currentLayer()) loadRGBA32(*s, bytes(rgba32), stride, 0, 0, s->width, s->height, uint8_t(masked));
}

MUR_EXPORT void MUR_LoadRGBA32Into(const void *rgba32, int32_t stride, int32_t slot, int32_t x, int32_t y,
                                   int32_t width, int32_t height) {
  // Masking is fixed to true here, where MUR_LoadRGBA32Layer takes the same slot and rectangle but
  // lets the host decide.
  if (LayerSlot *s = slotOrNull(slot)) loadRGBA32(*s, bytes(rgba32), stride, x, y, width, height, true);
}

MUR_EXPORT void MUR_LoadRGB24(const void *rgb24, int32_t stride, int32_t masked) {
  if (LayerSlot *s = currentLayer()) loadRGB24(*s, bytes(rgb24), stride, uint8_t(masked));
}

MUR_EXPORT void MUR_LoadRGB24ToAlpha(const void *rgb24, int32_t stride, int32_t masked) {
  if (LayerSlot *s = currentLayer()) loadRGB24ToAlpha(*s, bytes(rgb24), stride, uint8_t(masked));
}

MUR_EXPORT void MUR_Load(const void *bgr24, int32_t stride, int32_t width, int32_t height) {
  // Unlike the RGB24 loads, this one reads blue first and carries its own width and height.
  if (LayerSlot *s = currentLayer()) loadBGR24(*s, bytes(bgr24), stride, width, height);
}

MUR_EXPORT void MUR_SetRGBA64Layer(const void *rgba64, int32_t stride, int32_t slot) {
  // No size is passed, only the stride, so the extent has to come from the slot.
  if (LayerSlot *s = slotOrNull(slot)) setRGBA64(*s, bytes(rgba64), stride);
}

MUR_EXPORT void MUR_LoadRGBA32Layer_BAD(void *rgba32, int32_t, int32_t slot, int32_t width, int32_t height,
                                        int32_t masked) {
  // The slot number is passed on unresolved, so finding the layer is left to loadRGBA32Merged. The
  // second argument is accepted and ignored.
  guard("LoadRGBA32Layer Excpt", [&] { loadRGBA32Merged(slot, bytes(rgba32), width, height, uint8_t(masked)); });
}

// ---- Gets ----

MUR_EXPORT void MUR_GetRGB24(void *rgb24, int32_t stride) {
  // With no current layer the host's buffer stays as it was, and the void result does not report
  // that.
  if (const LayerSlot *s = currentLayer()) getLayer(*s, HostFormat::RGB24, bytes(rgb24), stride);
}

MUR_EXPORT void MUR_GetRGB24Layer(void *rgb24, int32_t stride, int32_t slot) {
  if (const LayerSlot *s = slotOrNull(slot)) getLayer(*s, HostFormat::RGB24, bytes(rgb24), stride);
}

MUR_EXPORT void MUR_GetRGB24FromAlpha(void *rgb24, int32_t stride) {
  // The same path as MUR_GetRGB24; only the format differs, and it selects alpha shown as grey in
  // place of colour.
  if (const LayerSlot *s = currentLayer()) getLayer(*s, HostFormat::AlphaGrey24, bytes(rgb24), stride);
}

MUR_EXPORT void MUR_GetRGBA32(void *rgba32, int32_t stride) {
  if (const LayerSlot *s = currentLayer()) getLayer(*s, HostFormat::RGBA32, bytes(rgba32), stride);
}

MUR_EXPORT void MUR_GetRGBA32Layer(void *rgba32, int32_t stride, int32_t slot) {
  if (const LayerSlot *s = slotOrNull(slot)) getLayer(*s, HostFormat::RGBA32, bytes(rgba32), stride);
}

MUR_EXPORT void MUR_GetRGBA64Layer(void *rgba64, int32_t stride, int32_t slot) {
  if (const LayerSlot *s = slotOrNull(slot)) getLayer(*s, HostFormat::RGBA64, bytes(rgba64), stride);
}

MUR_EXPORT void MUR_GetRGBA64LayerRect(void *rgba64, int32_t stride, int32_t slot, int32_t x, int32_t y,
                                       int32_t width, int32_t height) {
  // The rectangle form has its own function and no format argument, because the output keeps the
  // 64-bit pixel layout.
  if (const LayerSlot *s = slotOrNull(slot)) getRGBA64Rect(*s, bytes(rgba64), stride, x, y, width, height);
}

// ---- Converting host buffers ----

MUR_EXPORT void MUR_GetRGB24FromRGBA64Rect(void *dst, int32_t dstStride, const void *src, int32_t srcStride,
                                           int32_t, int32_t, int32_t width, int32_t height) {
  // The two unnamed arguments before the size are ignored and conversion begins at src itself, so
  // the caller must already point src at the first pixel wanted.
  convertRGBA64Rows(bytes(src), srcStride, bytes(dst), dstStride, width, height, HostFormat::RGB24);
}

MUR_EXPORT void MUR_GetRGB24FromRGBA64(void *dst, int32_t dstStride, const void *src, int32_t srcStride) {
  // The size is taken from the document, so both buffers must cover it. For 800 by 600, that is
  // 600 rows of 2400 bytes of RGB24 written from rows of 6400 bytes.
  const auto &d = engine().doc;
  convertRGBA64Rows(bytes(src), srcStride, bytes(dst), dstStride, d.width, d.height, HostFormat::RGB24);
}

MUR_EXPORT void MUR_GetRGBA32FromRGBA64Rect(void *dst, int32_t dstStride, const void *src, int32_t srcStride,
                                            int32_t, int32_t, int32_t width, int32_t height) {
  convertRGBA64Rows(bytes(src), srcStride, bytes(dst), dstStride, width, height, HostFormat::RGBA32);
}

MUR_EXPORT void MUR_GetRGBA32FromRGBA64(void *dst, int32_t dstStride, int32_t width, int32_t height,
                                        const void *src, int32_t srcStride) {
  // Width and height stand between the two buffers in this argument list, not at the end as in the
  // Rect form, and they replace the document size.
  convertRGBA64Rows(bytes(src), srcStride, bytes(dst), dstStride, width, height, HostFormat::RGBA32);
}

MUR_EXPORT void MUR_RGBA64RectToRGBA32(const void *src, int32_t x, int32_t y, int32_t width, int32_t height,
                                       int32_t srcStridePixels, int32_t, void *dst) {
  // The source stride is counted in pixels, not bytes: a source 1000 pixels wide passes 1000, not
  // 8000. Here x and y do take part, so src points at the start of the image and not at the
  // rectangle.
  convertRGBA64RectToPacked(bytes(src), x, y, width, height, srcStridePixels, bytes(dst), HostFormat::RGBA32);
}

MUR_EXPORT void MUR_RGBA64RectToRGBA24(const void *src, int32_t x, int32_t y, int32_t width, int32_t height,
                                       int32_t srcStridePixels, int32_t, void *dst) {
  // The format asked for is RGB24, so the destination needs three bytes a pixel and receives no
  // alpha.
  convertRGBA64RectToPacked(bytes(src), x, y, width, height, srcStridePixels, bytes(dst), HostFormat::RGB24);
}

MUR_EXPORT void MUR_SetPixelRGB24(void *rgb24, int32_t stride, int32_t x, int32_t y, int32_t red, int32_t green,
                                  int32_t blue) {
  // The bounds are the document's, since the buffer's own size is not passed; a buffer smaller
  // than the document would be written past its end.
  if (!rgb24 || !engine().doc.contains(x, y)) return;
  // Widening x before multiplying keeps the byte offset out of 32-bit arithmetic; x 10 lands on
  // byte 30 of the row. The bounds test above ensures that x is not negative before the conversion
  // to size_t.
  uint8_t *p = hostRow(bytes(rgb24), stride, y) + size_t(x) * 3;
  // Channels arrive in the 16-bit range and keep their high byte: 65535 becomes 255, 4660 becomes
  // 18 and 255 becomes 0. The unsigned cast makes the shift bring in zero bits for a negative
  // value too.
  p[0] = uint8_t(uint32_t(red) >> 8), p[1] = uint8_t(uint32_t(green) >> 8), p[2] = uint8_t(uint32_t(blue) >> 8);
}

// ---- Clears ----

MUR_EXPORT void MUR_Clear(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  // Colours are 8-bit here and keep only their low byte, so 255 stays 255 but 256 wraps to 0
  // instead of being clamped.
  if (LayerSlot *s = currentLayer()) clearLayer(*s, uint8_t(red), uint8_t(green), uint8_t(blue), uint8_t(alpha));
}

MUR_EXPORT void MUR_ClearMasked(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  if (LayerSlot *s = currentLayer()) clearLayerMasked(*s, uint8_t(red), uint8_t(green), uint8_t(blue), uint8_t(alpha));
}

MUR_EXPORT void MUR_ClearMaskedAlpha(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  if (LayerSlot *s = currentLayer())
    clearLayerMaskedAlpha(*s, uint8_t(red), uint8_t(green), uint8_t(blue), uint8_t(alpha));
}

MUR_EXPORT void MUR_ClearRGBA64(void *rgba64, int32_t stride, int32_t red, int32_t green, int32_t blue,
                                int32_t alpha) {
  // This clear takes 16-bit channels, so full intensity is 65535; passing 255 gives a nearly black
  // colour.
  clearHostRGBA64(bytes(rgba64), stride, uint16_t(red), uint16_t(green), uint16_t(blue), uint16_t(alpha));
}

MUR_EXPORT void MUR_ClearRGBA32(void *rgba32, int32_t stride, int32_t red, int32_t green, int32_t blue,
                                int32_t alpha) {
  // The document supplies the size because the host passes only a stride; MUR_ClearRGBA32Buf is
  // the form for a buffer of another size.
  const auto &d = engine().doc;
  clearHostRGBA32(bytes(rgba32), stride, d.width, d.height, uint8_t(red), uint8_t(green), uint8_t(blue),
                  uint8_t(alpha));
}

MUR_EXPORT void MUR_ClearRGBA32Buf(void *rgba32, int32_t width, int32_t height, int32_t red, int32_t green,
                                   int32_t blue, int32_t alpha) {
  // The limit keeps width * 4 within int32_t: the largest width let through is 536870911, which
  // gives 2147483644. One more would overflow, and signed overflow is undefined.
  if (width <= 0 || width > INT32_MAX / 4) return;
  // The stride is derived as width * 4, so rows must follow each other without padding; a width of
  // 10 means 40 bytes a row.
  clearHostRGBA32(bytes(rgba32), width * 4, width, height, uint8_t(red), uint8_t(green), uint8_t(blue),
                  uint8_t(alpha));
}

// ---- Single pixels ----

MUR_EXPORT int32_t MUR_GetRed64(int32_t x, int32_t y) { return channel64(x, y, 0); }
MUR_EXPORT int32_t MUR_GetGreen64(int32_t x, int32_t y) { return channel64(x, y, 1); }
MUR_EXPORT int32_t MUR_GetBlue64(int32_t x, int32_t y) { return channel64(x, y, 2); }
MUR_EXPORT int32_t MUR_GetAlpha64(int32_t x, int32_t y) { return channel64(x, y, 3); }

MUR_EXPORT int32_t MUR_GetRGBAAt(int32_t x, int32_t y, const void *rgba64) {
  return rgbaAt(static_cast<const uint16_t *>(rgba64), x, y);
}
// The layer passes through layerImage, so a current layer of another size than the document is
// handed on as null.
MUR_EXPORT int32_t MUR_GetRGBAAtSurface(int32_t x, int32_t y) { return rgbaAt(layerImage(currentLayer()), x, y); }
MUR_EXPORT int32_t MUR_GetRGBAAtUnderLayer(int32_t x, int32_t y) { return rgbaAt(underLayer(), x, y); }
MUR_EXPORT int32_t MUR_GetRGBAAtLayer(int32_t x, int32_t y, int32_t slot) {
  return rgbaAt(layerImage(slotOrNull(slot)), x, y);
}
// The trace image is slot 0, so this matches MUR_GetRGBAAtLayer with slot 0.
MUR_EXPORT int32_t MUR_GetRGBAAtTrace(int32_t x, int32_t y) { return rgbaAt(layerImage(slotOrNull(0)), x, y); }

MUR_EXPORT int32_t MUR_GetColorAt(int32_t x, int32_t y, const void *rgba64) {
  return colorAt(static_cast<const uint16_t *>(rgba64), x, y);
}
// Goes through colorAtSlot, so with a current layer a point outside the document answers 0xFFFFFF,
// and without one the answer is 0.
MUR_EXPORT int32_t MUR_GetColorAtSurface(int32_t x, int32_t y) { return colorAtSlot(currentLayer(), x, y); }
// The back buffer is not a slot, so this read skips colorAtSlot and its size test and leaves a
// null or an outside point to colorAt.
MUR_EXPORT int32_t MUR_GetColorAtUnderLayer(int32_t x, int32_t y) { return colorAt(underLayer(), x, y); }
MUR_EXPORT int32_t MUR_GetColorAtLayer(int32_t x, int32_t y, int32_t slot) {
  return colorAtSlot(slotOrNull(slot), x, y);
}
MUR_EXPORT int32_t MUR_GetColorAtTrace(int32_t x, int32_t y) { return colorAtSlot(slotOrNull(0), x, y); }
MUR_EXPORT int32_t MUR_GetColorAtHistory(int32_t x, int32_t y) {
  // Reads the same back buffer as MUR_GetColorAtUnderLayer, but answers 0 when there is nothing to
  // undo, even if the buffer still holds pixels.
  return canUndo() ? colorAt(underLayer(), x, y) : 0;
}

// ---- Weighting by mask and texture ----

MUR_EXPORT void MUR_AdjustRGBA32ByMaskAndTexture(void *rgba32, int32_t width, int32_t height) {
  // Only width and height describe the buffer; there is no stride argument for padded rows.
  adjustRGBA32ByMaskAndTexture(bytes(rgba32), width, height);
}
