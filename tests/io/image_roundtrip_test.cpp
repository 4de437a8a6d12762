// Files written by the engine's writers and read back by its readers: the
// resolution rules, the extension rules, thumbnails, web pictures and the
// page writers.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

namespace fs = std::filesystem;

// Each test writes files with the engine's writers into its own scratch folder, then loads them
// again through the staging image and compares bytes or sizes. The helpers share that path:
// picture makes the input, readBack returns the staged result, and withAlpha turns RGB input into
// the RGBA that a reader is expected to give. Because every read replaces the staging image, size
// queries after readBack refer to the file read last.
class RoundTrip : public FreshEngine {
 protected:
  std::string path(const std::string &name) const { return dir_.file(name); }
  static std::vector<uint8_t> picture(int32_t w, int32_t h, int channels) {
    std::vector<uint8_t> p(size_t(w) * h * channels);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t *q = &p[(size_t(y) * w + x) * channels];
        // The products wrap at 256, so neighbouring pixels differ strongly: column 12 gives 444 -
        // 256 = 188.
        q[0] = uint8_t(x * 37), q[1] = uint8_t(y * 51), q[2] = uint8_t((x * y) & 255);
        // At 13 x 7 the alpha falls from 255 to 255 - 18 * 9 = 93 in the far corner; bigger
        // pictures wrap around.
        if (channels == 4) q[3] = uint8_t(255 - (x + y) * 9);
      }
    return p;
  }
  static std::vector<uint8_t> bytesOf(const std::string &p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  // The staging image after reading the file.
  std::vector<uint8_t> readBack(const std::string &p) {
    // A failed read gives an empty vector, which cannot equal any expected picture, so callers
    // need no check of their own.
    if (MUR_ReadFromFile(p.c_str()) != 1) return {};
    // The size is known only after the read, so the buffer is made here and not before.
    std::vector<uint8_t> out(size_t(MUR_GetNewRGBAWidth()) * MUR_GetNewRGBAHeight() * 4);
    MUR_GetNewRGBA32(out.data());
    return out;
  }

 private:
  ScratchDir dir_;  // removed with the fixture
};

// Takes whole pixels: the length must be a multiple of 3, since each step reads three bytes.
std::vector<uint8_t> withAlpha(const std::vector<uint8_t> &rgb) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < rgb.size(); i += 3) out.insert(out.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  return out;
}

TEST_F(RoundTrip, LosslessFormatsGiveBackTheirPixels) {
  // An odd width makes row padding matter: 13 RGB pixels are 39 bytes, which a BMP pads to 40.
  const int32_t w = 13, h = 7;
  const auto rgb = picture(w, h, 3), rgba = picture(w, h, 4);
  for (const char *ext : {".bmp", ".png", ".pcx", ".psd"}) {
    const std::string p = path(std::string("rgb") + ext);
    ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), w, h, p.c_str(), ext, 96), 1) << ext;
    // Files written without alpha must read back as fully opaque.
    EXPECT_EQ(readBack(p), withAlpha(rgb)) << ext;
    EXPECT_EQ(MUR_GetNewRGBAWidth(), w);
  }
  for (const char *ext : {".png", ".tga", ".tif"}) {
    const std::string p = path(std::string("rgba") + ext);
    ASSERT_EQ(MUR_WriteToFileRGBA32(rgba.data(), w, h, p.c_str(), ext, 96), 1) << ext;
    EXPECT_EQ(readBack(p), rgba) << ext;
  }
  // GIF keeps a picture of few colours exactly.
  std::vector<uint8_t> few(size_t(w) * h * 3);
  // i / 3 is the pixel number, so its three channels are equal and the picture has five greys: 0,
  // 50, 100, 150 and 200. That fits easily in a GIF palette of 256.
  for (size_t i = 0; i < few.size(); ++i) few[i] = uint8_t((i / 3) % 5 * 50);
  ASSERT_EQ(MUR_WriteToFileRGB24(few.data(), w, h, path("few.gif").c_str(), ".gif", 72), 1);
  EXPECT_EQ(readBack(path("few.gif")), withAlpha(few));
  // JPEG within a small error; capitals in the extension are the same extension.
  ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), w, h, path("photo.jpg").c_str(), ".JPG", 300), 1);
  const auto jpeg = readBack(path("photo.jpg"));
  // JPEG is lossy, so the size and the opaque result are what is compared here.
  ASSERT_EQ(jpeg.size(), size_t(w) * h * 4);
  EXPECT_EQ(MUR_IsNewRGBA32Transparent(), 0);
}

TEST_F(RoundTrip, ResolutionsAreWrittenAndSnapped) {
  const auto rgb = picture(4, 4, 3);
  struct Case {
    const char *ext;
    // dpi is what the writer is asked for, expected what the file reports afterwards.
    int32_t dpi, expected;
  };
  // A JPEG asked for 100 dpi reports 72, while the other values here come back unchanged.
  for (const Case c : {Case{".jpg", 300, 300}, Case{".jpg", 100, 72}, Case{".png", 300, 300}, Case{".bmp", 150, 150},
                       Case{".bmp", 600, 600}}) {
    const std::string p = path(std::string("dpi") + std::to_string(c.dpi) + c.ext);
    ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), 4, 4, p.c_str(), c.ext, c.dpi), 1);
    EXPECT_EQ(MUR_GetDPIFromFile(p.c_str()), c.expected) << c.ext << " " << c.dpi;
  }
  // A BMP at 300 dpi carries 11811 pixels a metre both ways.
  const std::string bmp = path("dpi300.bmp");
  ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), 4, 4, bmp.c_str(), ".bmp", 300), 1);
  const auto b = bytesOf(bmp);
  // The second field starts at byte 42 and is 4 bytes long, so 46 bytes are the least that can be
  // read below.
  ASSERT_GE(b.size(), 46u);
  int32_t xppm, yppm;
  std::memcpy(&xppm, &b[38], 4);
  std::memcpy(&yppm, &b[42], 4);
  // 300 dots an inch over 0.0254 metres an inch is 11811.02, stored as a whole number.
  EXPECT_EQ(xppm, 11811);
  EXPECT_EQ(yppm, 11811);
  const auto rgba = picture(4, 4, 4);
  ASSERT_EQ(MUR_WriteToFileRGBA32(rgba.data(), 4, 4, path("r.tif").c_str(), ".tif", 200), 1);
  EXPECT_EQ(MUR_GetDPIFromFile(path("r.tif").c_str()), 200);
}

TEST_F(RoundTrip, SizedReadersTakeOnlyTheExactSize) {
  const auto rgb = picture(9, 5, 3);
  ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), 9, 5, path("s.png").c_str(), ".png", 72), 1);
  std::vector<uint8_t> out(9 * 5 * 4, 7);
  // One row too many is asked for while the buffer holds 5 rows, so the size must be checked
  // before anything is written.
  EXPECT_EQ(MUR_ReadFromFileRGBA32(out.data(), 9, 6, path("s.png").c_str()), 0);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(MUR_ReadFromFileRGBA32(out.data(), 9, 5, path("s.png").c_str()), 1);
  EXPECT_EQ(out, withAlpha(rgb));
  std::vector<uint8_t> out3(9 * 5 * 3);
  EXPECT_EQ(MUR_ReadFromFileRGB24(out3.data(), 9, 5, path("s.png").c_str()), 1);
  EXPECT_EQ(out3, rgb);
}

TEST_F(RoundTrip, ThumbnailsAndWebPictures) {
  struct Case {
    int32_t w, h, thumbW, thumbH;
  };
  // The longer side becomes 100 and the other keeps the proportion: 400 x 200 is scaled by 1/4 to
  // 100 x 50.
  for (const Case c : {Case{400, 200, 100, 50}, Case{200, 400, 50, 100}}) {
    const auto rgba = picture(c.w, c.h, 4);
    const std::string src = path("src.png"), dst = path("thumb.bmp");
    ASSERT_EQ(MUR_WriteToFileRGBA32(rgba.data(), c.w, c.h, src.c_str(), ".png", 72), 1);
    // Success is 0 here, the reverse of the writers and readers, which give 1. MUR_MakeWebPic
    // below does the same.
    EXPECT_EQ(MUR_MakeThumbnail(src.c_str(), dst.c_str(), 100), 0);
    ASSERT_EQ(MUR_ReadFromFile(dst.c_str()), 1);
    EXPECT_EQ(MUR_GetNewRGBAWidth(), c.thumbW);
    EXPECT_EQ(MUR_GetNewRGBAHeight(), c.thumbH);
  }
  struct Web {
    int32_t w, h, outW, outH;
  };
  // A picture that already fits in 640 x 480 keeps its size. For 1600 x 800 the tighter ratio
  // wins: 640 / 1600 = 0.4 against 480 / 800 = 0.6, which gives 640 x 320.
  for (const Web c : {Web{320, 200, 320, 200}, Web{1600, 800, 640, 320}}) {
    const auto rgb = picture(c.w, c.h, 3);
    const std::string src = path("web.png"), dst = path("web.jpg");
    ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), c.w, c.h, src.c_str(), ".png", 72), 1);
    EXPECT_EQ(MUR_MakeWebPic(src.c_str(), dst.c_str(), 640, 480), 0);
    ASSERT_EQ(MUR_ReadFromFile(dst.c_str()), 1);
    EXPECT_EQ(MUR_GetNewRGBAWidth(), c.outW);
    EXPECT_EQ(MUR_GetNewRGBAHeight(), c.outH);
  }
}

TEST_F(RoundTrip, PagesAreWrittenLineByLine) {
  const int32_t w = 21, h = 11;
  MUR_CreateImage(nullptr, w, h, 8, 0);
  ASSERT_EQ(MUR_CreateLayer(1, w, h), 1);
  ASSERT_EQ(MUR_CreateLayer(2, w, h), 1);
  const auto rgba = picture(w, h, 4);
  MUR_LoadRGBA32Layer(rgba.data(), w * 4, 2, 0, 0, w, h, 0);
  // A blend mode other than the usual one makes the page depend on the merge, so writing the
  // layer's own pixels could be noticed.
  MUR_SetLayerOptions(2, 1, 0, 100, "Multiply");
  MUR_SetLayer(2);
  std::vector<uint16_t> flat(size_t(w) * h * 4);
  // The merged page in memory is the reference for the page writers, which must arrive at the same
  // pixels in their files.
  MUR_Merge(flat.data());
  std::vector<uint8_t> expected(size_t(w) * h * 4);
  // Merged channels are 16 bits wide and files hold 8, so the high byte is what counts: 65280
  // becomes 255.
  for (size_t i = 0; i < flat.size(); ++i) expected[i] = uint8_t(flat[i] >> 8);
  for (const char *ext : {".png", ".bmp"}) {
    const std::string p = path(std::string("page") + ext);
    MUR_SavePageToFileRGB24(p.c_str(), ext, 96);
    auto back = readBack(p);
    ASSERT_EQ(back.size(), expected.size()) << ext;
    // Steps by whole pixels and skips the fourth byte, because a 24-bit file has no alpha to
    // compare. The 32-bit formats below must match in all four channels.
    for (size_t i = 0; i < back.size(); i += 4)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(back[i + c], expected[i + c]) << ext << " " << i;
  }
  for (const char *ext : {".png", ".tga", ".tif"}) {
    const std::string p = path(std::string("page32") + ext);
    MUR_SavePageToFileRGB32(p.c_str(), ext, 96);
    EXPECT_EQ(readBack(p), expected) << ext;
  }
  MUR_SavePageToFileRGB24(path("page.jpg").c_str(), ".jpg", 300);
  EXPECT_EQ(MUR_GetDPIFromFile(path("page.jpg").c_str()), 300);
  // This call returns nothing to check, so the refusal shows only in the missing file.
  MUR_SavePageToFileRGB24(path("nothing.xyz").c_str(), ".xyz", 96);
  EXPECT_FALSE(fs::exists(path("nothing.xyz")));
}

// Brush shapes and grain textures load from image files.
TEST_F(RoundTrip, BrushShapesAndGrainLoadFromImageFiles) {
  MUR_CreateImage(nullptr, 64, 64, 16, 0);
  std::vector<uint8_t> rgb(size_t(100) * 100 * 3, 0);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 50; ++x) std::memset(&rgb[(size_t(y) * 100 + x) * 3], 255, 3);  // white left half
  const std::string p = path("tip.png");
  ASSERT_EQ(MUR_WriteToFileRGB24(rgb.data(), 100, 100, p.c_str(), ".png", 72), 1);
  // The size comes before the tool, and the checks below read the shape as 16 entries a row.
  MUR_SetSize(16);
  MUR_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, p.c_str(), p.c_str(), 0);
  // A reference, not a copy, so the checks after MUR_SetBrushShape see the new shape.
  const auto &shape = engine().brush.shape;
  // White 255 widened to 16 bits as 255 * 256 = 65280, not 65535. Index 15 is the last entry of
  // the first row, in the right half.
  EXPECT_EQ(shape[0], 65280);       // the white half
  EXPECT_EQ(shape[15], 0);          // the black half
  // Grain from the same picture: windows of its grey, black and white only.
  bool black = false;
  for (const auto &tile : engine().brush.grit)
    for (size_t i = 0; i < size_t(16) * 16; ++i) {
      ASSERT_TRUE(tile[i] == 0 || tile[i] == 255);
      // One black entry in any tile is enough: it shows the grain really came from the picture and
      // is not all white.
      black = black || tile[i] == 0;
    }
  EXPECT_TRUE(black);
  // A script header without a renderer is a script that renders nothing: the round tip.
  const std::string script = path("tip.isl");
  { std::ofstream(script) << "#murlib-image-script 1\nwidth = 4\n"; }
  MUR_SetBrushShape(script.c_str(), 0);
  // Row 8, column 8 is the middle of the 16 x 16 tip and is full, at 65535. The corner at index 0
  // lies outside the circle; the picture loaded before had 65280 there, so 0 also proves the shape
  // was replaced.
  EXPECT_EQ(shape[size_t(8) * 16 + 8], 65535);
  EXPECT_EQ(shape[0], 0);
}

}  // namespace
}  // namespace mur::test
