// PDF documents, checked with pdfinfo and rendered back with pdftoppm.
#include <filesystem>
#include <string>

#include "io/media_tools.h"
#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class Pdf : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    ASSERT_TRUE(toolInstalled("pdfinfo", "poppler-utils"));
    ASSERT_TRUE(toolInstalled("pdftoppm", "poppler-utils"));
    MUR_I2PDF_Reset();
    // 200 x 100 red PNG and a 60 x 80 blue BMP.
    Bytes red(200 * 100 * 3), blue(60 * 80 * 3);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    for (size_t i = 2; i < blue.size(); i += 3) blue[i] = 255;
    ASSERT_EQ(MUR_WriteToFileRGB24(red.data(), 200, 100, png.c_str(), ".png", 96), 1);
    ASSERT_EQ(MUR_WriteToFileRGB24(blue.data(), 60, 80, bmp.c_str(), ".bmp", 96), 1);
  }
  void TearDown() override {
    MUR_I2PDF_Reset();
    FreshEngine::TearDown();
  }
  // pdfinfo's report with every run of spaces made one.
  std::string info(const std::string &pdf) {
    std::string text = outputOf("pdfinfo -f 1 -l 9 '" + pdf + "'"), out;
    for (char c : text)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  }
  // Page `page` rendered at 96 dpi: one pixel of the page a pixel.
  Ppm page(const std::string &pdf, int page) {
    const std::string prefix = dir.file("page");
    const std::string n = std::to_string(page);
    outputOf("pdftoppm -r 96 -f " + n + " -l " + n + " -singlefile '" + pdf + "' '" + prefix + "'");
    Ppm p;
    EXPECT_TRUE(parsePpm(readBytes(prefix + ".ppm"), p));
    return p;
  }
  ScratchDir dir;
  const std::string png = dir.file("red.png"), bmp = dir.file("blue.bmp");
};

void expectColour(const uint8_t *px, int r, int g, int b) {
  EXPECT_EQ(px[0], r);
  EXPECT_EQ(px[1], g);
  EXPECT_EQ(px[2], b);
}

// Each image a page at 96 dpi with a 20-pixel grey border around it.
TEST_F(Pdf, OnePagePerImageInsideItsBorder) {
  const std::string pdf = dir.file("album.pdf");
  EXPECT_EQ(MUR_I2PDF_AddImage(png.c_str()), 1);
  EXPECT_EQ(MUR_I2PDF_AddImage(bmp.c_str()), 1);
  EXPECT_EQ(MUR_I2PDF_MakePDF(pdf.c_str()), 1);
  const std::string text = info(pdf);
  EXPECT_NE(text.find("Pages: 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 1 size: 180 x 105 pts"), std::string::npos) << text;  // 240 x 140 pixels
  EXPECT_NE(text.find("Page 2 size: 75 x 90 pts"), std::string::npos) << text;    // 100 x 120 pixels
  const Ppm first = page(pdf, 1);
  ASSERT_EQ(first.width, 240);
  ASSERT_EQ(first.height, 140);
  expectColour(first.at(5, 5), 196, 196, 196);
  expectColour(first.at(230, 70), 196, 196, 196);
  expectColour(first.at(120, 135), 196, 196, 196);
  expectColour(first.at(25, 25), 255, 0, 0);
  expectColour(first.at(218, 118), 255, 0, 0);
  const Ppm second = page(pdf, 2);
  ASSERT_EQ(second.width, 100);
  ASSERT_EQ(second.height, 120);
  expectColour(second.at(10, 60), 196, 196, 196);
  expectColour(second.at(50, 60), 0, 0, 255);
}

// The images are forgotten once made into a document; their files stay.
TEST_F(Pdf, MakingForgetsTheImagesButNeverDeletesThem) {
  ASSERT_EQ(MUR_I2PDF_AddImage(png.c_str()), 1);
  ASSERT_EQ(MUR_I2PDF_MakePDF(dir.file("a.pdf").c_str()), 1);
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(MUR_I2PDF_MakePDF(dir.file("b.pdf").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.pdf")));
}

TEST_F(Pdf, OnlyImagesAreAdded) {
  dir.write("notes.txt", Bytes{'h', 'i'});
  EXPECT_EQ(MUR_I2PDF_AddImage(dir.file("notes.txt").c_str()), 0);
  EXPECT_EQ(MUR_I2PDF_AddImage(dir.file("missing.png").c_str()), 0);
  EXPECT_EQ(MUR_I2PDF_AddImage(nullptr), 0);
  EXPECT_EQ(MUR_I2PDF_MakePDF(dir.file("none.pdf").c_str()), 0);  // nothing was added
}

// A document that could not be written gives 0 and leaves no file (and an
// old file as it was).
TEST_F(Pdf, AFailedWriteGivesZero) {
  ASSERT_EQ(MUR_I2PDF_AddImage(png.c_str()), 1);
  EXPECT_EQ(MUR_I2PDF_MakePDF(dir.file("no/such/folder.pdf").c_str()), 0);
  const std::string old = dir.file("old.pdf");
  dir.write("old.pdf", Bytes{'o', 'l', 'd'});
  ASSERT_EQ(MUR_I2PDF_AddImage(png.c_str()), 1);
  std::filesystem::remove(png);  // gone by the time the document is made
  EXPECT_EQ(MUR_I2PDF_MakePDF(old.c_str()), 0);
  EXPECT_EQ(readBytes(old), (Bytes{'o', 'l', 'd'}));
}

// Slideshow settings have no counterpart in cairo: the same document.
TEST_F(Pdf, TheSlideshowMakesTheSamePages) {
  const std::string plain = dir.file("plain.pdf"), show = dir.file("show.pdf");
  ASSERT_EQ(MUR_I2PDF_AddImage(bmp.c_str()), 1);
  ASSERT_EQ(MUR_I2PDF_MakePDF(plain.c_str()), 1);
  ASSERT_EQ(MUR_I2PDF_AddImage(bmp.c_str()), 1);
  ASSERT_EQ(MUR_I2PDF_MakePDFSlideshow(show.c_str()), 1);
  EXPECT_NE(info(show).find("Page 1 size: 75 x 90 pts"), std::string::npos);
  EXPECT_EQ(page(plain, 1).rgb, page(show, 1).rgb);
}

}  // namespace
}  // namespace mur::test
