// JPEG writers on libjpeg-turbo: 24-bit YCbCr with a JFIF density, whole
// pictures and row by row. RGBA32 input is written without its alpha.
//
// The functions that call libjpeg after a setjmp hold no object with a
// destructor.
#include <algorithm>

#include "outside/codecs/jpeg_error.h"
#include "outside/codecs/png_jpeg_codecs.h"

namespace mur::codec {
namespace {

// The DCT method codes the line writer's callers pass: 0 and 1 the
// accurate integer DCT, 2 the fast integer one, 3 floating point.
J_DCT_METHOD dctMethodOf(int32_t code) {
  switch (code) {
    case 2: return JDCT_IFAST;
    case 3: return JDCT_FLOAT;
    default: return JDCT_ISLOW;
  }
}

struct JpegWriter {
  jpeg_compress_struct cinfo{};
  JpegError error{};
  ~JpegWriter() { jpeg_destroy_compress(&cinfo); }
};

bool startJpeg(JpegWriter &w, std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  j_compress_ptr c = &w.cinfo;
  c->err = jpegErrorHandlers(w.error, false);
  if (setjmp(w.error.jump)) return false;
  jpeg_create_compress(c);
  jpeg_stdio_dest(c, file);  // a short write is an error
  c->image_width = JDIMENSION(width);
  c->image_height = JDIMENSION(height);
  c->in_color_space = options.channels == 4 ? JCS_EXT_RGBX : JCS_EXT_RGB;
  c->input_components = options.channels;
  jpeg_set_defaults(c);
  jpeg_set_quality(c, std::clamp(options.quality, 1, 100), TRUE);
  c->dct_method = dctMethodOf(options.dctMethod);
  c->smoothing_factor = std::clamp(options.smoothing, 0, 100);
  if (options.fullChroma)
    for (int i = 0; i < c->num_components; ++i) c->comp_info[i].h_samp_factor = c->comp_info[i].v_samp_factor = 1;
  const Resolution &r = options.resolution;
  if (r.unit == 1 || r.unit == 2) {
    c->density_unit = UINT8(r.unit);
    c->X_density = UINT16(std::min<uint32_t>(r.x, 65535));
    c->Y_density = UINT16(std::min<uint32_t>(r.y, 65535));
  }
  jpeg_start_compress(c, TRUE);
  return true;
}

bool writeJpegRow(JpegWriter &w, const uint8_t *row) {
  if (setjmp(w.error.jump)) return false;
  JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
  return jpeg_write_scanlines(&w.cinfo, rows, 1) == 1;
}

bool finishJpeg(JpegWriter &w) {
  if (setjmp(w.error.jump)) return false;
  jpeg_finish_compress(&w.cinfo);
  return true;
}

class JpegLineWriter final : public LineWriter {
 public:
  explicit JpegLineWriter(int32_t height) : height_(height) {}
  bool open(std::FILE *file, int32_t width, const WriteOptions &options) {
    return startJpeg(writer_, file, width, height_, options);
  }
  bool writeRow(const uint8_t *row) override {
    if (failed_ || !row || rows_ >= height_) return false;
    failed_ = !writeJpegRow(writer_, row);
    if (!failed_) ++rows_;
    return !failed_;
  }
  bool finish() override {
    if (failed_ || finished_ || rows_ != height_) return false;
    finished_ = true;
    return finishJpeg(writer_);
  }

 private:
  JpegWriter writer_;
  int32_t height_;
  int32_t rows_ = 0;
  bool failed_ = false, finished_ = false;
};

}  // namespace

bool jpegEncode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
                const WriteOptions &options) {
  JpegLineWriter lines(height);
  if (!lines.open(file, width, options)) return false;
  return writeAllRows(lines, pixels, height, stride);
}

std::unique_ptr<LineWriter> jpegOpenLines(std::FILE *file, int32_t width, int32_t height,
                                          const WriteOptions &options) {
  auto lines = std::make_unique<JpegLineWriter>(height);
  if (!lines->open(file, width, options)) return nullptr;
  return lines;
}

}  // namespace mur::codec
