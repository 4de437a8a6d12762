// PNG writers on libpng: whole pictures and row by row. As in the reader,
// the functions that call libpng after a setjmp hold no object with a
// destructor.
#include <png.h>

#include <csetjmp>

#include "outside/codecs/png_jpeg_codecs.h"

namespace mur::codec {
namespace {

// Streams 8-bit RGB or RGBA rows into a non-interlaced PNG through libpng. One writer object
// serves both entry points: open writes the header, writeRow takes exactly the promised number of
// rows, and finish closes the stream. A libpng error jumps back into whichever of the three setjmp
// functions is running and comes out as false.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// info is created only once png exists, so a non-null info means both are there. The destructor
// frees libpng's structs and leaves the FILE open.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngWriter() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
  PngWriter(const PngWriter &) = delete;
  PngWriter &operator=(const PngWriter &) = delete;
  bool ready() const { return info != nullptr; }
};

bool writePngHeader(PngWriter &w, std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  png_structp png = w.png;
  png_infop info = w.info;
  // A jump target dies with the function that set it, so each function calling libpng arms its
  // own.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);  // fwrite; a short write is an error
  // Every channel count but 4 is taken as RGB, with rows of width * 3 bytes.
  const int colourType = options.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Resolutions in other units are left out, not converted.
  if (options.resolution.unit == PNG_RESOLUTION_METER)
    png_set_pHYs(png, info, options.resolution.x, options.resolution.y, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  return true;
}

bool writePngRow(PngWriter &w, const uint8_t *row) {
  png_structp png = w.png;
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool writePngEnd(PngWriter &w) {
  png_structp png = w.png;
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, nullptr);
  png_write_flush(png);
  return true;
}

class PngLineWriter final : public LineWriter {
 public:
  explicit PngLineWriter(int32_t height) : height_(height) {}
  bool open(std::FILE *file, int32_t width, const WriteOptions &options) {
    return writer_.ready() && writePngHeader(writer_, file, width, height_, options);
  }
  bool writeRow(const uint8_t *row) override {
    // A failed row is final, since libpng's state is unusable after the jump. A null or surplus
    // row is refused without ending the stream.
    if (failed_ || !row || rows_ >= height_) return false;
    failed_ = !writePngRow(writer_, row);
    if (!failed_) ++rows_;
    return !failed_;
  }
  bool finish() override {
    if (failed_ || finished_ || rows_ != height_) return false;
    // Set before writing, so a failed ending is not tried again.
    finished_ = true;
    return writePngEnd(writer_);
  }

 private:
  PngWriter writer_;
  int32_t height_;
  int32_t rows_ = 0;
  bool failed_ = false, finished_ = false;
};

}  // namespace

bool pngEncode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
               const WriteOptions &options) {
  PngLineWriter lines(height);
  if (!lines.open(file, width, options)) return false;
  return writeAllRows(lines, pixels, height, stride);
}

std::unique_ptr<LineWriter> pngOpenLines(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  auto lines = std::make_unique<PngLineWriter>(height);
  if (!lines->open(file, width, options)) return nullptr;
  return lines;
}

}  // namespace mur::codec
