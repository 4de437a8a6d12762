// JPEG reader on libjpeg-turbo, from memory: baseline and progressive;
// grey, YCbCr and RGB straight to RGBA; CMYK and YCCK through CMYK, in
// Adobe's inverted form when the Adobe marker says so. EXIF orientation is
// not applied: pixels come as stored.
//
// The functions that call libjpeg after a setjmp hold no object with a
// destructor; the picture lives in the caller's frame.
#include <cstring>

#include "outside/codecs/jpeg_error.h"
#include "outside/codecs/png_jpeg_codecs.h"

namespace mur::codec {
namespace {

// A progressive file can carry any number of scans, each a pass over the
// whole coefficient buffer; real encoders use a dozen or so.
constexpr int kMaxScans = 500;
// libjpeg's own working memory (the whole coefficient buffer of a
// progressive picture of kMaxPixels fits).
constexpr long kMaxWorkingMemory = 1L << 30;

void limitScans(j_common_ptr cinfo) {
  auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) cinfo->err->error_exit(cinfo);
}

struct JpegReader {
  jpeg_decompress_struct cinfo{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  // A zeroed record destroys safely, created or not.
  ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
};

Resolution densityOf(const jpeg_decompress_struct &c) {
  if (!c.saw_JFIF_marker) return {};
  return {c.X_density, c.Y_density, c.density_unit};
}

bool isCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// Reads the header; with `start`, also starts decompression to RGBA (or
// CMYK), which for a progressive file reads every scan.
bool readHeader(JpegReader &r, const uint8_t *data, size_t size, bool start, PictureInfo &out) {
  j_decompress_ptr c = &r.cinfo;
  c->err = jpegErrorHandlers(r.error, true);
  if (setjmp(r.error.jump)) return false;
  jpeg_create_decompress(c);
  c->mem->max_memory_to_use = kMaxWorkingMemory;
  r.progress.progress_monitor = limitScans;
  c->progress = &r.progress;
  jpeg_mem_src(c, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(c, TRUE) != JPEG_HEADER_OK) return false;
  if (!acceptableSize(c->image_width, c->image_height)) return false;
  out.width = int32_t(c->image_width);
  out.height = int32_t(c->image_height);
  out.resolution = densityOf(*c);
  if (!start) return true;

  switch (c->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_YCbCr:
      c->out_color_space = JCS_EXT_RGBA;  // alpha 255
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      c->out_color_space = JCS_CMYK;
      break;
    default:
      return false;
  }
  jpeg_start_decompress(c);
  return c->output_components == 4 && c->output_width == c->image_width && c->output_height == c->image_height;
}

bool readRows(JpegReader &r, uint8_t *pixels) {
  j_decompress_ptr c = &r.cinfo;
  if (setjmp(r.error.jump)) return false;
  const size_t stride = size_t(c->output_width) * 4;
  while (c->output_scanline < c->output_height) {
    JSAMPROW row = pixels + size_t(c->output_scanline) * stride;
    if (jpeg_read_scanlines(c, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(c);
  return true;
}

// CMYK to RGBA in place. Inverted (Adobe) values are 255 - ink already.
void cmykToRgba(uint8_t *p, size_t pixels, bool inverted) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    p[0] = uint8_t((c * k + 127) / 255);
    p[1] = uint8_t((m * k + 127) / 255);
    p[2] = uint8_t((y * k + 127) / 255);
    p[3] = 255;
  }
}

}  // namespace

bool jpegReadInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  JpegReader reader;
  PictureInfo info;
  if (!readHeader(reader, data, size, false, info)) return false;
  out = info;
  return true;
}

bool jpegDecode(const uint8_t *data, size_t size, Picture &out) {
  JpegReader reader;
  PictureInfo info;
  if (!readHeader(reader, data, size, true, info)) return false;
  if (!allocatePicture(out, info.width, info.height) || !readRows(reader, out.rgba.data())) return false;
  if (isCmyk(reader.cinfo.jpeg_color_space))
    cmykToRgba(out.rgba.data(), size_t(info.width) * size_t(info.height), reader.cinfo.saw_Adobe_marker);
  out.resolution = info.resolution;
  return true;
}

}  // namespace mur::codec
