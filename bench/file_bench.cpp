// Writing a 3840 x 2160 page: the engine's PNG and JPEG writers (through the
// export, to a file) against libpng and libjpeg-turbo called directly with
// the same settings on the same pixels.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "murlib.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kPageW = 3840, kPageH = 2160;

// Packed rows of 3840 * 3 = 11520 bytes with no padding, which both direct writers rely on when
// they step from row to row. Built once, before any timing.
const std::vector<uint8_t> &pageRGB() {
  static const std::vector<uint8_t> rgb = [] {
    const auto rgba = makePicture(kPageW, kPageH, 5, false);
    std::vector<uint8_t> out(size_t(kPageW) * kPageH * 3);
    for (size_t i = 0; i < size_t(kPageW) * kPageH; ++i)
      for (int c = 0; c < 3; ++c) out[3 * i + c] = rgba[4 * i + c];
    return out;
  }();
  return rgb;
}

// Each benchmark passes its own name, so none overwrites another's file. Within a benchmark the
// same file is rewritten on each iteration and removed after the last.
std::string scratch(const char *name) { return std::string("/tmp/murlib-bench-") + name; }

void BM_WritePNG_Engine(benchmark::State &state) {
  const auto &rgb = pageRGB();
  const std::string path = scratch("engine.png");
  for (auto _ : state) MUR_WriteToFileRGB24(rgb.data(), kPageW, kPageH, path.c_str(), ".png", 96);
  std::remove(path.c_str());
}

void BM_WritePNG_Libpng(benchmark::State &state) {
  const auto &rgb = pageRGB();
  const std::string path = scratch("libpng.png");
  for (auto _ : state) {
    // Opening and closing the file are timed too, since the engine's export also goes to a file.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a fatal error by jumping back here with a
    // nonzero value. The writing is then skipped and control reaches the cleanup below.
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_init_io(png, f);
      png_set_IHDR(png, info, kPageW, kPageH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      // PNG stores density per metre: 96 / 0.0254 is 3779.5, cut to 3779.
      png_set_pHYs(png, info, 3779, 3779, PNG_RESOLUTION_METER);
      png_write_info(png, info);
      for (int y = 0; y < kPageH; ++y) png_write_row(png, rgb.data() + size_t(y) * kPageW * 3);
      png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }
  std::remove(path.c_str());
}

void BM_WriteJPG_Engine(benchmark::State &state) {
  const auto &rgb = pageRGB();
  const std::string path = scratch("engine.jpg");
  for (auto _ : state) MUR_WriteToFileRGB24(rgb.data(), kPageW, kPageH, path.c_str(), ".jpg", 96);
  std::remove(path.c_str());
}

void BM_WriteJPG_Libjpeg(benchmark::State &state) {
  const auto &rgb = pageRGB();
  const std::string path = scratch("libjpeg.jpg");
  for (auto _ : state) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = kPageW, c.image_height = kPageH, c.input_components = 3, c.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset quality
    // and density, so those two must follow.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 97, TRUE);
    // Unit 1 means dots per inch, so 96 is stored as it is, without the conversion PNG needs.
    c.density_unit = 1, c.X_density = 96, c.Y_density = 96;
    jpeg_start_compress(&c, TRUE);
    // The library advances next_scanline as it accepts rows, so it serves as both loop counter and
    // row index. All rows must be written before jpeg_finish_compress.
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(c.next_scanline) * kPageW * 3);
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
  }
  std::remove(path.c_str());
}

}  // namespace

// Without UseRealTime, the iteration count is chosen from CPU time, so waiting on the disk does
// not count towards it.
BENCHMARK(BM_WritePNG_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePNG_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJPG_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJPG_Libjpeg)->Unit(benchmark::kMillisecond);

}  // namespace bench
