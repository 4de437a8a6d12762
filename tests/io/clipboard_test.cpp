// The clipboard: copies and pastes through the in-process bitmap and a
// host's desktop clipboard, bitmaps from other programs (and hostile ones),
// and which calls keep the staging image.
#include <filesystem>

#include "clipboard_support.h"
#include "core/alloc.h"
#include "io/staging_image.h"
#include "support/codec_files.h"

namespace mur::test {
namespace {

using Clipboard = ClipboardDocument;

// The sides differ, 13 by 7, so a mix-up of width and height would show in the two size checks as
// well as in the bytes.
TEST_F(Clipboard, ABufferRoundTripKeepsEveryByteAndItsAlpha) {
  const Pixels picture = patterned(13, 7, [](int32_t x, int32_t y) { return (x * 37 + y * 11) % 256; });
  putOnClipboard(picture, 13, 7);
  ASSERT_EQ(MUR_FromClipboard(), 1);
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 13);
  EXPECT_EQ(MUR_GetNewRGBAHeight(), 7);
  // MUR_GetNewRGBA32 is given no size, so the buffer must already hold the whole picture: 13 * 7 *
  // 4 = 364 bytes here.
  Pixels back(picture.size());
  MUR_GetNewRGBA32(back.data());  // MUR_FromClipboard leaves it for the host
  EXPECT_EQ(back, picture);
}

TEST_F(Clipboard, CopiesAreBottomUpBitmapsOfBlueGreenRedAlpha) {
  Pixels picture = solid(2, 2, 0, 0, 0, 0);
  const uint8_t bottomLeft[4] = {10, 20, 30, 40};
  // Byte 8 is one row of 2 pixels at 4 bytes each, so it starts the bottom-left pixel. In a
  // bottom-up bitmap that pixel comes first after the header.
  std::copy(bottomLeft, bottomLeft + 4, &picture[8]);
  putOnClipboard(picture, 2, 2);
  const std::vector<uint8_t> dib = clipboardBytes();
  // A 108-byte header (the BITMAPV4HEADER size) and 2 * 2 pixels of 4 bytes. This must be an
  // ASSERT, because the reads below index straight into the block.
  ASSERT_GE(dib.size(), 108u + 16u);
  EXPECT_EQ(codec::le32(&dib[0]), 108u);
  EXPECT_EQ(codec::le16(&dib[14]), 32u);
  // Red 10, green 20, blue 30, alpha 40 is stored as 30, 20, 10, 40.
  EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 108, dib.begin() + 112), (std::vector<uint8_t>{30, 20, 10, 40}));
}

// A desktop clipboard as a host keeps it.
struct FakeDesktop {
  // Empty means no bitmap is there: the size query then answers 0.
  std::vector<uint8_t> held;
  bool refuse = false;
  int32_t overclaim = 0;  // extra bytes the fetch claims to have written
  int publishes = 0;
  static int32_t publish(void *c, const void *dib, int32_t size) {
    auto *d = static_cast<FakeDesktop *>(c);
    // Counted before the refusal, so a refused copy is an attempt that shows here too.
    ++d->publishes;
    // Returns before held is touched, which is what keeps the older picture alive.
    if (d->refuse) return 0;
    d->held.assign(static_cast<const uint8_t *>(dib), static_cast<const uint8_t *>(dib) + size);
    return 1;
  }
  // Works in two steps: a null dst asks for the size, and a second call with a buffer copies at
  // most capacity bytes and returns how many it wrote.
  static int32_t fetch(void *c, void *dst, int32_t capacity) {
    auto *d = static_cast<FakeDesktop *>(c);
    if (!dst) return int32_t(d->held.size());
    const int32_t n = std::min<int32_t>(capacity, int32_t(d->held.size()));
    std::copy(d->held.begin(), d->held.begin() + n, static_cast<uint8_t *>(dst));
    // Only the copying call lies. The size query above stays truthful, so the two answers disagree
    // by overclaim.
    return n + d->overclaim;
  }
  // The table carries this object's address as the context that both callbacks cast back, so the
  // object must outlive and not move during the engine's use of the table.
  MUR_ClipboardHost table() { return {publish, fetch, this}; }
};

TEST_F(Clipboard, AHostsDesktopClipboardIsTheOneClipboard) {
  FakeDesktop desktop;
  const MUR_ClipboardHost host = desktop.table();
  MUR_SetClipboardHost(&host);
  const Pixels picture = patterned(5, 4, [](int32_t x, int32_t) { return x * 60; });
  putOnClipboard(picture, 5, 4);
  // One copy reaches the host exactly once.
  EXPECT_EQ(desktop.publishes, 1);
  int32_t w = 0, h = 0;
  EXPECT_EQ(pasted(w, h), picture);

  // Another program copied a 24-bit bitmap: that is what pastes now.
  desktop.held = dibHeader(1, 1, 24);
  // One pixel in blue, green, red order, then a zero byte, because bitmap rows are padded to a
  // multiple of four bytes. A 24-bit bitmap has no alpha, so it pastes as 255.
  desktop.held.insert(desktop.held.end(), {0x30, 0x20, 0x10, 0});
  EXPECT_EQ(pasted(w, h), (Pixels{0x10, 0x20, 0x30, 255}));

  // Text on the desktop clipboard: no picture, whatever the engine held.
  desktop.held.clear();
  EXPECT_EQ(MUR_FromClipboard(), 0);
}

TEST_F(Clipboard, AHostThatClaimsMoreThanItWasGivenIsNotBelieved) {
  FakeDesktop desktop;
  const MUR_ClipboardHost host = desktop.table();
  MUR_SetClipboardHost(&host);
  putOnClipboard(patterned(3, 3), 3, 3);
  // Set after the copy, so the desktop holds a good 3 x 3 bitmap and the false count is the one
  // thing wrong with this paste.
  desktop.overclaim = 1000;
  EXPECT_EQ(MUR_FromClipboard(), 0);
}

TEST_F(Clipboard, ACopyTheDesktopRefusesLeavesItsOldPicture) {
  FakeDesktop desktop;
  const MUR_ClipboardHost host = desktop.table();
  MUR_SetClipboardHost(&host);
  const Pixels first = patterned(3, 2);
  putOnClipboard(first, 3, 2);
  // From here publish returns 0 without storing, while fetch still serves the first picture. The
  // second copy has another size and colour, so pasting it by mistake could not pass.
  desktop.refuse = true;
  putOnClipboard(solid(4, 4, 1, 2, 3, 4), 4, 4);
  int32_t w = 0, h = 0;
  EXPECT_EQ(pasted(w, h), first);
}

TEST_F(Clipboard, AFailedFetchBufferReportsThePastesText) {
  FakeDesktop desktop;
  const MUR_ClipboardHost host = desktop.table();
  MUR_SetClipboardHost(&host);
  putOnClipboard(patterned(3, 3), 3, 3);
  // Armed after the copy, so that the failure falls in the paste and not in putting the picture on
  // the clipboard.
  alloc_seam::failAllocation(1);
  EXPECT_EQ(MUR_FromClipboard(), 0);
  EXPECT_STREQ(MUR_GetLastError(), "FromClipBoard Excpt");
}

// A 32-bit bitmap without masks whose fourth bytes are all zero (as many
// programs write them) is opaque; one fourth byte set and they are alpha.
TEST_F(Clipboard, AllZeroFourthBytesPasteOpaque) {
  for (const uint8_t fourth : {uint8_t(0), uint8_t(9)}) {
    std::vector<uint8_t> dib = dibHeader(2, 1, 32);
    // Two pixels of 4 bytes make an 8-byte row, which needs no padding.
    dib.insert(dib.end(), {1, 2, 3, 0, 4, 5, 6, fourth});
    putDib(dib);
    int32_t w = 0, h = 0;
    const Pixels p = pasted(w, h);
    ASSERT_EQ(p.size(), 8u);
    // Opacity is decided for the whole bitmap, not pixel by pixel: once the second pixel has 9 in
    // its fourth byte, the first pixel's 0 counts as real alpha and it pastes fully transparent.
    EXPECT_EQ(p[3], fourth ? 0 : 255);
    EXPECT_EQ(p[7], fourth ? fourth : 255);
    EXPECT_EQ(p[4], 6);  // red from the third byte
  }
}

// Bitmaps that must not decode; each leaves the staging image as it was.
struct BadDib {
  const char *what;
  std::vector<uint8_t> bytes;
};

// Despite its name, bits counts bytes: that many 0x7F bytes are appended after the header as pixel
// data.
std::vector<uint8_t> withBits(std::vector<uint8_t> header, size_t bits) {
  header.resize(header.size() + bits, 0x7F);
  return header;
}

TEST_F(Clipboard, HostileBitmapsLeaveTheStagingImage) {
  std::vector<uint8_t> smallHeader = dibHeader(2, 2, 24);
  // The header's first field is its own size; 39 is one less than the smallest size accepted here.
  codec::putLe32(&smallHeader[0], 39);
  std::vector<uint8_t> cutHeader = dibHeader(2, 2, 24);
  cutHeader.resize(30);
  // A 2 x 2 bitmap at 24 bits has rows of 6 bytes padded to 8, so 16 bytes are exactly enough and
  // the altered header field is what must cause the refusal. The size cases work by arithmetic:
  // 256 palette entries of 4 bytes need 1024 bytes where 100 follow, 4 x 4 pixels need 4 * 12 = 48
  // where 40 follow, and INT32_MIN has no positive counterpart in 32 bits.
  const BadDib cases[] = {
      {"a header shorter than 40", withBits(smallHeader, 16)},
      {"a block shorter than its header", cutHeader},
      {"width 0", withBits(dibHeader(0, 2, 24), 16)},
      {"a negative width", withBits(dibHeader(-2, 2, 24), 16)},
      {"height 0", withBits(dibHeader(2, 0, 24), 16)},
      {"no plane", withBits(dibHeader(2, 2, 24, 0, 0), 16)},
      {"two planes", withBits(dibHeader(2, 2, 24, 0, 2), 16)},
      {"7 bits a pixel", withBits(dibHeader(2, 2, 7), 16)},
      {"JPEG compression", withBits(dibHeader(2, 2, 24, 4), 16)},
      {"run lengths on 24 bits", withBits(dibHeader(2, 2, 24, 1), 16)},
      {"a palette past the block", withBits(dibHeader(2, 2, 8, 0, 1, 256), 100)},
      {"bits cut short", withBits(dibHeader(4, 4, 24), 40)},
      {"a side past the limit", withBits(dibHeader(70000, 1, 24), 64)},
      {"pixels past the limit", withBits(dibHeader(20000, 20000, 1), 64)},
      {"a height that overflows on negation", withBits(dibHeader(1, INT32_MIN, 24), 64)},
  };
  const Pixels before = patterned(3, 2);
  putOnClipboard(before, 3, 2);
  // Stages a known 3 x 2 image first. The plain paste keeps it, so each bad bitmap below can be
  // checked against its size and bytes.
  ASSERT_EQ(MUR_FromClipboard(), 1);
  for (const BadDib &c : cases) {
    SCOPED_TRACE(c.what);
    putDib(c.bytes);
    EXPECT_EQ(MUR_FromClipboard(), 0);
    EXPECT_EQ(MUR_GetNewRGBAWidth(), 3);
    EXPECT_EQ(MUR_GetNewRGBAHeight(), 2);
    Pixels now(before.size());
    MUR_GetNewRGBA32(now.data());
    EXPECT_EQ(now, before);
  }
}

TEST_F(Clipboard, TheLayerCopyIsTransparentWhereTheMaskHidesIt) {
  makeCurrent(2);
  const Pixels picture = patterned(W, H);
  MUR_LoadRGBA32Layer(picture.data(), W * 4, 2, 0, 0, W, H, 0);
  maskAt(5, 6) = 0;
  // Mask values are 16 bits wide and their high byte is used: 0x8000 gives 0x80, so alpha 255
  // becomes (255 * 129) >> 8 = 128. Adding 1 lets a full mask byte of 255 keep alpha 255.
  maskAt(7, 6) = 0x8000;
  MUR_EnableMask(1);
  MUR_ToClipboard();
  int32_t w = 0, h = 0;
  const Pixels p = pasted(w, h);
  ASSERT_EQ(w, W);
  ASSERT_EQ(h, H);
  EXPECT_EQ(p[(6 * W + 5) * 4 + 3], 0);
  EXPECT_EQ(p[(6 * W + 7) * 4 + 3], (255 * (0x80 + 1)) >> 8);
  // The neighbour between the two masked pixels was not changed in the mask, so it keeps its full
  // alpha and its colour.
  EXPECT_EQ(p[(6 * W + 6) * 4 + 3], 255);
  EXPECT_EQ(p[(6 * W + 6) * 4 + 0], 30);
}

// The corners passed to the copy, in whatever order, and the rectangle expected to be copied.
struct RectCase {
  int32_t x0, y0, x1, y1;
  int32_t left, top, width, height;  // 0 x 0: nothing copied
};

TEST_F(Clipboard, CopyRectanglesAreNormalisedAndClippedToTheDocument) {
  makeCurrent(2);
  const Pixels picture = patterned(W, H);
  MUR_LoadRGBA32Layer(picture.data(), W * 4, 2, 0, 0, W, H, 0);
  // The right and bottom edges are exclusive: 10 to 30 is 20 pixels wide, and swapped corners give
  // the same rectangle. -5 to 4 clips to 0 to 4, so 4 wide. With INT32_MIN to INT32_MAX a width
  // taken before clipping would overflow. The last two rows lie outside the document or have no
  // width.
  const RectCase cases[] = {
      {10, 10, 30, 20, 10, 10, 20, 10},      {30, 20, 10, 10, 10, 10, 20, 10},
      {-5, -6, 4, 3, 0, 0, 4, 3},            {40, 30, 1000, 1000, 40, 30, W - 40, H - 30},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, W, H},
      {70, 10, 90, 20, 0, 0, 0, 0},          {10, 10, 10, 20, 0, 0, 0, 0},
  };
  for (const RectCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    const Pixels marker = solid(1, 1, 9, 9, 9, 9);
    // Put back for every case, so an empty rectangle can be recognised: the marker must still be
    // what pastes.
    putOnClipboard(marker, 1, 1);
    MUR_ToClipboardRect(c.x0, c.y0, c.x1, c.y1);
    int32_t w = 0, h = 0;
    const Pixels p = pasted(w, h);
    if (c.width == 0) {
      EXPECT_EQ(p, marker);
      continue;
    }
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    // Visits just the first and last row, and likewise column, which is enough to catch a shifted
    // rectangle: a width of 20 gives x = 0 and 19. For a side of 1 the step would be 0 and the
    // loop would never end, so it falls back to 1.
    for (int32_t y = 0; y < h; y += h - 1 > 0 ? h - 1 : 1)
      for (int32_t x = 0; x < w; x += w - 1 > 0 ? w - 1 : 1)
        EXPECT_EQ(0, std::memcmp(&p[(size_t(y) * w + x) * 4], &picture[(size_t(c.top + y) * W + c.left + x) * 4], 4));
  }
}

TEST_F(Clipboard, TheBufferMaskRectangleIsClippedToTheDocument) {
  maskAt(0, 0) = 0;
  maskAt(1, 0) = 0;
  MUR_EnableMask(1);
  Pixels buffer = solid(4, 3, 50, 60, 70, 255);
  // The buffer covers document (-2, -1) to (1, 1).
  MUR_RGBA32ToClipboardRect(buffer.data(), -2, -1, 4, 3, 1);
  // Buffer column 2, row 1 is document (-2 + 2, -1 + 1) = (0, 0). The mask is written into the
  // caller's own buffer, not just into the copy.
  EXPECT_EQ(buffer[(1 * 4 + 2) * 4 + 3], 0);  // document (0, 0)
  EXPECT_EQ(buffer[(1 * 4 + 3) * 4 + 3], 0);  // document (1, 0)
  // This pixel lies at document (0, -1), above the document, where no mask applies, so its alpha
  // stays.
  EXPECT_EQ(buffer[(0 * 4 + 2) * 4 + 3], 255);
  int32_t w = 0, h = 0;
  // The clipboard gets the buffer as it is after masking.
  EXPECT_EQ(pasted(w, h), buffer);

  Pixels unmasked = solid(4, 3, 50, 60, 70, 255);
  MUR_RGBA32ToClipboardRect(unmasked.data(), -2, -1, 4, 3, 0x100);  // only the low byte asks
  EXPECT_EQ(unmasked, solid(4, 3, 50, 60, 70, 255));
}

TEST_F(Clipboard, AFileGoesToTheClipboardAndTheStagingImageGoes) {
  ScratchDir dir;
  const Pixels picture = patterned(6, 5, [](int32_t x, int32_t) { return 40 * x; });
  ASSERT_EQ(MUR_WriteToFileRGBA32(picture.data(), 6, 5, dir.file("p.png").c_str(), ".png", 72), 1);
  // The file passes through the staging image on its way to the clipboard, and that image must be
  // gone afterwards.
  EXPECT_EQ(MUR_ToClipboardFromFile(dir.file("p.png").c_str()), 1);
  EXPECT_FALSE(hasStagingImage());
  int32_t w = 0, h = 0;
  EXPECT_EQ(pasted(w, h), picture);
}

TEST_F(Clipboard, AFileThatDoesNotReadCopiesNotTheOldStagingImage) {
  const Pixels old = patterned(2, 2);
  putOnClipboard(old, 2, 2);
  ASSERT_EQ(MUR_FromClipboard(), 1);
  // Now the staged image (2 x 2) and the clipboard (1 x 1) differ, so the last paste tells whether
  // the failed read copied the stale image.
  putOnClipboard(solid(1, 1, 1, 1, 1, 1), 1, 1);
  EXPECT_EQ(MUR_ToClipboardFromFile("/nonexistent/picture.png"), 0);
  EXPECT_TRUE(hasStagingImage());
  int32_t w = 0, h = 0;
  EXPECT_EQ(pasted(w, h), solid(1, 1, 1, 1, 1, 1));
}

TEST_F(Clipboard, APasteToAFileWritesOnlyWhatCameFromTheClipboard) {
  ScratchDir dir;
  const Pixels picture = patterned(4, 3, [](int32_t x, int32_t y) { return 60 * x + y; });
  putOnClipboard(picture, 4, 3);
  MUR_FromClipboardToFile(dir.file("out.png").c_str(), ".png", 72);
  EXPECT_FALSE(hasStagingImage());
  Pixels back(picture.size());
  EXPECT_EQ(MUR_ReadFromFileRGBA32(back.data(), 4, 3, dir.file("out.png").c_str()), 1);
  EXPECT_EQ(back, picture);

  // A clipboard that does not decode writes no file, whatever was staged.
  ASSERT_EQ(MUR_FromClipboard(), 1);
  putDib(withBits(dibHeader(0, 2, 24), 16));
  MUR_FromClipboardToFile(dir.file("none.png").c_str(), ".png", 72);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
}

// Only the plain paste keeps the staging image for the host.
TEST_F(Clipboard, EveryPasteButThePlainOneDeletesTheStagingImage) {
  makeCurrent(2);
  struct Paste {
    const char *name;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*run)();
    bool keeps;
  };
  // The file paste aims at a folder that does not exist, so its row also requires the image to go
  // when nothing can be written.
  const Paste pastes[] = {
      {"MUR_FromClipboard", [] { MUR_FromClipboard(); }, true},
      {"MUR_FromClipboardInto", [] { MUR_FromClipboardInto(0, 0, 0); }, false},
      {"MUR_FromClipboardIntoEX", [] { MUR_FromClipboardIntoEX(0, 0, 1.0f, 0, 0, 0); }, false},
      {"MUR_FromClipboardIntoEX2", [] { MUR_FromClipboardIntoEX2(0, 0, 4, 0, 0, 0, 255); }, false},
      {"MUR_FromClipboardIntoEX2_1602", [] { MUR_FromClipboardIntoEX2_1602(0, 0, 4, 0, 0, 0); }, false},
      {"MUR_FromClipboardToImageBrush", [] { MUR_FromClipboardToImageBrush(4); }, false},
      {"MUR_FromClipboardToFile", [] { MUR_FromClipboardToFile("/nonexistent/dir/x.png", ".png", 72); }, false},
  };
  putOnClipboard(patterned(4, 4), 4, 4);
  for (const Paste &p : pastes) {
    SCOPED_TRACE(p.name);
    // Each row starts without an image; otherwise the one kept by the first row could be mistaken
    // for the next paste's.
    MUR_DeleteNewRGBA();
    p.run();
    EXPECT_EQ(hasStagingImage(), p.keeps);
  }
}

}  // namespace
}  // namespace mur::test
