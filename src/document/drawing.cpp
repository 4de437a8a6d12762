/*
 * Draws text, rectangles, ellipses and gradients in 8-bit RGBA32 buffers and brings them into the
 * current layer. Shapes and gradients are painted into a temporary Dest32 buffer, and mergeShape
 * weights that by mask and texture before merging. Text is drawn over the layer's own pixels in
 * Source32, which must already be allocated when drawTextIntoLayer is called, and the whole buffer
 * is loaded back. The font comes from the engine's record, which chooseFont lets the host's
 * callback fill.
 */
#include "document/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "brush/alpha_ops.h"
#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/last_error.h"
#include "core/numeric.h"
#include "core/pixel_transfer.h"
#include "imaging/mask_texture_weight.h"
#include "imaging/pre_post_filters.h"
#include "imaging/work_buffers.h"
#include "outside/gradient.h"
#include "outside/image_shapes.h"
#include "outside/text_render.h"

namespace mur {
namespace {

FontChooser g_chooser = nullptr;
void *g_chooserUser = nullptr;

constexpr int32_t kScreenFonts = 0x01, kInitToRecord = 0x40;

// The codes are those of the Win32 common dialogs. The texts are literals, so the caller has
// nothing to free.
const char *fontErrorText(int32_t code) {
  switch (code) {
    case 2: return "Font Err: CDERR_INITIALIZATION";
    case 5: return "Font Err: CDERR_LOADSTRFAILURE";
    case 6: return "Font Err: CDERR_FINDRESFAILURE";
    case 7: return "Font Err: CDERR_LOADRESFAILURE";
    case 8: return "Font Err: CDERR_LOCKRESFAILURE";
    case 9: return "Font Err: CDERR_MEMALLOCFAILURE";
    case 10: return "Font Err: CDERR_MEMLOCKFAILURE";
    case 0x2001: return "Font Err: CFERR_NOFONTS";
    case 0x2002: return "Font Err: CFERR_MAXLESSTHANMIN";
    case 0xFFFF: return "Font Err: CDERR_DIALOGFAILURE";
    default: return "Font Err: Other Error";
  }
}

// Clamps instead of wrapping: 300 becomes 255, where a bare cast would give 44.
uint8_t colourByte(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }

// The factor stays just under 2.56 so that 100 percent gives 255.9, truncated to 255, and not 256.
// 50 percent gives 127.
int32_t mergeOpacity(int32_t strength) { return int32_t(truncToInt(std::clamp(strength, 0, 100) * 2.559)); }

ImageView shapeTarget(uint8_t *rgba32) { return packedView(rgba32, engine().doc.width, engine().doc.height, 4); }

// The destination buffer, made for one shape and freed however the shape ends.
struct ShapeBuffer {
  uint8_t *pixels;
  explicit ShapeBuffer(int32_t r, int32_t g, int32_t b) {
    allocateWorkBuffer(WorkBuffer::Dest32);
    pixels = workBuffer(WorkBuffer::Dest32);
    const auto &d = engine().doc;
    // Cleared to the shape's own colour at alpha 0, so edges blend towards it.
    clearHostRGBA32(pixels, d.width * 4, d.width, d.height, colourByte(r), colourByte(g), colourByte(b), 0);
  }
  ~ShapeBuffer() { freeWorkBuffer(WorkBuffer::Dest32); }
};

// The shape buffer weighted by mask and texture and merged into the current layer.
void mergeShape(uint8_t *rgba32, int32_t opacity) {
  LayerSlot *current = currentLayer();
  // The merge is given no dimensions, so a layer of any other size than the document's is left
  // alone.
  if (!current || !isDocumentSized(*current)) return;
  const auto &d = engine().doc;
  adjustRGBA32ByMaskAndTexture(rgba32, d.width, d.height);
  // A refused merge becomes an exception; the callers' buffer guards still free Dest32 while it
  // unwinds.
  if (!mergeRGBA32IntoLayer(rgba32, current->px(), kModeNormal, kModeNormal, opacity, current->alphaLocked != 0))
    throw std::bad_alloc();
}

bool haveDocument() {
  const auto &d = engine().doc;
  return d.width > 0 && d.height > 0;
}

}  // namespace

void setFontChooser(FontChooser chooser, void *user) {
  g_chooser = chooser;
  g_chooserUser = user;
}

int32_t chooseFont() {
  if (!g_chooser) return 0;
  FontRecord &font = engine().font;
  int32_t error = 0;
  if (const int32_t chosen = g_chooser(g_chooserUser, &font, kScreenFonts | kInitToRecord, &error)) return chosen;
  if (error == 0) return 0;  // cancelled
  setLastError(fontErrorText(error));
  font = FontRecord{};
  error = 0;
  // The second call leaves out kInitToRecord because the record has just been cleared. A further
  // error is not reported; only the result is returned.
  return g_chooser(g_chooserUser, &font, kScreenFonts, &error);
}

void drawTextIntoLayer(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, const char *text,
                       int32_t smooth) {
  uint8_t *src = workBuffer(WorkBuffer::Source32);
  if (!src || !text) return;
  updateSourceBuffer32();
  const auto &d = engine().doc;
  const ImageView view = packedView(src, d.width, d.height, 4);
  const uint8_t r = colourByte(red), g = colourByte(green), b = colourByte(blue);
  // Only the low byte counts, so 256 selects the solid path.
  if (smooth & 0xFF) {
    setColorAlphaRGBABuf(src, d.width, d.height, 0, 0, 0);
    // The layer is premultiplied while the soft glyph edges are blended in, so that colours hidden
    // under transparent pixels do not tint them; the post filter undoes it.
    preFilterRGBA32(src, d.width, d.height);
    drawText(view, engine().font, text, x, y, d.width, d.height, r, g, b, TextMode::Smooth);
    postFilterRGBA32(src, d.width, d.height);
  } else {
    drawText(view, engine().font, text, x, y, d.width, d.height, r, g, b, TextMode::Solid);
  }
  if (LayerSlot *current = currentLayer())
    loadRGBA32(*current, src, d.width * 4, 0, 0, current->width, current->height, true);
}

void drawRectangle(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   int32_t strength) {
  if (!haveDocument()) return;
  // The end column is never included.
  const int64_t left = x0 < x1 ? x0 : int64_t(x1) + 1, right = x0 < x1 ? int64_t(x1) - 1 : x0;
  // Columns 10 to 20 cover 10..19, and 20 to 10 cover 11..20, so the column x1 stays out either
  // way. Rows are only sorted and keep both ends.
  const int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
  ShapeBuffer buffer(red, green, blue);
  // Red is in the lowest byte and the alpha byte is full; the strength acts later, as the merge
  // opacity.
  const uint32_t colour = colourByte(red) | colourByte(green) << 8 | colourByte(blue) << 16 | 0xFFu << 24;
  if (!fillRectOnImage(shapeTarget(buffer.pixels), colour, left, top, right, bottom)) return;
  mergeShape(buffer.pixels, mergeOpacity(strength));
}

void drawEllipse(int32_t red, int32_t green, int32_t blue, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 int32_t strength) {
  if (!haveDocument()) return;
  const int64_t left = x0 < x1 ? x0 : int64_t(x1) + 1, right = x0 < x1 ? int64_t(x1) - 1 : x0;
  const int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
  // Radii are at least 2, so a tiny drag still draws something. Columns 10 to 20 give left 10,
  // right 19, rx = 4 and a centre at 14; 10 to 11 give rx = 2 and a centre at 12.
  const int64_t rx = std::max<int64_t>((right - left) / 2, 2), ry = std::max<int64_t>((bottom - top) / 2, 2);
  const int64_t cx = left + rx, cy = top + ry;
  ShapeBuffer buffer(red, green, blue);
  const uint32_t colour = colourByte(red) | colourByte(green) << 8 | colourByte(blue) << 16 | 0xFFu << 24;
  if (!fillEllipseOnImage(shapeTarget(buffer.pixels), colour, cx, cy, rx, ry)) return;
  mergeShape(buffer.pixels, mergeOpacity(strength));
}

void drawGradient(const int32_t colours[12], int32_t count, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  const char *kind) {
  if (!haveDocument()) return;
  count = std::clamp(count, 0, 4);
  GradientStop stops[4] = {};
  // Alpha is stored upside down here, 0xFF for transparent and 0 for opaque; invertAlphaRGBA32
  // turns it round after drawing. Positions are in percent.
  const auto stopOf = [&](int32_t i, bool transparent, int32_t position) {
    return GradientStop{{colourByte(colours[3 * i]), colourByte(colours[3 * i + 1]), colourByte(colours[3 * i + 2]),
                         uint8_t(transparent ? 0xFF : 0)},
                        position};
  };
  int32_t n = count;
  if (count < 2) {
    // One colour, from transparent to opaque (0) or the other way (1).
    stops[0] = stopOf(0, count == 0, 0);
    stops[1] = stopOf(0, count == 1, 100);
    n = 2;
  } else {
    // Whole-number spacing: three colours sit at 0, 50 and 100, four at 0, 33, 66 and 99.
    const int32_t t = 100 / (count - 1);
    for (int32_t i = 0; i < count; ++i) stops[i] = stopOf(i, false, i * t);
  }
  allocateWorkBuffer(WorkBuffer::Dest32);
  // A local guard frees the buffer on each way out, including the exception mergeShape can throw.
  struct Free {
    ~Free() { freeWorkBuffer(WorkBuffer::Dest32); }
  } release;
  uint8_t *dst = workBuffer(WorkBuffer::Dest32);
  const auto &d = engine().doc;
  const ImageView view = packedView(dst, d.width, d.height, 4);
  bool drawn;
  // Every other kind, and a null one, draws the radial gradient.
  if (kind && std::string_view(kind) == "Linear") {
    drawn = gradientLinear(view, x0, y0, x1, y1, stops, n);
  } else {
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    // The differences are taken in doubles so that distant points cannot overflow. The radius is
    // cut to whole pixels: from (0, 0) to (3, 3) it is 4.
    const double radius = std::fabs(double(truncToInt(std::sqrt(dy * dy + dx * dx))));
    drawn = gradientRadial(view, x0, y0, radius, stops, n);
  }
  if (!drawn) return;
  // Has to come before the merge, which would otherwise read opaque stops as transparent.
  invertAlphaRGBA32(dst);
  mergeShape(dst, 255);
}

}  // namespace mur
