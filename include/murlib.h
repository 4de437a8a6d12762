/*
 * murlib: the painting engine of a desktop paint program.
 *
 * One process-wide document of up to 64 layer slots stored at 16 bits per
 * channel (RGBA64: red, green, blue, alpha as little-endian uint16, not
 * premultiplied). Every function works on that one document; there are no
 * handles. All calls are made from one thread, one at a time.
 *
 * Pixel exchange: RGBA32 (r, g, b, a bytes), RGB24 (r, g, b), BGR24 for
 * MUR_Load, RGBA64 for full precision. 8-bit to 16-bit is v * 256, 16-bit to
 * 8-bit is v >> 8. Strides are in bytes unless a function says otherwise.
 *
 * Failures inside an operation are never returned as codes: the operation
 * stores a fixed text ("CreateImage Excpt", ...) that MUR_GetLastError reads,
 * and returns with the state as far as it got. Null pointers, empty slots,
 * slot numbers outside 0-63 and unknown mode names make a call do nothing
 * (returning 0 where it has a result).
 */
#ifndef MURLIB_H
#define MURLIB_H

#include <stddef.h>
#include <stdint.h>

#if defined(MURLIB_BUILDING)
#define MUR_API __attribute__((visibility("default")))
#else
#define MUR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Document lifecycle, last error, host memory ---------------------- */

/* Creates the document: width and height outside 0-10000 become 100. */
MUR_API void MUR_CreateImage(void *hostWindow, int32_t width, int32_t height,
                             int32_t maxBrushSize, int32_t reserved);
/* Re-creates every document- and brush-sized buffer; keeps the layers. */
MUR_API void MUR_NewSize(void *hostWindow, int32_t width, int32_t height,
                         int32_t maxBrushSize, int32_t reserved);
/* Releases every buffer of the document, the layers included. */
MUR_API void MUR_DeleteImage(void);
/* Stores at most 511 characters of text; "" clears, null changes nothing. */
MUR_API void MUR_SetLastError(const char *text);
/* Progress of long operations (extension): the effects menu, Lua filters,
 * whole-document resizes and geometry, and page writes call back with the
 * fraction done (0-1); a non-zero result asks the operation to stop. A
 * stopped operation leaves its layers, mask and files as they were and sets
 * no failure text (geometry can stop only before its first layer is
 * replaced). NULL removes the callback. */
typedef int32_t (*MUR_ProgressCallback)(void *user, double fraction);
MUR_API void MUR_SetProgressCallback(MUR_ProgressCallback callback, void *user);
/* The last failure text; "" when none (never NULL). */
MUR_API const char *MUR_GetLastError(void);
/* size bytes through the engine's allocator; NULL for a negative size or
 * when refused. */
MUR_API void *MUR_Alloc(int32_t size);
/* Releases a block from MUR_Alloc; NULL does nothing. */
MUR_API void MUR_Free(void *block);
/* Copies count bytes; nothing for NULL pointers or a count of 0 or less. */
MUR_API void MUR_Memcpy(void *dst, const void *src, int32_t count);
/* Returns pointer unchanged (a host's way to take an address). */
MUR_API void *BankAdrs(void *pointer);

/* Extension: there is no system window on Linux; the host reports a display
 * or system change (resolution, settings, resume) through this call. */
MUR_API void MUR_NotifyDisplayChanged(void);
/* Reads and clears the display-changed flag. */
MUR_API int32_t MUR_IsDisplayChanged(void);

/* Extension: the threads one operation may use inside it (the host still
 * calls from one thread). 0, the default, is one per core; 1 runs everything
 * on the caller's thread; n at most n. Returns the count in force. The
 * environment variable MURLIB_THREADS sets the starting value. Results are
 * the same bytes for any count. */
MUR_API int32_t MUR_SetThreadCount(int32_t count);

/* ---- Layers ------------------------------------------------------------ */

/* Allocates the slot (0-63) at width x height (0-10000) and clears it: slot
 * 1, the background, to opaque white, the others transparent. A slot of
 * another size is re-allocated; old undo steps are given up when memory is
 * short. 1 when done, 0 for a bad slot or size or a refused allocation.
 * Failure: "CreateLayer Excpt". */
MUR_API int32_t MUR_CreateLayer(int32_t slot, int32_t width, int32_t height);
/* Releases the slot's pixels; its options stay. Failure: "DeleteLayer
 * Excpt". */
MUR_API void MUR_DeleteLayer(int32_t slot);
/* Makes a slot with pixels the current layer (others are ignored) and copies
 * it into the undo back buffer; a visible "Texturize3" layer left makes the
 * texture plane, one entered drops it. */
MUR_API void MUR_SetLayer(int32_t slot);
/* The current layer's slot. */
MUR_API int32_t MUR_GetLayerNum(void);
/* The number of slots holding pixels. */
MUR_API int32_t MUR_GetLayerCount(void);
/* Visible and alpha-locked (low byte), opacity (percent * 2.56, truncated)
 * and the blend mode by exact name (NULL or unknown: Normal; a name of 50
 * characters or more selects but is not stored). A visible "Texturize3"
 * layer other than the current one makes the texture plane. */
MUR_API void MUR_SetLayerOptions(int32_t slot, int32_t visible, int32_t alphaLocked,
                                 int32_t opacityPercent, const char *modeName);
/* Exchanges two slots whole: pixels, size and options. */
MUR_API void MUR_SwapLayers(int32_t slotA, int32_t slotB);
/* Copies a document-sized slot's RGBA64 pixels (width x height x 8 bytes,
 * packed) out; nothing for other slots. */
MUR_API void MUR_GetLayerData(void *dst, int32_t slot);
/* Copies packed RGBA64 pixels (width x height x 8 bytes) into a document-
 * sized slot. */
MUR_API void MUR_SetLayerData(const void *src, int32_t slot);
/* Copies one document-sized slot's pixels into another. */
MUR_API void MUR_CopyLayerData(int32_t srcSlot, int32_t dstSlot);
/* The inclusive rectangle holding every pixel of alpha above 0 of a
 * document-sized slot; (width, height, 0, 0) when there is none. The outputs
 * are not written for another slot or a NULL output. */
MUR_API void MUR_FindDataExtentsLayer(int32_t slot, int32_t *left, int32_t *top,
                                      int32_t *right, int32_t *bottom);
/* The alpha (percent of 65535, truncated) that the modes which derive
 * their alpha (shader, highlight and luminance-to-alpha modes) give a
 * layer in the view and merges; 65535 at load. */
MUR_API void MUR_SetAlphaLayerOpacity(int32_t opacityPercent);

/* Texture plane made from a texture layer (mode "Texturize3"). */
MUR_API void MUR_CreateTexture(int32_t slot);
/* Releases the texture plane. */
MUR_API void MUR_DeleteTexture(void);

/* ---- Brush and colour settings ----------------------------------------- */
/* Setters store their arguments for the dabs; nothing is drawn. Settings are
 * zero at load and outlive documents. */

/* Current colour = (r, g, b) * 256 from the low 8 bits, alpha 65535. */
MUR_API void MUR_SetColor(int32_t red, int32_t green, int32_t blue);
/* Current colour from the low 16 bits, alpha 65535. */
MUR_API void MUR_SetColor16(int32_t red, int32_t green, int32_t blue);
/* Red, green, blue of banks 0 to 3 (low 8 bits, * 256). */
MUR_API void MUR_SetColorBanks(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1,
                               int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t r3,
                               int32_t g3, int32_t b3);
/* Stores the seed and re-seeds the engine's random generator with it. */
MUR_API void MUR_SetRandomSeed(int32_t seed);
/* Above 0: MUR_SetBrushShape blurs the image of a named shape by it. */
MUR_API void MUR_SetShapeBlur(int32_t amount);
/* Weights out of 256; the complement 256 - strength is kept from the last
 * strength above 0. */
MUR_API void MUR_SetBlendStrength(int32_t strength);
MUR_API void MUR_SetBlendPrimaryColorStrength(int32_t strength);
MUR_API void MUR_SetBlendRemix(int32_t flag);
/* A dab pixel is painted where the grit byte is at most density - 1. */
MUR_API void MUR_SetDensity(int32_t density);
/* Dab opacity in percent; 100 or more paints the shape at full strength. */
MUR_API void MUR_SetAlpha(int32_t percent);
/* Stored for the dabs as given: the colour variation per dab, the alpha,
 * colour and blob locks, the image-brush and solid-brush modes. */
MUR_API void MUR_SetColorVary(int32_t amount);
MUR_API void MUR_SetAlphaLocked(int32_t flag);
MUR_API void MUR_SetColorLocked(int32_t flag);
MUR_API void MUR_SetBlobLocked(int32_t flag);
MUR_API void MUR_SetImageBrushMode(int32_t flag);
MUR_API void MUR_SetSolidBrushMode(int32_t flag);
/* Above 0: the alpha (up to 65535) dabs write in place of the computed one. */
MUR_API void MUR_SetAlphaLevel(int32_t level);
/* Mode 1 samples the shape rotated by the angle in degrees. */
MUR_API void MUR_SetRotateBrushMode(int32_t mode, int32_t degrees);
/* Mix type (32 is Normal) and its weight out of 256. */
MUR_API void MUR_SetMixMode(int32_t type, int32_t value);
/* Brush size and scaled size; the size in use is limited to the document's
 * maximum brush size and to 1000. */
MUR_API void MUR_SetSize(int32_t size);
/* The dab's side, 1 to the brush size and at most 999. */
MUR_API void MUR_SetScaleSize(int32_t scaledSize);
/* Per-pixel colour and luminance variation of the dabs: above 0 makes a
 * new random table, 0 switches it off and keeps the table. */
MUR_API void MUR_SetPixColorVary(int32_t amount);
MUR_API void MUR_SetPixLumVary(int32_t amount);
/* Counts the drawing length down by one (wrapping): the grit moves to
 * another tile every few dabs. */
MUR_API void MUR_DecDrawingLength(void);
/* One-dab flags: the next dab ignores the blend buffer / paints the mask
 * until the next MUR_SetTool / erases. */
MUR_API void MUR_TempDisableBlend(void);
MUR_API void MUR_SetMaskMakerOn(void);
MUR_API void MUR_SetEraseModeOn(void);

/* ---- Tool set-up, brush shapes, grit ------------------------------------ */

/* Stores the tool, makes the 20 grit tiles (dot grit from the random seed,
 * or windows of a grain texture named by gritTexture) and the brush shape.
 * Arguments 11 and 13 are ignored. Failure: "SetTool Excpt". */
MUR_API void MUR_SetTool(float shapeStrength, int32_t gritDotSize, int32_t gritDotThreshold,
                         int32_t gritFillThreshold, int32_t rimSoftness, int32_t colourVary,
                         int32_t gritChangeLength, int32_t blendStrength,
                         int32_t primaryStrength, int32_t blendRemix, int32_t ignored11,
                         int32_t invertedProfile, int32_t ignored13, const char *gritTexture,
                         const char *shapeName, int32_t shapeEffect);
/* The brush shape at the current size: the round tip for a name shorter
 * than 2 characters or a source that cannot be read, otherwise the named
 * image script or image file rotated by effect degrees. Failure:
 * "SetBrushShape Excpt". */
MUR_API void MUR_SetBrushShape(const char *name, int32_t effect);
/* As MUR_SetBrushShape: image files only, no shape blur, single-precision
 * circle geometry. */
MUR_API void MUR_SetBrushShape_ORIGINAL(const char *name, int32_t effect);
/* Rewrites the slot as a paint blob: mode 1 pulls the colour toward grey,
 * any other mode makes it grey 32767; alpha follows the brightness. */
MUR_API void MUR_CreateBlobFromImage(int32_t slot, int32_t mode);

/* ---- Dabs --------------------------------------------------------------- */

/* Stores (red & 0xFF00, green & 0xFF00, blue & 0xFF00, 65535) as the current
 * colour and stamps one dab centred at (x, y) into the paint layer, or into
 * the current layer when there is no paint layer (into the mask plane in
 * mask-maker mode). Mix types above 33 without a listed rule paint as
 * Normal (32 + the "Normal" target: the dab colour). */
MUR_API void MUR_DrawDabGrit(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
/* Stamps one dab of the current colour's grey value into the mask plane. */
MUR_API void MUR_DrawDabGritMask(int32_t x, int32_t y);

/* ---- Blend buffers ------------------------------------------------------ */

/* The brush-sized paint that smudge, mix and colour-blend tools carry from
 * dab to dab: pick the canvas up into it before each dab, and the dab
 * paints from it while the blend strength is above 0 (writing back what it
 * painted when blend remix is on). (x, y) is the brush centre; the brush
 * square is clipped to the document. Pickups, mixes and tints do nothing
 * while the blend strength is 0, and the colour they write stays within
 * 8-bit white (65280). A source is a document-sized RGBA64 image. None of
 * these report anything. */

/* Copies the canvas under the brush, weighed against the current colour
 * (weight 0-256: 0 copies the canvas, 256 takes the current colour). A
 * square that leaves the document first fills the whole square with the
 * current colour at alpha weight * 256 (keepColour set: keeps the colour,
 * alpha 65535). */
MUR_API void MUR_DoCopyBlendBuffer(int32_t x, int32_t y, void *source, int32_t weight, int32_t keepColour);
/* MUR_DoCopyBlendBuffer from the current layer. */
MUR_API void MUR_CopyBlendBufferSurface(int32_t x, int32_t y, int32_t weight, int32_t keepColour);
/* From the slot's pixels (a document-sized slot only), keepColour 0. */
MUR_API void MUR_CopyBlendBufferLayer(int32_t slot, int32_t x, int32_t y, int32_t weight);
/* From the under-layer: the current layer as it was before the stroke. */
MUR_API void MUR_CopyBlendBufferUnderLayer(int32_t x, int32_t y, int32_t weight);
/* The same as MUR_CopyBlendBufferUnderLayer (a second name). */
MUR_API void MUR_CopyBlendBufferHistory(int32_t x, int32_t y, int32_t weight);
/* From the trace layer (slot 0) when it has pixels. */
MUR_API void MUR_CopyBlendBufferTrace(int32_t x, int32_t y, int32_t weight);
/* Picks the mask plane up into the buffer's mask layout (one 16-bit value
 * per pixel, rows of 4 x the maximum brush size values), weighed against
 * the current colour's mask grey, for mask painting. */
MUR_API void MUR_DoCopyBlendBufferMask(int32_t x, int32_t y, int32_t weight);
/* Mixes the canvas into the carried paint by the mix type (weight 0-256:
 * the canvas's share). Paint thins over transparent canvas; an empty buffer
 * pixel takes the canvas pixel. */
MUR_API void MUR_DoMixBlendBuffer(int32_t x, int32_t y, void *source, int32_t weight);
MUR_API void MUR_MixBlendBufferSurface(int32_t x, int32_t y, int32_t weight);
MUR_API void MUR_MixBlendBufferLayer(int32_t slot, int32_t x, int32_t y, int32_t weight);
MUR_API void MUR_MixBlendBufferUnderLayer(int32_t x, int32_t y, int32_t weight);
/* The same as MUR_MixBlendBufferUnderLayer (a second name). */
MUR_API void MUR_MixBlendBufferHistory(int32_t x, int32_t y, int32_t weight);
MUR_API void MUR_MixBlendBufferTrace(int32_t x, int32_t y, int32_t weight);
/* Tints the buffer under the clipped square toward (red, green, blue)
 * (0-255) by weight (0-256); the fifth value is ignored. The canvas is not
 * read and the alpha does not change. */
MUR_API void MUR_DoColorBlendBuffer(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                                    int32_t ignored, int32_t weight);
/* Sets the whole buffer to (0, 0, 0, 0). */
MUR_API void MUR_ClearBlendBuffer(void);
/* Fills the first quarter of the buffer's bytes (maximum brush size^2 x 2)
 * with the low byte of third * 256 + fourth, i.e. of fourth; the first two
 * values are not used. */
MUR_API void MUR_FillBlendBuffer(int32_t unused1, int32_t unused2, int32_t third, int32_t fourth);
/* A filter on red, green and blue of the buffer's used square, whatever the
 * blend strength: 289 grey, 290 invert, 291 values below level% of 65535
 * become 0, 292 values above it become 65280; other kinds do nothing. */
MUR_API void MUR_FilterBlendBuffer(int32_t kind, int32_t level);

/* ---- Tablet input ------------------------------------------------------ */

/* A pen packet: status bits (0x10: the eraser end), position in screen
 * pixels and pressure on the driver's normal-pressure axis. */
typedef struct MUR_TabletPacket {
  uint32_t status;
  int32_t x, y;
  uint32_t pressure;
} MUR_TabletPacket;

/* A tablet driver the host provides (extension): the engine has no window
 * system of its own, so a host that reads its pens (or a test) hands their
 * packets over through these calls. A null call answers as no tablet. */
typedef struct MUR_TabletDriver {
  void *user; /* passed back to every call */
  /* The normal-pressure axis; 0 when there is no tablet. */
  int32_t (*pressureAxis)(void *user, int32_t *minimum, int32_t *maximum);
  /* Opens the pen context for the window with a queue of queueSize packets;
   * non-zero when open. */
  int32_t (*open)(void *user, void *window, int32_t queueSize);
  /* Takes up to max queued packets, oldest first, into out (out NULL:
   * discards them); the number taken. */
  int32_t (*packets)(void *user, MUR_TabletPacket *out, int32_t max);
  void (*close)(void *user);
  /* The screen position of the window's client-area corner; 0 when unknown. */
  int32_t (*origin)(void *user, void *window, int32_t *x, int32_t *y);
} MUR_TabletDriver;

/* Installs the driver (the table is copied; NULL: no tablet, the default).
 * An open context of the previous driver is closed. */
MUR_API void MUR_SetTabletDriver(const MUR_TabletDriver *driver);
/* 1 when a context is open for the window; 0 without a tablet, with a flat
 * pressure axis or when the driver refuses. */
MUR_API int32_t MUR_InitTablet(void *window);
MUR_API int32_t MUR_CloseTablet(void);
MUR_API int32_t MUR_SetTabletOrigin(void);
/* Reads up to 256 queued packets; the number read. */
MUR_API int32_t MUR_ReadTabletPackets(void);
/* The last pressure becomes 10; discards up to 1000 queued packets. */
MUR_API int32_t MUR_ResetTabletPressure(void);
/* Pressure 1-100 of packet index of the last batch; without a packet the
 * last pressure, which then climbs by 25 towards 100. */
MUR_API int32_t MUR_ReadTabletPressure(int32_t index);
/* Pressure 0-100 without correction; 0 outside the batch. */
MUR_API int32_t MUR_ReadRawTabletPressure(int32_t index);
MUR_API int32_t MUR_ReadTabletX(int32_t index);
MUR_API int32_t MUR_ReadTabletY(int32_t index);
MUR_API int32_t MUR_PacketStatus(int32_t index);
MUR_API int32_t MUR_IsPacketInvert(int32_t index);

/* ---- Splines and point warp ------------------------------------------- */

/* 100 points of the quadratic through (x1, y1), (x2, y2) and (x3, y3), met
 * at the parameter values 0, 1/2 and 1 and sampled evenly in it from the
 * first point (point 0) to the third (point 99). The coordinates are taken
 * as unsigned 32-bit values; the seventh value is not used; returns 0. */
MUR_API int32_t MUR_CalcSpline3(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                                int32_t unused);
/* 0 before the first curve, then 100. */
MUR_API int32_t MUR_GetSplinePointCount(void);
/* A coordinate of curve point index, truncated toward zero and taken modulo
 * 2^32 (an unsigned input comes back with its own bits). Below 0: the first
 * point; at or beyond the count: the last; 0 before the first curve. */
MUR_API int32_t MUR_GetSplinePointX(int32_t index);
MUR_API int32_t MUR_GetSplinePointY(int32_t index);
/* Pushes the picture of the source RGBA32 work buffer at (x1, y1) toward
 * (x2, y2) into the destination buffer, then loads that into the current
 * layer through the mask. Within R = max(2 * length, 4) of (x1, y1) a pixel
 * p takes its colour from p - (x2 - x1, y2 - y1) * (1 - (|p - start| / R)^2)^2,
 * bilinearly from a premultiplied copy (the source buffer is not changed);
 * elsewhere the destination is the source. Nothing happens without both
 * buffers, for a push of zero length or one that misses the document. */
MUR_API void MUR_WarpPointToPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

/* ---- Merging ----------------------------------------------------------- */

/* Blends srcSlot into dstSlot by srcSlot's mode and opacity (and its layer
 * mask); layers of other sizes only where they overlap. */
MUR_API void MUR_MergeLayer(int32_t srcSlot, int32_t dstSlot);
/* Blends the slot's rectangle at (x, y) into a packed width x height RGBA64
 * buffer (clipped to the slot). */
MUR_API void MUR_MergeLayerIntoRect(int32_t slot, void *rgba64, int32_t x, int32_t y,
                                    int32_t width, int32_t height);
/* MUR_MergeLayerIntoRect over the whole document. */
MUR_API void MUR_MergeLayerInto(int32_t slot, void *rgba64);
/* Flattens the picture's rectangle into a packed width x height RGBA64
 * buffer: cleared, the visible background (slot 1) copied as it is, then
 * every visible layer from slot 2 up blended over it. */
MUR_API void MUR_MergeRect(void *rgba64, int32_t x, int32_t y, int32_t width, int32_t height);
/* MUR_MergeRect over the whole document. */
MUR_API void MUR_Merge(void *rgba64);
/* Blends the paint layer's touched rectangle into the slot by the paint
 * layer's mode and opacity, then clears the paint layer; nothing without
 * both. */
MUR_API void MUR_MergePaintLayer(int32_t slot);
/* The flattened colour at (x, y) as (A << 24) | (R << 16) | (G << 8) | B;
 * 0xFFFFFF outside the document. Failure: "MUR_GetColorAtMerged Excpt",
 * result 0. */
MUR_API int32_t MUR_GetColorAtMerged(int32_t x, int32_t y);

/* ---- Pixel loads ------------------------------------------------------- */

/* Loads an RGBA32 image (width x height, rows stride bytes apart) into the
 * slot at (x, y), clipped to the slot; masked: weighed by the enabled mask
 * and the texture plane, within the document. Alpha-locked slots keep their
 * alpha. */
MUR_API void MUR_LoadRGBA32Layer(const void *rgba32, int32_t stride, int32_t slot, int32_t x,
                                 int32_t y, int32_t width, int32_t height, int32_t masked);
/* MUR_LoadRGBA32Layer of a whole image into the current layer at (0, 0). */
MUR_API void MUR_LoadRGBA32(const void *rgba32, int32_t stride, int32_t masked);
/* MUR_LoadRGBA32Layer, always masked. */
MUR_API void MUR_LoadRGBA32Into(const void *rgba32, int32_t stride, int32_t slot, int32_t x,
                                int32_t y, int32_t width, int32_t height);
/* A document-sized RGB24 image into the current layer's colour (alpha kept);
 * masked: weighed by the mask and texture. */
MUR_API void MUR_LoadRGB24(const void *rgb24, int32_t stride, int32_t masked);
/* The red bytes of a document-sized RGB24 image become the current layer's
 * alpha, where alpha is not 0; masked: weighed. */
MUR_API void MUR_LoadRGB24ToAlpha(const void *rgb24, int32_t stride, int32_t masked);
/* A BGR24 image (top row first) into the current layer, opaque, clipped to
 * the document and the layer. */
MUR_API void MUR_Load(const void *bgr24, int32_t stride, int32_t width, int32_t height);
/* Copies RGBA64 rows into the slot as they are (the part within the
 * document). */
MUR_API void MUR_SetRGBA64Layer(const void *rgba64, int32_t stride, int32_t slot);
/* Merges a document-sized packed RGBA32 image (masked: weighed by mask and
 * texture first) into a document-sized slot by Normal, after clearing the
 * current layer through the mask; the stride is not used. Failure:
 * "LoadRGBA32Layer Excpt". */
MUR_API void MUR_LoadRGBA32Layer_BAD(void *rgba32, int32_t stride, int32_t slot, int32_t width,
                                     int32_t height, int32_t masked);

/* ---- Pixel gets -------------------------------------------------------- */

/* The current layer as RGB24 rows (v >> 8); every get reads document-sized
 * layers only, the whole document, rows stride bytes apart (negative:
 * bottom-up). */
MUR_API void MUR_GetRGB24(void *rgb24, int32_t stride);
/* As MUR_GetRGB24 for a slot. */
MUR_API void MUR_GetRGB24Layer(void *rgb24, int32_t stride, int32_t slot);
/* The current layer's alpha as grey RGB24 rows. */
MUR_API void MUR_GetRGB24FromAlpha(void *rgb24, int32_t stride);
/* The current layer as RGBA32 rows. */
MUR_API void MUR_GetRGBA32(void *rgba32, int32_t stride);
/* A slot as RGBA32 rows. */
MUR_API void MUR_GetRGBA32Layer(void *rgba32, int32_t stride, int32_t slot);
/* A slot as RGBA64 rows. */
MUR_API void MUR_GetRGBA64Layer(void *rgba64, int32_t stride, int32_t slot);
/* The slot's rectangle at (x, y), of any slot size, as RGBA64 rows; buffer
 * pixels outside the slot are not written. */
MUR_API void MUR_GetRGBA64LayerRect(void *rgba64, int32_t stride, int32_t slot, int32_t x,
                                    int32_t y, int32_t width, int32_t height);

/* ---- Converting host buffers ------------------------------------------- */

/* Converts width x height pixels of host RGBA64 rows to RGB24 rows (v >> 8);
 * x and y are not used. */
MUR_API void MUR_GetRGB24FromRGBA64Rect(void *dst, int32_t dstStride, const void *src,
                                        int32_t srcStride, int32_t x, int32_t y,
                                        int32_t width, int32_t height);
/* As MUR_GetRGB24FromRGBA64Rect over the document's size. */
MUR_API void MUR_GetRGB24FromRGBA64(void *dst, int32_t dstStride, const void *src,
                                    int32_t srcStride);
/* Converts width x height pixels of host RGBA64 rows to RGBA32 rows; x and y
 * are not used. */
MUR_API void MUR_GetRGBA32FromRGBA64Rect(void *dst, int32_t dstStride, const void *src,
                                         int32_t srcStride, int32_t x, int32_t y,
                                         int32_t width, int32_t height);
/* Converts width x height pixels of host RGBA64 rows to RGBA32 rows. */
MUR_API void MUR_GetRGBA32FromRGBA64(void *dst, int32_t dstStride, int32_t width,
                                     int32_t height, const void *src, int32_t srcStride);
/* srcStridePixels counts RGBA64 pixels; dst is packed. */
MUR_API void MUR_RGBA64RectToRGBA32(const void *src, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t srcStridePixels, int32_t reserved,
                                    void *dst);
/* As MUR_RGBA64RectToRGBA32, to packed RGB24. */
MUR_API void MUR_RGBA64RectToRGBA24(const void *src, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t srcStridePixels, int32_t reserved,
                                    void *dst);
/* Writes (red >> 8, green >> 8, blue >> 8) at (x, y) of RGB24 rows; nothing
 * outside the document. */
MUR_API void MUR_SetPixelRGB24(void *rgb24, int32_t stride, int32_t x, int32_t y, int32_t red,
                               int32_t green, int32_t blue);

/* ---- Clearing ---------------------------------------------------------- */

/* Fills the current layer with the low bytes of (r, g, b, a), * 256. The
 * clears work on the current layer and do nothing without one. */
MUR_API void MUR_Clear(int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* As MUR_Clear through the enabled mask: fully selected pixels take the
 * colour, partly selected ones a mix at alpha 65535. */
MUR_API void MUR_ClearMasked(int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* As MUR_Clear through the enabled mask and texture, as a masked RGBA32 load
 * of the colour. */
MUR_API void MUR_ClearMaskedAlpha(int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* Fills document-sized host RGBA64 rows with the low 16 bits of each value. */
MUR_API void MUR_ClearRGBA64(void *rgba64, int32_t stride, int32_t red, int32_t green,
                             int32_t blue, int32_t alpha);
/* Fills document-sized host RGBA32 rows with the low bytes. */
MUR_API void MUR_ClearRGBA32(void *rgba32, int32_t stride, int32_t red, int32_t green,
                             int32_t blue, int32_t alpha);
/* Fills a packed width x height RGBA32 buffer with the low bytes. */
MUR_API void MUR_ClearRGBA32Buf(void *rgba32, int32_t width, int32_t height, int32_t red,
                                int32_t green, int32_t blue, int32_t alpha);

/* ---- Single pixels ----------------------------------------------------- */

/* One 16-bit channel of the current layer at (x, y); 0 outside it or the
 * document. */
MUR_API int32_t MUR_GetRed64(int32_t x, int32_t y);
MUR_API int32_t MUR_GetGreen64(int32_t x, int32_t y);
MUR_API int32_t MUR_GetBlue64(int32_t x, int32_t y);
MUR_API int32_t MUR_GetAlpha64(int32_t x, int32_t y);
/* (R << 24) | (G << 16) | (B << 8) | A; x and y are clamped into the document. */
MUR_API int32_t MUR_GetRGBAAt(int32_t x, int32_t y, const void *rgba64);
/* As MUR_GetRGBAAt on the current layer (0 when it is not document-sized). */
MUR_API int32_t MUR_GetRGBAAtSurface(int32_t x, int32_t y);
/* On the undo back buffer. */
MUR_API int32_t MUR_GetRGBAAtUnderLayer(int32_t x, int32_t y);
/* On a document-sized slot. */
MUR_API int32_t MUR_GetRGBAAtLayer(int32_t x, int32_t y, int32_t slot);
/* On the trace layer, slot 0. */
MUR_API int32_t MUR_GetRGBAAtTrace(int32_t x, int32_t y);
/* (A << 24) | (R << 16) | (G << 8) | B; 0xFFFFFF outside the document. */
MUR_API int32_t MUR_GetColorAt(int32_t x, int32_t y, const void *rgba64);
/* As MUR_GetColorAt on the current layer; 0 without one. */
MUR_API int32_t MUR_GetColorAtSurface(int32_t x, int32_t y);
/* On the undo back buffer. */
MUR_API int32_t MUR_GetColorAtUnderLayer(int32_t x, int32_t y);
/* On a slot (0 for an empty one). */
MUR_API int32_t MUR_GetColorAtLayer(int32_t x, int32_t y, int32_t slot);
/* On the trace layer, slot 0. */
MUR_API int32_t MUR_GetColorAtTrace(int32_t x, int32_t y);
/* On the undo back buffer while a step can be undone, else 0. */
MUR_API int32_t MUR_GetColorAtHistory(int32_t x, int32_t y);

/* ---- Undo history ------------------------------------------------------ */
/* The back buffer holds the current layer and the mask as of the last
 * recorded step; a step keeps the changed rectangle (widened by dabs; the
 * whole document when nothing widened it). */

/* Clears the history, then keeps at most 500 steps. */
MUR_API void MUR_SetUndoLevels(int32_t count);
/* 0: a budget that follows the machine's free memory; else a fixed one. */
MUR_API void MUR_SetUndoMB(int32_t megabytes);
/* While paused, steps and back-buffer copies are not made; MUR_ClearUndo
 * ends a pause too. */
MUR_API void MUR_PauseUndo(void);
MUR_API void MUR_ResumeUndo(void);
/* Copies the slot (document-sized) and the mask into the back buffer. */
MUR_API void MUR_SaveUndoBackBuffer(int32_t slot);
/* Records one step of the current layer: its pixels, the mask, or both.
 * With neither flag nothing is recorded. Failure: "SaveUndoBuf Excpt". */
MUR_API void MUR_SaveUndoBuffer(int32_t savePixels, int32_t saveMask);
/* Each switches to the layer the step was recorded on. */
MUR_API void MUR_Undo(void);
MUR_API void MUR_Redo(void);
/* Drops every step, ends a pause and refills the back buffer. Failure:
 * "ClearUndo Excpt". */
MUR_API void MUR_ClearUndo(void);
/* Frees the oldest steps until at least that much memory is given back. */
MUR_API void MUR_ReduceUndo(int32_t kilobytes);
/* 1 when a step can be undone / redone; the number of redoable steps. */
MUR_API int32_t MUR_CanUndo(void);
MUR_API int32_t MUR_CanRedo(void);
MUR_API int32_t MUR_GetRedoCount(void);
/* Steps holding data, redoable ones included. */
MUR_API int32_t MUR_GetUndoCount(void);
/* The budget and the memory in use, in megabytes. */
MUR_API int32_t MUR_GetTotalUndoMemory(void);
MUR_API int32_t MUR_GetCurrentUndoMemory(void);

/* ---- Run-length and compressed transfer -------------------------------- */

/* RGBA run stream: 5-byte records (length 1-255, r, g, b, a high bytes); at
 * most 5 * count bytes. Returns the bytes written; 0 when count <= 0. */
MUR_API int32_t MUR_RLECompressRGBA64ToRGBA32(const void *rgba64, void *stream, int32_t count);
/* Decodes count pixels (byte * 256), reading at most count records. */
MUR_API void MUR_RLEUncompressRGBA32ToRGBA64(const void *stream, void *rgba64, int32_t count);
/* Mask run stream: 2-byte records (length 1-255, high byte); at most 2 * count bytes. */
MUR_API int32_t MUR_RLECompressG16ToG8(const void *g16, void *stream, int32_t count);
/* Decodes count values (byte * 256), reading at most count records. */
MUR_API void MUR_RLEUncompressG8ToG16(const void *stream, void *g16, int32_t count);
/* Encodes a row of a document-sized slot; the bytes written, 0 when nothing is. */
MUR_API int32_t MUR_GetRGBA32LayerLineRLE(void *stream, int32_t slot, int32_t row);
/* Decodes a document-width stream into a row of a document-sized slot. */
MUR_API void MUR_PutRGBA32LayerLineRLE(const void *stream, int32_t slot, int32_t row);
/* Encodes a row of the mask plane; 0 when there is none. */
MUR_API int32_t MUR_GetMaskLineRLE(void *stream, int32_t row);
/* Decodes a document-width stream into a row of the mask plane. */
MUR_API void MUR_PutMaskLineRLE(const void *stream, int32_t row);
/* Deflates the document-sized slot as packed RGBA32 (zlib stream, setting is
 * the zlib level clamped to -1..9); the compressed length, 0 on failure. */
MUR_API int32_t MUR_GetRGBA32LayerCompressed(void *dst, int32_t reserved, int32_t capacity,
                                             int32_t slot, int32_t setting);
/* Inflates into the slot (unmasked RGBA32 load at 0, 0); only a stream of
 * exactly width * height * 4 bytes is loaded. */
MUR_API void MUR_LoadRGBA32LayerCompressed(const void *src, int32_t reserved, int32_t length,
                                           int32_t slot);

/* ---- Image files and the staging image --------------------------------- */
/* Reads fill the staging image (RGBA32, packed rows), chosen by the file's
 * content; writes choose the format by the extension, with its dot and
 * without regard to case (".png"). A write goes to a temporary file beside
 * the target and replaces it only when complete; an unknown extension
 * leaves the target alone. */

/* The staging image's size (0 without one), and its release. */
MUR_API int32_t MUR_GetNewRGBAWidth(void);
MUR_API int32_t MUR_GetNewRGBAHeight(void);
MUR_API void MUR_DeleteNewRGBA(void);
/* 1 when any pixel's alpha is below 255. */
MUR_API int32_t MUR_IsNewRGBA32Transparent(void);
/* Into the current layer at (0, 0) through the mask. */
MUR_API void MUR_SetInNewRGBA(void);
/* Copies the staging image out packed: RGBA32, RGB24, or RGB24 resampled to
 * width x height. */
MUR_API void MUR_GetNewRGBA32(void *dst);
MUR_API void MUR_GetNewRGBA24(void *dst);
MUR_API void MUR_GetResizedNewRGBA24(void *dst, int32_t width, int32_t height);
/* 1 when read into a new staging image; the old one stays on any failure. */
MUR_API int32_t MUR_ReadFromFile(const char *path);
/* 1 when the file is exactly width x height (copied out packed). */
MUR_API int32_t MUR_ReadFromFileRGB24(void *dst, int32_t width, int32_t height, const char *path);
/* As MUR_ReadFromFileRGB24, RGBA32. */
MUR_API int32_t MUR_ReadFromFileRGBA32(void *dst, int32_t width, int32_t height, const char *path);
/* 72, 96, 150, 200, 300, 450 or 600 (72 when the file cannot be read). */
MUR_API int32_t MUR_GetDPIFromFile(const char *path);
/* .bmp .png .jpg .gif .pcx .psd .emf .wmf; 1 when written. */
MUR_API int32_t MUR_WriteToFileRGB24(const void *rgb24, int32_t width, int32_t height, const char *path,
                                     const char *extension, int32_t dpi);
/* .png .tga .tif, with alpha; 1 when written. */
MUR_API int32_t MUR_WriteToFileRGBA32(const void *rgba32, int32_t width, int32_t height,
                                      const char *path, const char *extension, int32_t dpi);
/* The flattened page line by line (.bmp .png .jpg; with alpha .png .tga
 * .tif); return 0. */
MUR_API int32_t MUR_SavePageToFileRGB24(const char *path, const char *extension, int32_t dpi);
/* As MUR_SavePageToFileRGB24, with alpha. */
MUR_API int32_t MUR_SavePageToFileRGB32(const char *path, const char *extension, int32_t dpi);
/* A 24-bit BMP whose longer side is size; returns 0. */
MUR_API int32_t MUR_MakeThumbnail(const char *source, const char *destination, int32_t size);
/* A JPEG within the box, aspect kept, never enlarged; returns 0. */
MUR_API int32_t MUR_MakeWebPic(const char *source, const char *destination, int32_t maxWidth,
                               int32_t maxHeight);
/* 1 when renamed; 0 on failure or when the new name exists. */
MUR_API int32_t MUR_RenameFile(const char *oldPath, const char *newPath);

/* ---- Effects menu ------------------------------------------------------ */

/* Runs the effect of that exact name on the current layer through the
 * source and destination RGBA32 work buffers (0, nothing done, without
 * both), within the selection mask; amounts are normally 0-1000, options
 * and switches choose within the effect, (red, green, blue) a colour and
 * path a script or plug-in. Both RGB24 work buffers are freed afterwards.
 * 1 when a built effect ran. */
MUR_API int32_t MUR_IPLImageProcess(int32_t reserved, const char *effectName, int32_t seed, int32_t amount1,
                                    int32_t amount2, int32_t amount3, int32_t amount4, int32_t amount5,
                                    int32_t amount6, int32_t option1, int32_t option2, int32_t switch1,
                                    int32_t switch2, int32_t switch3, int32_t switch4, int32_t switch5,
                                    int32_t switch6, int32_t red, int32_t green, int32_t blue, const char *path);
/* The menu's names in matching order (extension): their count, the name at
 * an index (NULL outside), and whether a name runs an effect in this build. */
MUR_API int32_t MUR_EffectCount(void);
/* The name at index, NULL outside 0 to count - 1. */
MUR_API const char *MUR_EffectName(int32_t index);
/* 1 when the name (exact) runs an effect; 0 for NULL or another name. */
MUR_API int32_t MUR_EffectIsBuilt(const char *name);

/* ---- Drawing: text, shapes, gradients ---------------------------------- */

/* The font of every text call (the engine keeps one record for the process;
 * all zero: the default font, "Sans" at 16 pixels). */
typedef struct MUR_FontRecord {
  char family[64];  /* a fontconfig family name, terminated; empty: "Sans" */
  int32_t height;   /* pixels; 0: 16 */
  int32_t weight;   /* 0: normal; 100-900, 700 bold */
  int32_t italic;   /* non-zero: italic */
} MUR_FontRecord;

/* A font chooser the host provides (extension) in place of a font dialog:
 * it edits *record (flags: 0x41 when the record holds the current choice,
 * 0x01 after an error, when it is cleared) and returns non-zero when a font
 * was chosen; otherwise it sets *error to 0 (cancelled) or a dialog error
 * code. */
typedef int32_t (*MUR_FontChooser)(void *user, MUR_FontRecord *record, int32_t flags, int32_t *error);
/* Installs the chooser (NULL: none) and its user pointer. */
MUR_API void MUR_SetFontChooser(MUR_FontChooser chooser, void *user);
/* Sets the font record directly (extension); NULL clears it to the default. */
MUR_API void MUR_SetFontRecord(const MUR_FontRecord *record);
/* Copies the record out; NULL does nothing. */
MUR_API void MUR_GetFontRecord(MUR_FontRecord *record);
/* Runs the chooser; 0 without one or when cancelled. */
MUR_API int32_t MUR_ChooseFont(void);
/* Draws UTF-8 text at (x, y) in the chosen font into the current layer
 * through the source RGBA32 work buffer (nothing without it); smooth (low
 * byte) antialiases. The four values after y are not used. */
MUR_API void MUR_IPLText(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, int32_t unused1,
                         int32_t unused2, int32_t unused3, int32_t unused4, const char *text, int32_t smooth);
/* A filled rectangle or ellipse in (red, green, blue) merged at opacity
 * percent into the current layer, within the mask. The rectangle's end
 * column is not drawn; the ellipse's radii are at least 2. */
MUR_API void MUR_IPLRectangle(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1,
                              int32_t y1, int32_t opacity);
/* As MUR_IPLRectangle, an ellipse in the box. */
MUR_API void MUR_IPLEllipse(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1,
                            int32_t y1, int32_t opacity);
/* A gradient over the document from (x0, y0) to (x1, y1) through `count`
 * stops (0 and 1: colour 1 from transparent to opaque or back; 2-4: the
 * stops, opaque, the last at 99 per cent), "Linear" or radial for any other
 * kind, merged into the current layer within the mask. */
MUR_API void MUR_IPLGradient(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t r3,
                             int32_t g3, int32_t b3, int32_t r4, int32_t g4, int32_t b4, int32_t count, int32_t x0,
                             int32_t y0, int32_t x1, int32_t y1, const char *kind);

/* ---- Work buffers and geometry ----------------------------------------- */
/* Four document-sized 8-bit buffers (source and destination RGBA32 and
 * RGB24) that filters work on; each allocation gives a fresh, zeroed buffer
 * (the sources filled from the current layer). Geometry works on every
 * occupied layer from slot 1 up and leaves them at the new size; the host
 * then re-sizes the document. */

/* Nothing to start or end in our imaging library. */
MUR_API void MUR_IPLInit(int32_t unused);
/* Does nothing. */
MUR_API void MUR_IPLExit(void);
/* A fresh source RGBA32 buffer filled from the current layer (v >> 8).
 * Failure: "IPLAllocSrcBuffer32 Excpt" (each Alloc and Free its own). */
MUR_API void MUR_IPLAllocSrcBuffer32(void);
/* Refills an allocated source RGBA32 buffer from the current layer. */
MUR_API void MUR_IPLUpdateSrcBuffer32(void);
/* Copies a document-sized packed RGBA32 image into the allocated source
 * buffer; nothing without it or for NULL. */
MUR_API void MUR_IPLSetSrcBuffer32(const void *rgba32);
/* Releases the buffer. */
MUR_API void MUR_IPLFreeSrcBuffer32(void);
/* A fresh, zeroed destination RGBA32 buffer. */
MUR_API void MUR_IPLAllocDstBuffer32(void);
/* As MUR_IPLSetSrcBuffer32, the destination buffer. */
MUR_API void MUR_IPLSetDstBuffer32(const void *rgba32);
/* Releases the buffer. */
MUR_API void MUR_IPLFreeDstBuffer32(void);
/* A fresh source RGB24 buffer filled from the current layer. */
MUR_API void MUR_IPLAllocSrcBuffer24(void);
/* Releases the buffer. */
MUR_API void MUR_IPLFreeSrcBuffer24(void);
/* A fresh, zeroed destination RGB24 buffer. */
MUR_API void MUR_IPLAllocDstBuffer24(void);
/* Releases the buffer. */
MUR_API void MUR_IPLFreeDstBuffer24(void);
/* Scales the source RGBA32 buffer's alpha by the mask (when enabled). */
MUR_API void MUR_ApplyMaskToAlpha_IPLSrcRGBA(void);
/* Mirrors every layer left to right / top to bottom. Failure:
 * "IPLFlipHorizontal Excpt" / "IPLVlipVertical Excpt". */
MUR_API void MUR_IPLFlipHorizontal(void);
MUR_API void MUR_IPLFlipVertical(void);
/* Every layer resampled by the named filter: "Area Average", "Nearest
 * Neighbor", "Bilinear", "Bicubic", or one of "Box", "Triangle", "Hamming",
 * "Gaussian", "Bell", "B-Spline", "Cubic 1", "Cubic 2", "Lanczos3",
 * "Mitchell", "Sinc", "Hermite", "Hanning", "Catrom" (exact names). */
MUR_API void MUR_IPLResize(int32_t width, int32_t height, const char *filterName);
/* Every layer made width columns wide (1-10000) by removing or doubling
 * its least visible seams; while the selection mask is enabled it protects
 * what it covers. Only the width is carved: pass the document's height
 * (another height keeps the carved rows that fit). The third value is not
 * used. */
MUR_API void MUR_IPLSeamCarvingRGBA(int32_t width, int32_t height, int32_t unused);
/* A canvas of width x height (1-10000) anchored "TL" ... "BR". */
MUR_API void MUR_IPLResizePage(int32_t width, int32_t height, const char *anchor);
/* The rectangle, put in order and clipped to the document. */
MUR_API void MUR_IPLCrop(int32_t left, int32_t top, int32_t right, int32_t bottom);
/* Turns every layer a quarter turn (width and height exchange). Failure:
 * "IPLRotateLeft Excpt" / "IPLRotateRight Excpt". */
MUR_API void MUR_IPLRotateLeft(void);
MUR_API void MUR_IPLRotateRight(void);
/* Moves the source RGBA32 buffer by (dx, dy) into the destination one and
 * merges it into the current layer: mode 0 leaves the uncovered part
 * transparent, mode 2 wraps around, any other mode fills it with (r, g, b,
 * a). */
MUR_API void MUR_IPLPan(int32_t dx, int32_t dy, int32_t mode, int32_t r, int32_t g, int32_t b, int32_t a,
                        int32_t applyMaskAndTexture);

/* ---- Alpha weighting by mask and texture ------------------------------- */

/* Weighs the alpha of a width x height RGBA32 buffer (the document from (0,
 * 0)) by the enabled mask and the texture plane. */
MUR_API void MUR_AdjustRGBA32ByMaskAndTexture(void *rgba32, int32_t width, int32_t height);

/* ---- Colour adjustments and pre/post filters --------------------------- */
/* Buffers are packed (rows of width pixels); sizes of 0 or less and buffers
 * of more than 2^31 - 1 bytes are left alone. */

/* As MUR_AdjustRGBA32ByMaskAndTexture for a width x height buffer that covers
 * the document rectangle starting at (x, y); only its part inside the
 * document is weighed. */
MUR_API void MUR_AdjustRGBA32RectByMaskAndTexture(void *rgba32, int32_t x, int32_t y, int32_t width,
                                                  int32_t height);
/* Un-premultiplies a document-sized RGBA32 buffer (nothing for a flag of 0). */
MUR_API void MUR_AdjustRGBA32ForAlphaComp(int32_t flag, void *rgba32);
/* Premultiply before a neighbourhood operation and divide out after it:
 * partly transparent pixels get trunc(a / 255 * (c + 1)), then
 * min(255, trunc(c / (a / 255))); alpha 0 and 255 are left alone. */
MUR_API void MUR_AdjustRGBA32PreFilter(void *rgba32, int32_t width, int32_t height);
MUR_API void MUR_AdjustRGBA32PostFilter(void *rgba32, int32_t width, int32_t height);
/* The 16-bit forms, for every pixel of alpha other than 0: trunc(a / 65535 * c),
 * then min(65535, trunc(c / (a / 65535))). */
MUR_API void MUR_AdjustRGBA64PreFilter(void *rgba64, int32_t width, int32_t height);
MUR_API void MUR_AdjustRGBA64PostFilter(void *rgba64, int32_t width, int32_t height);
/* Hue shift in degrees, the other two in percent (-100 to 100); alpha kept. */
MUR_API void MUR_ProcessBuffer_HSLAdjust(void *rgba32, int32_t width, int32_t height, int32_t hueShift,
                                         int32_t saturationShift, int32_t lightnessShift);
MUR_API void MUR_ProcessBuffer_HSVAdjust(void *rgba32, int32_t width, int32_t height, int32_t hueShift,
                                         int32_t saturationShift, int32_t valueShift);
/* Displaces the current layer by the slopes of a texture rendered from the
 * image script at path, repeated over the document: the source RGBA32 work
 * buffer (premultiplied by the caller) into the destination one, the fill
 * colour (red + green * 256 + blue * 65536) where the picture is uncovered,
 * then un-premultiplied and written through the mask. The layer is left as
 * it was when the script cannot be loaded or rendered.
 * Failure text "IPLDisplacementBump Excpt". */
MUR_API void MUR_IPLDisplacementBummp(const char *path, double strength, int32_t fillColour);
/* Blurs an RGB24 buffer in place (blur size amount / 5, strength in percent).
 * Failure text "BlurMoreBuffer Excpt". */
MUR_API void MUR_BlurMoreBufferRGB24(void *rgb24, int32_t width, int32_t height, int32_t amount,
                                     int32_t strength);
/* Sharpens, contrasts ("Hyper Contrast" at amount, first at 1 as well when
 * the switch's low byte is 1) and saturates the current layer through the
 * work buffers and the mask. */
MUR_API void MUR_IPLPhotoPop(int32_t amount, double saturation, int32_t switchValue);

/* ---- View -------------------------------------------------------------- */

/* Writes blue, green, red rows; a negative stride fills a bottom-up bitmap. */
MUR_API void MUR_Render(void *bgr24, int32_t stride, int32_t x, int32_t y, int32_t width,
                        int32_t height);
/* Magnification above reduction enlarges by the whole magnification; below,
 * reduces by the reduction; equal, 1:1. */
MUR_API void MUR_SetScale(int32_t magnification, float reduction);
/* The view's settings: offset, size in view pixels (output is cut to it),
 * the trace layer shown under the picture, the mask tinted, and the mask
 * enabled for every masked operation (flags: low byte). */
MUR_API void MUR_SetOffset(int32_t x, int32_t y);
MUR_API void MUR_SetViewSize(int32_t width, int32_t height);
MUR_API void MUR_SetTracingMode(int32_t flag);
MUR_API void MUR_DisplayMask(int32_t flag);
MUR_API void MUR_EnableMask(int32_t flag);
/* The grid is the host's to draw: accepted, no effect. */
MUR_API void MUR_SetGridSpacing(int32_t spacing);
MUR_API void MUR_SetGrid(int32_t spacing);
/* No window system on Linux: both do nothing and return 0. */
MUR_API int32_t MUR_SetWindowRedraw(void *window, int32_t flag);
MUR_API int32_t MUR_RedrawWindow(void *window);

/* ---- Paint layer and alpha operations --------------------------------- */

/* The paint layer is the stroke buffer: while it exists dabs go into it, the
 * view shows it above the current layer, and MUR_MergePaintLayer blends it
 * into a layer and clears it. */

/* Sets the stroke opacity (percent * 2.56) and mode; keeps existing stroke
 * pixels, else allocates them cleared. A name of 50 or more characters is not
 * stored but still selects the mode; NULL keeps the name and selects Normal. */
MUR_API void MUR_CreatePaintLayer(int32_t opacityPercent, const char *modeName);
/* All stroke pixels to 0; the touched rectangle emptied. */
MUR_API void MUR_ClearPaintLayer(void);
/* Older clear: all channels 65535, the touched rectangle 0; rectangle emptied. */
MUR_API void MUR_ClearPaintLayer_old(void);
/* Releases the stroke pixels; the opacity and mode stay. */
MUR_API void MUR_DeletePaintLayer(void);
/* Softens the stroke alpha: high byte >= 240 becomes 65535, the rest blurred. */
MUR_API void MUR_BlurPaintLayerAlpha(void);
/* alpha = 65535 - alpha over the slot. */
MUR_API void MUR_InvertAlpha(int32_t slot);
/* alpha = 255 - alpha over a document-sized RGBA32 buffer. */
MUR_API void MUR_InvertAlpha_RGBA32(void *rgba32);
/* Every alpha of the slot to the low 16 bits of alpha. */
MUR_API void MUR_SetLayerAlpha(int32_t slot, int32_t alpha);
/* alpha = min((alpha * opacity) >> 8, 65535), then the slot's opacity = 256. */
MUR_API void MUR_NormalizeLayerAlpha(int32_t slot);
/* Current layer pixels with alpha < 256 become (r, g, b) * 257 at alpha 0. */
MUR_API void MUR_SetColorAlpha(int32_t red, int32_t green, int32_t blue);
/* Pixels of alpha 0 in a width x height RGBA32 buffer take the colour bytes. */
MUR_API void MUR_SetColorAlphaRGBABuf(void *rgba32, int32_t width, int32_t height, int32_t red,
                                      int32_t green, int32_t blue);
/* Every pixel of a width x height RGBA32 buffer takes the colour bytes. */
MUR_API void MUR_SetColorRGBABuf(void *rgba32, int32_t width, int32_t height, int32_t red,
                                 int32_t green, int32_t blue);
/* Pixels of a document-sized RGBA32 buffer of colour (r, g, b) get alpha 0;
 * values outside 0-255 match nothing. */
MUR_API void MUR_SetAlphaFromRGBAImageColor(void *rgba32, int32_t red, int32_t green,
                                            int32_t blue);

/* ---- Mask plane -------------------------------------------------------- */

/* The two tint colours of the shown mask (low 24 bits, * 256) and whether it
 * is tinted at full strength. Mask calls do nothing without a document and
 * return 0 unless stated. */
MUR_API int32_t MUR_SetMaskOptions(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2,
                                   int32_t b2, int32_t full);
/* Every value v becomes 65535 - v. */
MUR_API int32_t MUR_InvertMask(void);
/* Fills the plane from the mean m of three 16-bit grey levels: 65535
 * (unmasked) for m up to 255, else 65280 - m. */
MUR_API int32_t MUR_ClearMask(int32_t level0, int32_t level1, int32_t level2);
/* Copies the plane (width x height uint16, packed) out / in; the byte count,
 * 0 without a plane or for NULL. */
MUR_API int32_t MUR_GetMaskData16(void *dst);
MUR_API int32_t MUR_SetMaskData16(const void *src);
/* The masking amount 65535 - v at (x, y); 0 while the mask is off, without a
 * current layer or outside. */
MUR_API int32_t MUR_GetMask64(int32_t x, int32_t y);
/* The plane as document-sized grey RGB24 rows (255 - high byte; black
 * unmasked). */
MUR_API int32_t MUR_SaveMask(void *rgb24, int32_t stride);
/* Grey RGB24 rows back into the plane, clipped to the document (grey 0 gives
 * 65535). */
MUR_API int32_t MUR_LoadMask(const void *rgb24, int32_t stride, int32_t width, int32_t height);
/* The current layer (document-sized) from the plane: grey masking amount (at
 * most 65280), opaque. */
MUR_API int32_t MUR_CreateImageFromMask(void);
/* The plane's values as the current layer's alpha, and back; the colour
 * average as a 16-bit grey mask (CreateMaskFromImage) or by luminance
 * (Luma). */
MUR_API int32_t MUR_CreateAlphaFromMask(void);
MUR_API int32_t MUR_CreateMaskFromAlpha(void);
MUR_API int32_t MUR_CreateMaskFromImage(void);
MUR_API int32_t MUR_CreateMaskFromImageLuma(void);
/* Constructions over document-sized packed images: each writes one value
 * where its test passes and leaves the rest, so calls add up. Here: value
 * where the two images' pixels differ. */
MUR_API int32_t MUR_CreateMaskFromDiff_RGBA32(const void *imageA, const void *imageB,
                                              int32_t value);
/* Strength s (0-255, 255 masks fully) writes (65535 - s) << 8 where the
 * pixel is exactly (r, g, b). */
MUR_API int32_t MUR_CreateMaskFromRGBAImageColor(const void *rgba32, int32_t r, int32_t g,
                                                 int32_t b, int32_t strength);
/* As MUR_CreateMaskFromRGBAImageColor over an RGB24 image. */
MUR_API int32_t MUR_CreateMaskFromRGB24ImageColor(const void *rgb24, int32_t r, int32_t g,
                                                  int32_t b, int32_t strength);
/* Where the flood-mask byte is 1. */
MUR_API int32_t MUR_CreateMaskFromFloodMask(const void *flood, int32_t strength);
/* Where each of r, g, b lies within trunc(tolerance * 2.56) of the pixel's. */
MUR_API int32_t MUR_CreateMaskFromRGBAImageColorRange(const void *rgba32, int32_t r, int32_t g,
                                                      int32_t b, int32_t tolerance,
                                                      int32_t strength);
/* Where alpha lies within trunc(tolerance * 2.56). */
MUR_API int32_t MUR_CreateMaskFromRGBAImageAlphaRange(const void *rgba32, int32_t alpha,
                                                      int32_t tolerance, int32_t strength);
/* Where the mean of r, g, b lies within trunc(tolerance * 2.56) of the
 * reference's. */
MUR_API int32_t MUR_CreateMaskFromRGBAImageLuminanceRange(const void *rgba32, int32_t r,
                                                          int32_t g, int32_t b,
                                                          int32_t tolerance, int32_t strength);
/* Where the hue lies within trunc(tolerance * 1.8) degrees (greys match
 * greys). */
MUR_API int32_t MUR_CreateMaskFromRGBAImageHueRange(const void *rgba32, int32_t r, int32_t g,
                                                    int32_t b, int32_t tolerance,
                                                    int32_t strength);
/* Where the hue is within hueTolerance * 180 degrees and saturation and
 * lightness within theirs; a NaN tolerance matches nothing. */
MUR_API int32_t MUR_CreateMaskFromRGBAImageHSLRange(const void *rgba32, int32_t r, int32_t g,
                                                    int32_t b, double hueTolerance,
                                                    double saturationTolerance,
                                                    double lightnessTolerance, int32_t strength);
/* Scales alpha by the plane's high byte m (0 clears, 255 keeps, else (a * (m
 * + 1)) >> 8) over document rows y0-y1 and columns x0-x1 of a buffer
 * starting at (x0, y0), clipped. */
MUR_API int32_t MUR_ApplyMaskToAlphaRect_RGBA32(void *rgba32, int32_t stride, int32_t x0,
                                                int32_t y0, int32_t x1, int32_t y1);
/* The same over a document-sized packed buffer. */
MUR_API int32_t MUR_ApplyMaskToAlpha_RGBA32(void *rgba32);
/* Pixels of a document-sized RGBA32 image whose alpha lies within the range
 * become (r, g, b, a). */
MUR_API int32_t MUR_ReplaceFromRGBAImageAlphaRange(void *rgba32, int32_t alpha,
                                                   int32_t tolerance, int32_t r, int32_t g,
                                                   int32_t b, int32_t a);
/* Packed width x height channel shuffles: alpha to grey RGB; the RGB mean to
 * alpha; RGB into RGBA (alpha kept); RGBA to RGB. Nothing for NULL. */
MUR_API int32_t MUR_RGBAlphaToRGB(void *rgb24, int32_t width, int32_t height,
                                  const void *rgba32);
MUR_API int32_t MUR_RGBToRGBAlpha(void *rgba32, int32_t width, int32_t height,
                                  const void *rgb24);
MUR_API int32_t MUR_RGBToRGBA(void *rgba32, int32_t width, int32_t height, const void *rgb24);
MUR_API int32_t MUR_RGBAToRGB(void *rgb24, int32_t width, int32_t height, const void *rgba32);

/* ---- Flood fill, magic wand and shape masks ---------------------------- */
/* Colour similarity is the squared RGB distance to the start pixel's colour,
 * at most trunc(tolerance x 0.00002 x 195075) (tolerance 50000 = 100 percent;
 * held to 0-195075); connected areas are 4-connected. The range modes use
 * tolerance / 500 as their percentage. Strengths are percentages (held to
 * 0-100) written as mask strength trunc(P x 2.559). Each call copies the
 * current layer into the source RGBA32 work buffer and frees it again; a
 * start outside the document or an unknown mode does nothing. The results
 * carry no meaning. */

/* Modes "Paint Non-connected", "Erase Non-connected", "Paint Connected",
 * "Erase Connected", "Paint Alpha Connected", "Paint Alpha Non-Connected";
 * the result is written into the current layer through the mask. Colour
 * components are held to 0-255. */
MUR_API int32_t MUR_IPLFloodFill(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y,
                                 int32_t tolerance, const char *mode);
/* Modes "Non-connected", "Color Range", "Luminance Range", "Hue Range",
 * "HSL Range", "Connected", "Alpha Connected", "Alpha Non-connected"; the
 * selection is added to the mask plane. */
MUR_API int32_t MUR_IPLMaskWand(int32_t x, int32_t y, int32_t tolerance, int32_t strength,
                                const char *mode);
/* The shape is drawn on an 8-bit grey image of the mask and loaded back, so
 * the rest of the plane keeps only the high byte of its values. The ellipse
 * fits the box with radii of at least 2; the rectangle includes both
 * corners. Corners may come in any order and lie outside the document. */
MUR_API int32_t MUR_IPLMaskEllipse(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   int32_t strength);
MUR_API int32_t MUR_IPLMaskRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                     int32_t strength);
/* Pixels of a document-sized RGBA32 image whose flood-mask byte is 1 take
 * the bytes (r, g, b, a). */
MUR_API int32_t MUR_ColorRGBA32FromFloodMask(void *rgba32, const void *flood, int32_t r,
                                             int32_t g, int32_t b, int32_t a);

/* ---- Scanner, video, PDF and plug-ins ---------------------------------- */
/* Scanning goes through SANE. 1 when SANE starts and lists a device. */
MUR_API int32_t MUR_IsTwain(void);
/* No dialog: selects the device named by MUR_TwainSetSourceName, or the
 * first device SANE lists; 1 when there is one. */
MUR_API int32_t MUR_TwainSelectSource(void);
/* Scans one picture from the selected source (with none selected, the named
 * or first device) into the staging image; 1 on success, 0 when the scan
 * fails or is cancelled. Failure text "TwainAcquire Excpt". */
MUR_API int32_t MUR_TwainAcquire(void);
/* Extension: the SANE device name (as "test:0") MUR_TwainSelectSource
 * selects; null or "" for the first device. */
MUR_API void MUR_TwainSetSourceName(const char *device);
/* Extension: in place of the source's dialog, a SANE option set by name
 * before every later scan ("mode" "Gray", "depth" "16", "resolution"
 * "150"). Booleans take 0, 1, true or false. Options apply in the order
 * first set; a scan fails when the device refuses one. A null value forgets
 * the option, a null name forgets them all. */
MUR_API void MUR_TwainSetOption(const char *name, const char *value);

/* AVI video through FFmpeg. Creates the file and opens it as the video,
 * one frame every periodMs milliseconds (1000 / periodMs frames a second);
 * a video already open is finished first. Non-zero on success; 0 for a
 * period of 0 or less or a file that cannot be created. */
MUR_API int32_t MUR_CreateAVI(const char *path, int32_t periodMs);
/* Append a frame, from a BMP file or from packed RGB24 pixels; 1 when it was
 * written. 0 with no video open, for a frame that cannot be read, a frame
 * whose size differs from the video's first, and every frame after the
 * video failed (also after an unusable codec, see MUR_SetAVICodec). */
MUR_API int32_t MUR_WriteAVI(const char *bmpPath);
MUR_API int32_t MUR_WriteAVI_RGB24(const void *rgb24, int32_t width, int32_t height);
/* Finishes and closes the video; 0. A video closed before its first frame
 * leaves an empty file (AVI cannot hold a file with no stream). */
MUR_API int32_t MUR_CloseAVI(void);
/* Extension: the encoder of the next videos by FFmpeg's encoder name
 * ("mjpeg", "ffv1", "mpeg4"...); null or "" for uncompressed BGR24 (the
 * default). Read on a video's first frame; a name FFmpeg does not know, or
 * whose output AVI cannot hold, acts as a cancelled compression dialog: the
 * video keeps no frames. */
MUR_API void MUR_SetAVICodec(const char *name);

/* PDF documents through cairo, one page per image: the image at 96 dpi with
 * a 20-pixel border of colour (196, 196, 196) around it. */
MUR_API int32_t MUR_I2PDF_Reset(void);
/* 1 when the file reads as an image and was added to the next document. */
MUR_API int32_t MUR_I2PDF_AddImage(const char *path);
/* Writes the document and starts afresh (the list of images is forgotten;
 * the image files are never touched); 1 when written, 0 when there were no
 * images or the document could not be written (no file is left then). */
MUR_API int32_t MUR_I2PDF_MakePDF(const char *path);
/* As MUR_I2PDF_MakePDF; the slideshow settings have no counterpart in
 * cairo's PDF and change nothing. */
MUR_API int32_t MUR_I2PDF_MakePDFSlideshow(const char *path);

/* Filter plug-ins: shared objects with a manifest beside each, see
 * murlib_plugin.h. Extension: trusts a folder (and the folders inside it) to
 * hold plug-ins; 1 when it is a directory only its owner (this user or
 * root) can change. */
MUR_API int32_t MUR_AddPluginFolder(const char *folder);
/* Extension: trusts no folder any more. */
MUR_API void MUR_ClearPluginFolders(void);
/* Lists the plug-ins of a trusted folder from their manifests, without
 * loading them; the number listed (0 for a folder not trusted). */
MUR_API int32_t MUR_PhotoshopPluginScan(const char *folder);
/* The most recently listed plug-in, taken off the list, as
 * "category :: name :: path" in a buffer the next call overwrites (at most
 * 1,023 bytes); "" when the list is empty. */
MUR_API const char *MUR_PhotoshopPluginNextName(void);

/* ---- Clipboard and screen capture -------------------------------------- */
/* The clipboard holds one device-independent bitmap (CF_DIB). Copies write a
 * 32-bit bitmap with alpha (blue, green, red, alpha bytes); pastes take the
 * bitmaps other programs write (1-32 bits, run-length, bit fields; a 32-bit
 * bitmap whose fourth bytes are all zero is opaque), check them whole and
 * decode them into the staging image (MUR_GetNewRGBA32, red, green, blue,
 * alpha) only when they decode. Pastes of a bitmap that does not decode leave
 * the staging image and the layer as they were. */

/* Extension: there is no system clipboard on Linux. The engine keeps the
 * clipboard's bitmap in the process; a host with a desktop clipboard installs
 * this exchange to make the two one. publish is handed every bitmap the
 * engine copies (size bytes; return non-zero when the desktop took it, 0
 * makes the copy fail). fetch is asked for the desktop's bitmap before every
 * paste: called with dst NULL and capacity 0 it returns the bitmap's size (0
 * or less: the desktop holds no bitmap), then with a buffer of that capacity
 * it fills it and returns the bytes written (at most capacity). Both are
 * called on the host's thread, inside the clipboard calls. */
typedef struct MUR_ClipboardHost {
  int32_t (*publish)(void *context, const void *dib, int32_t size);
  int32_t (*fetch)(void *context, void *dst, int32_t capacity);
  void *context;
} MUR_ClipboardHost;
/* The table is copied; NULL (or a table missing a function) returns to the
 * in-process clipboard, which starts empty. */
MUR_API void MUR_SetClipboardHost(const MUR_ClipboardHost *host);

/* The current layer (alpha scaled by the mask when it is on). */
MUR_API void MUR_ToClipboard(void);
/* The rectangle between two corners, either order, right and bottom
 * exclusive, clipped to the document. Failure text "ToClipBoardRect Excpt". */
MUR_API void MUR_ToClipboardRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
/* A host's width x height RGBA32 picture of the document rectangle at
 * (x, y); when the low byte of applyMask is set and the mask is on, the
 * buffer's own alpha is scaled by the mask over that rectangle first. */
MUR_API void MUR_RGBA32ToClipboardRect(void *rgba32, int32_t x, int32_t y, int32_t width,
                                       int32_t height, int32_t applyMask);
/* Reads the file (MUR_ReadFromFile), copies it without the mask and deletes
 * the staging image: 1; 0 when the file does not read. */
MUR_API int32_t MUR_ToClipboardFromFile(const char *path);
/* The clipboard's bitmap into the staging image, which stays: 1, else 0.
 * Failure text "FromClipBoard Excpt". */
MUR_API int32_t MUR_FromClipboard(void);
/* Pastes and writes the picture as MUR_WriteToFileRGBA32 does, then deletes
 * the staging image. */
MUR_API void MUR_FromClipboardToFile(const char *path, const char *extension, int32_t dpi);
/* Draws the clipboard picture (alpha counted) over the current layer at
 * (x, y), or centred there when centred is 1, and writes it back through the
 * mask: 1 when placed. Deletes the staging image.
 * Failure text "FromClipBoardInto Excpt". */
MUR_API int32_t MUR_FromClipboardInto(int32_t x, int32_t y, int32_t centred);
/* Scaled (bicubic when smooth, else nearest; each side at least 1), turned
 * counter-clockwise by angle degrees (bilinear when smooth), then weighed by
 * the mask and texture and merged in Normal mode, alpha lock honoured. A
 * scale that is NaN, infinite or negative, or a size past 32 bits, pastes
 * nothing. Deletes the staging image; returns 0.
 * Failure text "FromClipBoardIntoEX Excpt". */
MUR_API int32_t MUR_FromClipboardIntoEX(int32_t x, int32_t y, float scale, int32_t angle,
                                        int32_t centred, int32_t smooth);
/* Fitted so the longer side is size, turned (not for 0 or 360), both with
 * premultiplied alpha when smooth, clipped to the document, weighed by the
 * mask and texture and merged at opacity (0-255, clamped). Deletes the
 * staging image; returns 0. Failure text "FromClipBoardIntoEX Excpt". */
MUR_API int32_t MUR_FromClipboardIntoEX2(int32_t x, int32_t y, int32_t size, int32_t angle,
                                         int32_t centred, int32_t smooth, int32_t opacity);
/* As MUR_FromClipboardIntoEX2 at opacity 255. */
MUR_API int32_t MUR_FromClipboardIntoEX2_1602(int32_t x, int32_t y, int32_t size, int32_t angle,
                                              int32_t centred, int32_t smooth);
/* The X server's root window (DISPLAY) into the staging image, every alpha
 * 255: 1; 0 without a display or when the server refuses (its error does not
 * reach the host's X error handler). Failure text "ScreenCapture Excpt". */
MUR_API int32_t MUR_ScreenCapture(void);
/* The grab drawn over the current layer at (0, 0) through the mask: 1 when
 * placed. Deletes the staging image. Failure text "ScreenCaptureInto Excpt". */
MUR_API int32_t MUR_ScreenCaptureInto(void);

/* ---- Image brushes ----------------------------------------------------- */
/* One image brush: a source picture (RGBA64), a copy at the brush size, a
 * turned copy and, for animated brushes, a strip of square frames. The
 * copy-from calls put it into the blend buffer, where dabs with the image
 * brush mode take colour and alpha from it. Sizes of 0 or less and pictures
 * larger than the maximum brush size are ignored; colours are 0-255
 * (limited). Kept across documents. Failure texts are the names without
 * "MUR_" followed by " Excpt" ("FromClipBoardToImageBrush Excpt"); the
 * copy-from calls and MUR_CopyFromImageBrushArray report nothing. */
MUR_API void MUR_LoadImageBrush(const char *path);
/* Red, green, blue, alpha bytes. */
MUR_API void MUR_LoadImageBrushFromRGBA32(const void *rgba32, int32_t width, int32_t height);
/* A strip W x H of W / H frames of H x H (refused when W < H). */
MUR_API void MUR_LoadImageBrushArray(const char *path);
/* Frame trunc(frames x position) (clamped to the strip) into the source. */
MUR_API void MUR_CopyFromImageBrushArray(float position);
/* The clipboard picture fitted, centred, into a transparent side x side
 * source. */
MUR_API void MUR_FromClipboardToImageBrush(int32_t side);
/* An opaque brush-size source of one colour. */
MUR_API void MUR_FillImageBrush(int32_t red, int32_t green, int32_t blue);
/* The source's colour replaced, its alpha kept. */
MUR_API void MUR_ColorImageBrush(int32_t red, int32_t green, int32_t blue);
/* The blend buffer's brush-size square as the source. */
MUR_API void MUR_CopyToImageBrush(void);
/* The source as an 8-bit RGBA PNG (2834 pixels per metre). */
MUR_API void MUR_SaveImageBrush(const char *path);
MUR_API void MUR_SizeImageBrush(void);
/* The sized copy turned by degrees (by the image-script library). */
MUR_API void MUR_RotateImageBrush(int32_t degrees);
/* Sizes, then blends the sized copy into the blend buffer keeping keep
 * percent (0-100) of the buffer's paint. */
MUR_API void MUR_CopyFromImageBrush(int32_t keep);
MUR_API void MUR_CopyFromImageBrushRotate(int32_t keep);

/* ---- Lua filter scripts ------------------------------------------------ */

/* Runs the Lua 5.1 filter script at path once over the current layer with
 * the dialog's values: sliders (the script sees slider x 0.001), style
 * choices (index + 1) and flags (only the low byte counts). The script reads
 * the source RGBA32 work buffer and writes the destination one; when it ends
 * without error the destination is written into the layer through the mask.
 * Nothing happens without both RGBA32 work buffers. A script that cannot be
 * read, does not compile or fails shows a message box captioned
 * "Lua Script Error" with the interpreter's text.
 *
 * Scripts run sandboxed: the base, string, table and math libraries (no
 * loaders, no io, no os but os.clock, os.time and os.date), text chunks only,
 * an instruction budget, a time limit and a memory cap; a script that passes
 * them ends as a failed one. progress(fraction) reports to the callback of
 * MUR_SetProgressCallback; a stop it asks for before the script first
 * flushes, merges or sets the mask ends the run with nothing written, and
 * is_escape() then answers 1 so the script can end early. */
MUR_API void MUR_LuaFilterRun(const char *path, int32_t slider1, int32_t slider2,
                              int32_t slider3, int32_t slider4, int32_t slider5,
                              int32_t slider6, int32_t style1, int32_t style2, int32_t flag1,
                              int32_t flag2, int32_t flag3, int32_t flag4, int32_t flag5,
                              int32_t flag6);

/* Extension: message boxes (a modal box with an OK button) go to this
 * callback, which returns when the user has closed it; without one the
 * caption and text go to standard error. */
typedef void (*MUR_MessageBoxCallback)(void *user, const char *text, const char *caption);
MUR_API void MUR_SetMessageBoxCallback(MUR_MessageBoxCallback callback, void *user);
/* Extension: a script's output_debug_string text goes to this callback;
 * without one, to standard error as it is. */
typedef void (*MUR_DebugOutputCallback)(void *user, const char *text);
MUR_API void MUR_SetDebugOutputCallback(MUR_DebugOutputCallback callback, void *user);
/* Extension: in place of the Escape key's state. The host calls this (from
 * any thread) when the user asks to stop; a script's is_escape returns 1 once
 * and clears it. */
MUR_API void MUR_SetEscapePressed(void);
/* Extension: the limits of a sandboxed run; 0 (or less) for each gives its
 * default: 100 million instructions plus 2000 a document pixel, 600 seconds,
 * 1024 MB. */
MUR_API void MUR_SetLuaFilterLimits(int32_t millionInstructions, int32_t seconds,
                                    int32_t memoryMB);
/* Extension: trusted 1 runs the scripts that follow on LuaJIT (the object
 * libmurlib_luajit.so at runtimePath, or beside the engine when NULL), for
 * scripts the host vouches for: the same functions and libraries, but LuaJIT's
 * compiled code runs no hooks, so no instruction budget, time limit or memory
 * cap holds. 0 returns to the sandbox. Returns 1 when trusted runs are on. */
MUR_API int32_t MUR_SetLuaFilterTrusted(int32_t trusted, const char *runtimePath);

/* ---- Host window and system queries ------------------------------------ */

/* Stores the start directory (normally ending in '/') when shorter than 1024
 * characters; a longer one is ignored. Paint scripts go to its
 * "scripts/luapaint.srp". The result carries no meaning. */
MUR_API int32_t MUR_SetStartDir(const char *path);
/* Window appearance (colours as 0x00BBGGRR, sizes in pixels). Linux has no
 * system values: the defaults are 0x00F0F0F0, 0x00000000, 23, 17 and 3. */
MUR_API int32_t MUR_GetWindowBackgroundColor(void);
MUR_API int32_t MUR_GetWindowTextColor(void);
MUR_API int32_t MUR_GetWindowCaptionSize(void);
MUR_API int32_t MUR_GetWindowSmallCaptionSize(void);
MUR_API int32_t MUR_GetWindowFixedFrameSize(void);
/* Extension: replaces the values above; a negative one keeps its value. */
MUR_API void MUR_SetWindowAppearance(int32_t background, int32_t text, int32_t caption,
                                     int32_t smallCaption, int32_t fixedFrame);
/* Memory in whole megabytes: physical total (sysinfo) and available
 * (MemAvailable), commit limit and what is left of it (CommitLimit,
 * CommitLimit - Committed_AS), the process's address space and what is left
 * of it (RLIMIT_AS or 128 TiB, minus VmSize). 0 when unreadable. */
MUR_API int32_t MUR_GetTotalPhyMemory(void);
MUR_API int32_t MUR_GetAvailPhyMemory(void);
MUR_API int32_t MUR_GetTotalPgMemory(void);
MUR_API int32_t MUR_GetAvailPgMemory(void);
MUR_API int32_t MUR_GetTotalVirMemory(void);
MUR_API int32_t MUR_GetAvailVirMemory(void);
/* 1 when a compositing manager owns _NET_WM_CM_S<screen> on the X display of
 * DISPLAY, else 0 (also without DISPLAY). */
MUR_API int32_t MUR_IsCompositionEnabled(void);
/* Extension: the host passes the system events it sees, by their Windows
 * message numbers: 0x1A (settings), 0x54 (user) and 0x7E (display) set the
 * display-changed flag; 0x1C with wParam 1 (application activated) and 0x218
 * with wParam 7 (resumed) set it; anything else does not. */
MUR_API void MUR_NotifySystemEvent(int32_t message, int32_t wParam);
/* The system folder, "/usr/share", in an engine buffer of 260 characters
 * that the next call overwrites. */
MUR_API const char *MUR_GetDirInfo(void);

#ifdef __cplusplus
}
#endif

#endif /* MURLIB_H */
