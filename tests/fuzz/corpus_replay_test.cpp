// Every committed seed of the run-length, compressed-layer, image-reader and
// script-loader fuzz targets, through the same entries the fuzzers use, so
// the suite (and its sanitizer build) replays them without clang.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codec_fuzz_entries.h"
#include "lua_fuzz_entries.h"
#include "rle_fuzz_entries.h"
#include "script_fuzz_entries.h"
#include "tiff_gif_fuzz_entries.h"
#include "support/engine_fixture.h"

// Runs stored inputs back through the fuzz targets' own entry functions and fails when one returns
// anything but 0. The tests only pair a folder name with an entry; replay does the rest, listing
// that folder under MURLIB_FUZZ_CORPUS and handing over each file whole. It resets nothing between
// files, so the inputs of one folder meet the engine one after another.
extern "C" int murfuzzExportsInput(const uint8_t *data, size_t size);

namespace mur::test {
namespace {

using Entry = int (*)(const uint8_t *, size_t);

void replay(const char *target, Entry entry) {
  const std::filesystem::path dir = std::filesystem::path(MURLIB_FUZZ_CORPUS) / target;
  // A fatal failure leaves only replay, so CodecCorporaReplay still goes on to its next target.
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int files = 0;
  for (const auto &file : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(file.path(), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives size 0.
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(file.path().filename().string());
    EXPECT_EQ(entry(data.data(), data.size()), 0);
    ++files;
  }
  // Without this an empty folder would pass.
  EXPECT_GT(files, 0) << dir;
}

TEST_F(FreshEngine, RgbaRowCorpusReplays) { replay("rle_rgba_row", murfuzz::rgbaRowDecode); }
TEST_F(FreshEngine, MaskRowCorpusReplays) { replay("rle_mask_row", murfuzz::maskRowDecode); }
TEST_F(FreshEngine, CompressedLayerCorpusReplays) {
  // Once for the whole folder and before its first file: the seeds load into this document in
  // turn.
  murfuzz::prepareCompressedLayerDocument();
  replay("rle_compressed_layer", murfuzz::compressedLayerLoad);
}
TEST_F(FreshEngine, PngReadCorpusReplays) { replay("png_read", murfuzz::pngRead); }
TEST_F(FreshEngine, JpegReadCorpusReplays) { replay("jpeg_read", murfuzz::jpegRead); }
TEST_F(FreshEngine, TiffDecodeCorpusReplays) { replay("tiff_decode", murfuzz::tiffDecode); }
TEST_F(FreshEngine, GifDecodeCorpusReplays) { replay("gif_decode", murfuzz::gifDecode); }

TEST_F(FreshEngine, ScriptLoaderCorpusReplays) { replay("script_loader", murfuzz::scriptLoad); }
TEST_F(FreshEngine, LuaFilterCorpusReplays) { replay("lua_filter", murfuzz::luaFilterLoad); }
TEST_F(FreshEngine, ExportsCorpusReplays) { replay("exports", murfuzzExportsInput); }

TEST_F(FreshEngine, CodecCorporaReplay) {
  const struct {
    const char *target;
    Entry entry;
  } readers[] = {{"codec_bmp", murfuzz::bmpRead}, {"codec_dib", murfuzz::dibRead}, {"codec_tga", murfuzz::tgaRead},
                 {"codec_pcx", murfuzz::pcxRead}, {"codec_psd", murfuzz::psdRead}, {"codec_emf", murfuzz::emfRead},
                 {"codec_wmf", murfuzz::wmfRead}};
  for (const auto &r : readers) {
    SCOPED_TRACE(r.target);
    replay(r.target, r.entry);
  }
}

}  // namespace
}  // namespace mur::test
