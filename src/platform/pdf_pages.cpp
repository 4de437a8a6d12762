/*
 * Each picture becomes one PDF page, drawn by cairo and streamed to a FILE through writeToFile.
 * addPage creates the document with its first page, and finish completes it; after that, pages are
 * refused. A failure in either call stays in the shared State, so a document with one bad page is
 * reported as failed at the end. The FILE is borrowed: it is not closed here and must stay open as
 * long as the PdfPages object.
 */
#include "platform/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "core/alloc.h"

namespace mur::platform {

namespace {

struct Output {
  std::FILE *file = nullptr;
  bool failed = false;
};

cairo_status_t writeToFile(void *closure, const unsigned char *data, unsigned int length) {
  auto *out = static_cast<Output *>(closure);
  // A short write is noted in failed as well as returned to cairo, so addPage and finish can test
  // for it directly.
  if (std::fwrite(data, 1, length, out->file) != length) {
    out->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// cairo's pixels: native 32-bit words, premultiplied; RGB24 when opaque so
// the page carries no soft mask.
cairo_surface_t *pictureSurface(const uint8_t *rgba, int32_t width, int32_t height, Buffer<uint32_t> &words) {
  const size_t n = size_t(width) * size_t(height);
  bool opaque = true;
  for (size_t i = 0; i < n && opaque; ++i) opaque = rgba[4 * i + 3] == 255;
  if (!words.tryAllocate(n)) return nullptr;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t *p = rgba + 4 * i;
    const uint32_t a = p[3];
    // Rounded premultiplication: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    words[i] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
  }
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(words.data()),
                                             opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height,
                                             width * 4);
}

}  // namespace

struct PdfPages::State {
  Output out;
  cairo_surface_t *surface = nullptr;
  bool ok = true, finished = false;

  // Destroying an unfinished surface makes cairo write the rest of the document, so the output
  // must still be usable here.
  ~State() {
    if (surface) cairo_surface_destroy(surface);
  }
};

PdfPages::PdfPages(std::FILE *file) : s_(std::make_unique<State>()) { s_->out.file = file; }

PdfPages::~PdfPages() = default;

bool PdfPages::addPage(const uint8_t *rgba32, int32_t width, int32_t height, const PageLayout &layout) {
  State &s = *s_;
  if (s.finished || !s.out.file || !rgba32 || width <= 0 || height <= 0 || layout.dpi <= 0) return s.ok = false;
  // PDF units are 1/72 inch: at 300 dpi the scale is 0.24, and 2480 pixels become 595.2 units.
  const double scale = 72.0 / layout.dpi;
  // Converted to double before adding, so large margins cannot overflow an integer.
  const double pageWidth = (double(layout.left) + width + layout.right) * scale;
  const double pageHeight = (double(layout.top) + height + layout.bottom) * scale;
  if (!(pageWidth > 0 && pageHeight > 0)) return s.ok = false;
  // cairo needs a page size to create the surface, so creation waits for the first page; later
  // pages set their size before anything is drawn on them.
  if (!s.surface) {
    s.surface = cairo_pdf_surface_create_for_stream(writeToFile, &s.out, pageWidth, pageHeight);
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) return s.ok = false;
  } else {
    cairo_pdf_surface_set_size(s.surface, pageWidth, pageHeight);
  }
  // The picture surface uses this storage without copying it, so it is finished below before the
  // buffer is freed.
  Buffer<uint32_t> words;
  cairo_surface_t *picture = pictureSurface(rgba32, width, height, words);
  if (!picture) return s.ok = false;
  cairo_t *cr = cairo_create(s.surface);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, layout.border[0] / 255.0, layout.border[1] / 255.0, layout.border[2] / 255.0);
  cairo_paint(cr);
  // White lies under the picture, so its transparent parts show white and not the border colour.
  cairo_rectangle(cr, layout.left, layout.top, width, height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_set_source_surface(cr, picture, layout.left, layout.top);
  // Enlarged pixels keep hard edges instead of being blended with their neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // cairo keeps a reference to the picture until the page is written out.
  cairo_surface_finish(picture);
  cairo_surface_destroy(picture);
  if (!drawn || s.out.failed) s.ok = false;
  return s.ok;
}

bool PdfPages::finish() {
  State &s = *s_;
  if (s.finished) return s.ok;
  s.finished = true;
  if (!s.surface) return s.ok = false;  // a document needs a page
  // This writes the remaining parts of the document through writeToFile, so the status and the
  // failed flag are read afterwards.
  cairo_surface_finish(s.surface);
  if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS || s.out.failed) s.ok = false;
  return s.ok;
}

}  // namespace mur::platform
