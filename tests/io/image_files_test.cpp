// Image files and the staging image through the exports: reads, sized
// reads, resolutions, the writers' extension rules, the page, thumbnails
// and web pictures, safe replacement of files and renames.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/staging_image.h"
#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh engine and a scratch folder of its own, so files can be named freely
// without touching another test's. Tests build a known picture, pass it through the exports or
// place it directly with replaceStagingImage, then compare pixels or the raw contents of the
// files. Several of them fill the output buffer with a marker value first, so that a call which
// copies nothing can be told from one that copies the right bytes.
class Files : public FreshEngine {
 protected:
  std::string path(const std::string &name) const { return dir_.file(name); }
  static std::vector<uint8_t> picture(int32_t w, int32_t h, int channels, bool halfAlpha = false) {
    std::vector<uint8_t> p(size_t(w) * h * channels);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t *q = &p[(size_t(y) * w + x) * channels];
        // Red runs from 0 to 255 across the width and green down the height: 4 columns give 0, 85,
        // 170, 255. The max keeps a side of 1 from dividing by zero.
        q[0] = uint8_t(x * 255 / std::max(w - 1, 1)), q[1] = uint8_t(y * 255 / std::max(h - 1, 1)), q[2] = uint8_t(x ^ y);
        // With halfAlpha only pixel (1, 1) becomes 128, so the picture must be at least 2 x 2 for
        // it to have an effect.
        if (channels == 4) q[3] = halfAlpha && x == 1 && y == 1 ? 128 : 255;
      }
    return p;
  }
  // A file that cannot be opened gives an empty string, the same as an empty file.
  static std::string contents(const std::string &p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  ScratchDir dir_;  // removed with the fixture
};

TEST_F(Files, StagingImageLifecycle) {
  EXPECT_EQ(MUR_IsNewRGBA32Transparent(), 0);
  const auto pic = picture(5, 3, 4, true);
  ASSERT_TRUE(replaceStagingImage(5, 3, pic.data()));
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 5);
  EXPECT_EQ(MUR_GetNewRGBAHeight(), 3);
  // One pixel below 255 is enough to count as transparent.
  EXPECT_EQ(MUR_IsNewRGBA32Transparent(), 1);
  std::vector<uint8_t> out(5 * 3 * 4, 0), rgb(5 * 3 * 3, 0);
  MUR_GetNewRGBA32(out.data());
  EXPECT_EQ(out, pic);
  MUR_GetNewRGBA24(rgb.data());
  // Byte 3 of the RGB copy and byte 4 of the RGBA original are both the red of the second pixel, 1
  // * 255 / 4 = 63, so this shows alpha being dropped.
  EXPECT_EQ(rgb[3], pic[4]);
  std::vector<uint8_t> big(10 * 6 * 3, 0);
  MUR_GetResizedNewRGBA24(big.data(), 10, 6);
  EXPECT_EQ(big[0], pic[0]);

  // A failed allocation keeps the old image and its size.
  alloc_seam::failAllocation(1);
  const auto larger = picture(300, 200, 4);
  EXPECT_FALSE(replaceStagingImage(300, 200, larger.data()));
  EXPECT_STREQ(MUR_GetLastError(), "CreateNewRGBA Excpt");
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 5);
  // Cleared so that the comparison cannot pass on bytes left from the earlier copy.
  std::fill(out.begin(), out.end(), 0);
  MUR_GetNewRGBA32(out.data());
  EXPECT_EQ(out, pic);

  MUR_DeleteNewRGBA();
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 5);  // the size stays
  // The picture's first byte is 0, so a 7 that survives proves nothing was written.
  std::fill(out.begin(), out.end(), 7);
  MUR_GetNewRGBA32(out.data());
  EXPECT_EQ(out[0], 7);  // nothing copied
  EXPECT_EQ(MUR_IsNewRGBA32Transparent(), 0);
}

TEST_F(Files, PlacedIntoTheCurrentLayerThroughTheMask) {
  MUR_CreateImage(nullptr, 8, 8, 8, 0);
  ASSERT_EQ(MUR_CreateLayer(2, 8, 8), 1);
  MUR_SetLayer(2);
  const auto pic = picture(4, 4, 4);
  ASSERT_TRUE(replaceStagingImage(4, 4, pic.data()));
  engine().mask.plane[1] = 0;  // (1, 0) masked
  MUR_SetInNewRGBA();
  // The cast to unsigned makes the shift bring in zeros, so the top byte compares as a value from
  // 0 to 255.
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtSurface(0, 0)) >> 24, pic[0]);
  // The picture has red 85 and full alpha here, so 0 means the mask kept the pixel out.
  EXPECT_EQ(MUR_GetRGBAAtSurface(1, 0), 0);
  // Outside the 4 x 4 picture the 8 x 8 layer stays empty.
  EXPECT_EQ(MUR_GetRGBAAtSurface(5, 5), 0);
}

TEST_F(Files, WritersChooseByExtensionAndReplaceOnlyWhenComplete) {
  const auto rgb = picture(6, 4, 3);
  const std::string target = path("keep.png");
  { std::ofstream(target) << "old"; }
  EXPECT_EQ(MUR_WriteToFileRGB24(rgb.data(), 6, 4, target.c_str(), ".jpeg", 72), 0);  // not a known extension
  EXPECT_EQ(MUR_WriteToFileRGB24(rgb.data(), 6, 4, target.c_str(), "png", 72), 0);    // the dot is required
  // The buffer holds 6 * 4 * 3 = 72 bytes and an RGBA picture of this size needs 96, so the
  // refusal must come before any pixel is read.
  EXPECT_EQ(MUR_WriteToFileRGBA32(rgb.data(), 6, 4, target.c_str(), ".bmp", 72), 0);  // no alpha writer for BMP
  EXPECT_EQ(MUR_WriteToFileRGB24(rgb.data(), 0, 4, target.c_str(), ".png", 72), 0);
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(MUR_WriteToFileRGB24(rgb.data(), 6, 4, path("no/such/dir/x.png").c_str(), ".png", 72), 0);
  // No temporary left behind.
  size_t files = 0;
  // Counts what lies directly in the folder; keep.png must be the only file after all the refused
  // writes.
  for (auto &e : fs::directory_iterator(fs::path(target).parent_path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST_F(Files, RenameNeverReplaces) {
  const std::string a = path("a.txt"), b = path("b.txt");
  { std::ofstream(a) << "A"; }
  { std::ofstream(b) << "B"; }
  EXPECT_EQ(MUR_RenameFile(a.c_str(), b.c_str()), 0);
  EXPECT_EQ(contents(b), "B");
  // Also shows that the refused rename above left its source in place.
  EXPECT_EQ(MUR_RenameFile(a.c_str(), path("c.txt").c_str()), 1);
  EXPECT_EQ(contents(path("c.txt")), "A");
  EXPECT_EQ(MUR_RenameFile(a.c_str(), path("d.txt").c_str()), 0);  // gone
  EXPECT_EQ(MUR_RenameFile(nullptr, b.c_str()), 0);
}

TEST_F(Files, UnreadableFilesFailCleanly) {
  const auto pic = picture(2, 2, 4);
  ASSERT_TRUE(replaceStagingImage(2, 2, pic.data()));
  { std::ofstream(path("junk.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n garbage"; }
  { std::ofstream(path("empty.bmp")) << ""; }
  for (const std::string &p : {path("missing.png"), path("junk.png"), path("empty.bmp"), path("")}) {
    EXPECT_EQ(MUR_ReadFromFile(p.c_str()), 0) << p;
    // 72 is the answer for a file whose resolution cannot be read; there is no separate error
    // value.
    EXPECT_EQ(MUR_GetDPIFromFile(p.c_str()), 72) << p;
  }
  EXPECT_EQ(MUR_ReadFromFile(nullptr), 0);
  // None of the failed reads replaced the 2 x 2 image staged at the start.
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 2);
  std::vector<uint8_t> out(16, 9);
  // A refused sized read must leave the caller's buffer alone, hence the marker 9.
  EXPECT_EQ(MUR_ReadFromFileRGBA32(out.data(), 2, 2, path("junk.png").c_str()), 0);
  EXPECT_EQ(out[0], 9);
}

}  // namespace
}  // namespace mur::test
