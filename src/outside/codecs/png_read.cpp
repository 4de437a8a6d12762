// PNG reader on libpng, from memory. libpng reports errors by longjmp, so
// the functions that call it (readHeader, readPixels) hold no object with a
// destructor; the buffers live in the caller's frame above the setjmp.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "outside/codecs/png_jpeg_codecs.h"

namespace mur::codec {
namespace {

// No chunk we read needs more; a hostile zTXt or iCCP length fails here.
constexpr png_alloc_size_t kChunkMallocMax = png_alloc_size_t(8) << 20;

struct MemoryInput {
  const uint8_t *data;
  size_t size;
  size_t pos;
};

void readFromMemory(png_structp png, png_bytep dest, png_size_t length) {
  auto *in = static_cast<MemoryInput *>(png_get_io_ptr(png));
  if (length > in->size - in->pos) png_error(png, "truncated");
  std::memcpy(dest, in->data + in->pos, length);
  in->pos += length;
}

void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// The read and info structs, destroyed when the reader returns.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  MemoryInput input{};
  PngReader(const uint8_t *data, size_t size) : input{data, size, 0} {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (png) info = png_create_info_struct(png);
    if (!info) return;
    png_set_read_fn(png, &input, readFromMemory);
    png_set_user_limits(png, png_uint_32(kMaxSide), png_uint_32(kMaxSide));
    png_set_chunk_malloc_max(png, kChunkMallocMax);
    png_set_chunk_cache_max(png, 1000);
  }
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  PngReader(const PngReader &) = delete;
  PngReader &operator=(const PngReader &) = delete;
  bool ready() const { return info != nullptr; }
};

Resolution physOf(png_structp png, png_infop info) {
  Resolution r;
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit) & PNG_INFO_pHYs) r = {x, y, unit};
  return r;
}

// Reads up to the first image data; with `transform`, also sets up the
// conversion to 8-bit RGBA, top row first, all passes combined.
bool readHeader(PngReader &r, bool transform, PictureInfo &out) {
  png_structp png = r.png;
  png_infop info = r.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (!acceptableSize(width, height)) return false;
  out.width = int32_t(width);
  out.height = int32_t(height);
  out.resolution = physOf(png, info);
  if (!transform) return true;

  const int colourType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);  // exact (v * 255 + 32767) / 65535
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == png_size_t(width) * 4;
}

bool readPixels(PngReader &r, png_bytepp rows) {
  png_structp png = r.png;
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

}  // namespace

bool pngReadInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  PngReader reader(data, size);
  PictureInfo info;
  if (!reader.ready() || !readHeader(reader, false, info)) return false;
  out = info;
  return true;
}

bool pngDecode(const uint8_t *data, size_t size, Picture &out) {
  PngReader reader(data, size);
  PictureInfo info;
  if (!reader.ready() || !readHeader(reader, true, info)) return false;
  Buffer<png_bytep> rows;
  if (!allocatePicture(out, info.width, info.height) || !rows.tryAllocate(size_t(info.height))) return false;
  for (size_t y = 0; y < size_t(info.height); ++y) rows[y] = out.rgba.data() + y * size_t(info.width) * 4;
  if (!readPixels(reader, rows.data())) return false;
  out.resolution = info.resolution;
  return true;
}

}  // namespace mur::codec
