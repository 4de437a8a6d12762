/*
 * Text becomes pixels in two stages: pango and cairo draw it into an 8-bit coverage mask, then one
 * colour is painted through that mask onto the image. drawText checks its arguments, cuts the box
 * to the image and has renderCoverage make a mask of just the visible part, so mask pixel (0, 0)
 * lies on image pixel (x0, y0). The image is first written after the mask has succeeded, so a
 * failed call leaves it as it was.
 */
#include "outside/text_render.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

#include "core/alloc.h"

namespace mur {
namespace {

constexpr int32_t kDefaultPixels = 16;
constexpr int32_t kMaxPixels = 4096;

// UTF-8 as the standard defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool validUtf8(const char *s) {
  const auto *p = reinterpret_cast<const unsigned char *>(s);
  while (*p) {
    const unsigned char c = *p;
    int n = 0;
    uint32_t cp = 0;
    if (c < 0x80) { ++p; continue; }
    // n counts the continuation bytes and cp starts with the lead byte's payload bits. C0 and C1
    // are left out because they could only begin overlong forms. E2 82 AC gives n = 2 and cp = 2,
    // then 0x82, then 0x20AC.
    if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
    else return false;
    for (int i = 1; i <= n; ++i) {
      // The terminating zero fails this test too, so a sequence cut short by the end of the string
      // is refused before anything past it is read.
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    p += n + 1;
  }
  return true;
}

// The caller owns the result and frees it with pango_font_description_free.
PangoFontDescription *describe(const FontRecord &font) {
  PangoFontDescription *d = pango_font_description_new();
  char family[sizeof font.family + 1] = {};
  std::memcpy(family, font.family, sizeof font.family);  // terminated even when the host's is not
  pango_font_description_set_family(d, family[0] ? family : "Sans");
  // Widened before negation, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  int64_t px = font.height == 0 ? kDefaultPixels : font.height < 0 ? -int64_t(font.height) : font.height;
  px = std::clamp<int64_t>(px, 1, kMaxPixels);
  // An absolute size is in device units, so the screen resolution plays no part; 16 pixels are
  // passed as 16 x PANGO_SCALE.
  pango_font_description_set_absolute_size(d, double(px) * PANGO_SCALE);
  const int32_t weight = font.weight <= 0 ? PANGO_WEIGHT_NORMAL : std::clamp(font.weight, 100, 1000);
  pango_font_description_set_weight(d, PangoWeight(weight));
  pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// The text's coverage, drawn by cairo into an A8 surface the size of the
// visible part of the box. Plain C objects only: pango reports no errors by
// unwinding.
struct Coverage {
  cairo_surface_t *surface = nullptr;
  ~Coverage() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// The shifts say how much of the box was cut off at its left and top. out owns the surface even
// when this returns false.
bool renderCoverage(Coverage &out, const FontRecord &font, const char *utf8, int32_t width, int32_t height,
                    int64_t shiftX, int64_t shiftY, TextMode mode) {
  out.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  // cairo reports failure through the status of the surface it returns, not through a null
  // pointer.
  if (cairo_surface_status(out.surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t *cr = cairo_create(out.surface);
  cairo_font_options_t *options = cairo_font_options_create();
  // Without antialiasing the mask is either empty or full at a pixel, so drawText can treat
  // nonzero coverage as opaque in Solid mode.
  cairo_font_options_set_antialias(options, mode == TextMode::Solid ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  PangoLayout *layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  // The layout already exists when its context's options change, so it has to be told to drop what
  // it computed.
  pango_layout_context_changed(layout);
  PangoFontDescription *description = describe(font);
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, utf8, -1);
  // A box with left = -5 has x0 = 0 and shiftX = 5: the text starts five pixels before the mask
  // and cairo clips it.
  cairo_move_to(cr, double(-shiftX), double(-shiftY));
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(out.surface);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  pango_font_description_free(description);
  g_object_unref(layout);
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  return ok;
}

}  // namespace

bool drawText(const ImageView &image, const FontRecord &font, const char *utf8, int64_t left, int64_t top,
              int64_t right, int64_t bottom, uint8_t red, uint8_t green, uint8_t blue, TextMode mode) {
  if (!image.valid() || image.channels != 4 || !utf8 || !validUtf8(utf8)) return false;
  // The visible part of the box.
  const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, image.width), y1 = std::min<int64_t>(bottom, image.height);
  if (x0 >= x1 || y0 >= y1) return false;
  if (!*utf8) return true;
  Coverage coverage;
  if (!renderCoverage(coverage, font, utf8, int32_t(x1 - x0), int32_t(y1 - y0), x0 - left, y0 - top, mode))
    return false;
  const uint8_t *cov = cairo_image_surface_get_data(coverage.surface);
  // cairo pads its rows, so the stride can exceed the mask's width.
  const size_t covRow = size_t(cairo_image_surface_get_stride(coverage.surface));
  const uint8_t colour[4] = {red, green, blue, 255};
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t *m = cov + size_t(y - y0) * covRow;
    uint8_t *px = image.at(int32_t(x0), int32_t(y));
    for (int64_t x = x0; x < x1; ++x, ++m, px += 4) {
      if (*m == 0) continue;
      if (mode == TextMode::Solid) {
        std::memcpy(px, colour, 4);
        continue;
      }
      // Source-over of the premultiplied colour at coverage m.
      const uint32_t a = *m, keep = 255 - a;
      // Colour 200 at coverage 128 over 100 gives (25600 + 12700 + 127) / 255 = 150. Alpha goes
      // through the same formula with a colour value of 255.
      for (int c = 0; c < 4; ++c) px[c] = uint8_t((colour[c] * a + px[c] * keep + 127) / 255);
    }
  }
  return true;
}

}  // namespace mur
