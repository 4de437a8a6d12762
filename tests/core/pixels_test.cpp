/*
 * Checks the exact values that pixel loads, reads, clears and format conversions leave in layers
 * and host buffers, along with the coverage arithmetic behind the masked ones. The fixture makes
 * slot 2 the current layer; a test then plants pixels and mask values, calls an exported function
 * and compares single pixels. An 8-bit value v is held as v * 256, so 255 becomes 65280 and not
 * 65535, and reading back takes the high byte. Steps within a test often build on the pixels and
 * mask left by earlier steps, so their order matters.
 */
#include <cstring>

#include "core/coverage.h"
#include "core/pixel_formats.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class Pixels : public Document {
 protected:
  // The base fixture has to be set up first, since selecting slot 2 needs a document that already
  // holds it.
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
  }
  // A document-sized RGBA32 buffer of one colour.
  std::vector<uint8_t> rgba32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> v(size_t(W) * H * 4);
    for (size_t i = 0; i < v.size(); i += 4) v[i] = r, v[i + 1] = g, v[i + 2] = b, v[i + 3] = a;
    return v;
  }
  void fillMask(uint16_t v) { engine().mask.plane.fill(v); }
};

TEST_F(Pixels, EightBitRoundTripKeepsTheHighByte) {
  auto src = rgba32(255, 128, 0, 255);
  MUR_LoadRGBA32(src.data(), W * 4, 0);
  EXPECT_EQ(pxv(2, 7, 7), (std::vector<uint16_t>{65280, 32768, 0, 65280}));
  std::vector<uint8_t> back(src.size());
  MUR_GetRGBA32(back.data(), W * 4);
  // The round trip is exact because the load puts the byte in the high half and the read drops
  // only the low half, which is 0.
  EXPECT_EQ(back, src);
  std::vector<uint8_t> rgb(size_t(W) * H * 3);
  MUR_GetRGB24(rgb.data(), W * 3);
  EXPECT_EQ((std::vector<uint8_t>{rgb[0], rgb[1], rgb[2]}), (std::vector<uint8_t>{255, 128, 0}));
  MUR_GetRGB24FromAlpha(rgb.data(), W * 3);
  // The alpha byte is repeated in all three channels. The second pixel is checked, which also
  // confirms the step of three bytes.
  EXPECT_EQ((std::vector<uint8_t>{rgb[3], rgb[4], rgb[5]}), (std::vector<uint8_t>{255, 255, 255}));
}

TEST_F(Pixels, BGRLoadWritesOpaqueAndClipsToTheDocument) {
  std::vector<uint8_t> bgr(size_t(W + 10) * (H + 10) * 3, 0);
  // The first byte is blue, so 10, 20, 30 is read back as red 30 * 256 = 7680, green 5120 and blue
  // 2560. Alpha is written as the full 65535, not the 65280 that an 8-bit 255 would give.
  bgr[0] = 10, bgr[1] = 20, bgr[2] = 30;
  // The source is ten pixels larger each way. The stride is that of the source, so clipping must
  // skip the rest of each source row and not run on into it.
  MUR_Load(bgr.data(), (W + 10) * 3, W + 10, H + 10);
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{7680, 5120, 2560, 65535}));
  EXPECT_EQ(pxv(2, W - 1, H - 1)[3], 65535);
  // Creating the slot again empties it, so the alpha 0 just outside the 3 by 2 load shows that
  // those pixels were not written.
  MUR_CreateLayer(2, W, H);
  MUR_Load(bgr.data(), (W + 10) * 3, 3, 2);
  EXPECT_EQ(pxv(2, 2, 1)[3], 65535);
  EXPECT_EQ(pxv(2, 3, 1)[3], 0);
  EXPECT_EQ(pxv(2, 2, 2)[3], 0);
}

TEST_F(Pixels, TransparentSourceClearsUnlessAlphaLocked) {
  setPx(2, 0, 0, 1, 2, 3, 4000);
  auto src = rgba32(9, 8, 7, 0);
  MUR_LoadRGBA32(src.data(), W * 4, 0);
  // A source alpha of 0 clears the colour too, rather than storing 9, 8, 7 under a transparent
  // pixel.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{0, 0, 0, 0}));
  setPx(2, 0, 0, 1, 2, 3, 4000);
  MUR_SetLayerOptions(2, 1, 1, 100, "Normal");
  MUR_LoadRGBA32(src.data(), W * 4, 0);
  // Under the alpha lock the same source does write its colour, and the layer's alpha of 4000
  // stays.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{9 * 256, 8 * 256, 7 * 256, 4000}));
}

TEST_F(Pixels, RectangleLoadsPlaceSourcePixelsAndClipToTheSlot) {
  std::vector<uint8_t> src(20 * 4 * 4, 0);
  for (int i = 0; i < 20; ++i) src[i * 4] = uint8_t(i), src[i * 4 + 3] = 255;  // row 0: red = column
  // With x = -10 the first ten source columns fall outside, so column 10 lands on layer column 0
  // and column 19 on layer column 9. Layer column 10 is past the end of the rectangle.
  MUR_LoadRGBA32Layer(src.data(), 20 * 4, 2, -10, 0, 20, 4, 0);
  EXPECT_EQ(pxv(2, 0, 0)[0], 10 * 256);
  EXPECT_EQ(pxv(2, 9, 0)[0], 19 * 256);
  EXPECT_EQ(pxv(2, 10, 0)[3], 0);
  // Only five columns and one row fit here, so source column 4 lands in the last pixel of the
  // layer.
  MUR_LoadRGBA32Layer(src.data(), 20 * 4, 2, W - 5, H - 1, 20, 4, 0);
  EXPECT_EQ(pxv(2, W - 1, H - 1)[0], 4 * 256);
  // Negative rows skip source rows; a rectangle wholly outside writes nothing.
  MUR_CreateLayer(2, W, H);
  src[20 * 4 * 2] = 200, src[20 * 4 * 2 + 3] = 255;  // row 2, column 0
  MUR_LoadRGBA32Layer(src.data(), 20 * 4, 2, 0, -2, 20, 4, 0);
  EXPECT_EQ(pxv(2, 0, 0)[0], 200 * 256);
  // These are the edge cases of lying outside: x = W starts just past the last column, x = -20
  // with width 20 ends just before column 0, and the last call has a negative width.
  MUR_LoadRGBA32Layer(src.data(), 20 * 4, 2, W, 0, 20, 4, 0);
  MUR_LoadRGBA32Layer(src.data(), 20 * 4, 2, -20, 0, 20, 4, 0);
  MUR_LoadRGBA32Layer(src.data(), 20 * 4, 2, 0, 0, -5, 4, 0);
}

// Planes of one pixel: a mask value and, unless texture is negative, a texture byte.
struct OnePixelPlanes {
  uint8_t texture;
  uint16_t mask;
  CoveragePlanes planes;
  OnePixelPlanes(int t, uint16_t m) : texture(uint8_t(t < 0 ? 0 : t)), mask(m) {
    if (t >= 0) planes.texture = &texture;
    planes.mask = &mask;
  }
};

TEST_F(Pixels, RuleACombinesTextureAndMaskHighByte) {
  // Rule A takes (high byte + 1) * 65535 >> 8 for the mask and (2t + 1) * 65535 >> 8 for a texture
  // byte t below 128. For texture 100 and mask 0x8000 that is 51455 from the texture, then 129 *
  // 51455 >> 8 = 25928. The result is signed because -1 means that the pixel is to be skipped,
  // which differs from a coverage of 0.
  struct Case { int texture; uint16_t mask; int32_t c; } cases[] = {
      {-1, 0x80FF, 33023},           // (129 * 65535) >> 8
      {-1, 0xFFFF, 65535}, {-1, 0xFF00, 65535},
      {-1, 0x00FF, -1},              // high byte 0: skipped
      {0, 0xFFFF, 0},                // texture 0 blocks
      {128, 0xFFFF, 65535},          // 2t >= 255 passes
      {100, 0xFFFF, (201 * 65535) >> 8},
      {100, 0x8000, (129 * ((201 * 65535) >> 8)) >> 8},
  };
  for (const auto &c : cases) {
    OnePixelPlanes one(c.texture, c.mask);
    EXPECT_EQ(coverageRuleA(one.planes, 0), c.c) << c.texture << " " << c.mask;
  }
}

TEST_F(Pixels, RuleBUsesTheFullMaskValue) {
  // Rule B weighs by all 16 mask bits, so 0x8000 gives 65535 * 32768 >> 16 = 32767 where rule A
  // gives 33023. A full mask must give 65535, although the plain product would come to 65534. The
  // texture factor is 2t without the added 1, so 127 gives 65023, and a mask of 0 gives plain 0,
  // not a skip.
  struct Case { int texture; uint16_t mask; uint32_t c; } cases[] = {
      {-1, 0x8000, 32767}, {-1, 0xFFFF, 65535}, {-1, 0, 0}, {0, 0xFFFF, 0},
      {127, 0xFFFF, (254u * 65535) >> 8}, {200, 0xFFFF, 65535}, {10, 0x8000, (((20u * 65535) >> 8) * 0x8000) >> 16}};
  for (const auto &c : cases) {
    OnePixelPlanes one(c.texture, c.mask);
    EXPECT_EQ(coverageRuleB(one.planes, 0), c.c) << c.texture << " " << c.mask;
  }
}

TEST_F(Pixels, WeightedMixShiftsEachProductBeforeTheSum) {
  // The mix loses a unit even at the ends of the range: 255 at full coverage gives 65279, not
  // 65280, and 65535 at coverage 0 gives 65534. Callers that need an exact copy or an untouched
  // pixel therefore have to handle those cases before mixing.
  EXPECT_EQ(weightedMix(255, 0, 65535), ((255u * 256 * 65535 >> 8) + 0) >> 8);
  EXPECT_EQ(weightedMix(0, 65535, 0), (65535u * 65535 >> 8) >> 8);
  // Traced, the source term is 200 * 33023 = 6604600 and the layer term 1000 * 32512 >> 8 =
  // 127000. Their sum shifted by 8 is 26295.
  EXPECT_EQ(weightedMix(200, 1000, 33023), (((200u * 256 * 33023) >> 8) + ((1000u * (65535 - 33023)) >> 8)) >> 8);
}

TEST_F(Pixels, MaskedRGBA32LoadBranches) {
  // Four pixels in a row, each showing one branch at mask 0x80FF (c = 33023).
  const uint32_t c = 33023;
  for (int x = 0; x < 4; ++x) maskAt(x, 0) = 0x80FF;
  maskAt(4, 0) = 0x00FF;  // skipped
  setPx(2, 1, 0, 1000, 2000, 3000, 40000);  // opaque-ish destination, transparent source
  setPx(2, 2, 0, 1000, 2000, 3000, 40000);  // mix
  setPx(2, 4, 0, 5, 5, 5, 5);
  std::vector<uint8_t> src(size_t(W) * H * 4, 0);
  auto put = [&](int x, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    src[x * 4] = r, src[x * 4 + 1] = g, src[x * 4 + 2] = b, src[x * 4 + 3] = a;
  };
  put(0, 10, 20, 30, 200);  // onto transparent destination
  put(1, 10, 20, 30, 0);
  put(2, 10, 20, 30, 200);
  put(4, 10, 20, 30, 200);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  // On a transparent destination the colour is copied whole and only the alpha is weighed, 51200 *
  // 33023 >> 16 = 25799. Mixing the colour with the empty pixel would darken it.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{2560, 5120, 7680, uint16_t((200u * 256 * c) >> 16)}));
  // A transparent source has no colour to give, so it only fades the alpha, 40000 * 32512 >> 16 =
  // 19843, and leaves the colour alone.
  EXPECT_EQ(pxv(2, 1, 0), (std::vector<uint16_t>{1000, 2000, 3000, uint16_t((40000u * (65535 - c)) >> 16)}));
  // When both pixels have alpha, all four channels go through the mix. Alpha becomes (6604600 +
  // 5080000) >> 8 = 45642.
  EXPECT_EQ(pxv(2, 2, 0), (std::vector<uint16_t>{weightedMix(10, 1000, c), weightedMix(20, 2000, c),
                                                 weightedMix(30, 3000, c), weightedMix(200, 40000, c)}));
  // The mask 0x00FF has a high byte of 0, so rule A skips the pixel although the mask value is not
  // 0.
  EXPECT_EQ(pxv(2, 4, 0), (std::vector<uint16_t>{5, 5, 5, 5}));
  EXPECT_EQ(pxv(2, 5, 0)[3], 0);  // fully selected: source alpha 0 copied as such
}

TEST_F(Pixels, MaskedLoadsFollowTheMaskEnabledFlagAndTheAlphaLock) {
  fillMask(0);
  auto src = rgba32(10, 20, 30, 255);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  EXPECT_EQ(pxv(2, 0, 0)[3], 0);
  MUR_LoadRGBA32Into(src.data(), W * 4, 2, 0, 0, W, H);  // always masked
  EXPECT_EQ(pxv(2, 0, 0)[3], 0);
  // Disabling the mask takes the plane out of use without changing it: it is still all 0 here, yet
  // the load goes through.
  MUR_EnableMask(0);
  MUR_LoadRGBA32(src.data(), W * 4, 1);  // no plane in force: plain load
  EXPECT_EQ(pxv(2, 0, 0)[3], 65280);
  MUR_EnableMask(1);
  fillMask(0xFFFF);
  MUR_SetLayerOptions(2, 1, 1, 100, "Normal");
  // Despite its name this buffer is fully transparent black. Under the alpha lock at full coverage
  // it replaces the colour with 0, and the alpha of 65280 from the load above stays.
  auto half = rgba32(0, 0, 0, 0);
  MUR_LoadRGBA32(half.data(), W * 4, 1);
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{0, 0, 0, 65280}));
}

TEST_F(Pixels, TextureAloneMasksLoads) {
  MUR_EnableMask(0);
  engine().texture.plane.allocate(size_t(W) * H);
  engine().texture.plane.fill(0);
  // A texture byte of 200 passes in full because 2 * 200 is at least 255, and the 0 elsewhere
  // blocks. With the mask disabled, only the texture can make the two pixels differ.
  engine().texture.plane[1] = 200;
  auto src = rgba32(10, 20, 30, 255);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  EXPECT_EQ(pxv(2, 0, 0)[3], 0);
  EXPECT_EQ(pxv(2, 1, 0)[3], 65280);
}

TEST_F(Pixels, RGB24LoadsKeepAlpha) {
  setPx(2, 0, 0, 0, 0, 0, 1234);
  setPx(2, 1, 0, 100, 100, 100, 1234);
  std::vector<uint8_t> rgb(size_t(W) * H * 3, 50);
  maskAt(1, 0) = 0x8000;
  maskAt(2, 0) = 0;
  MUR_LoadRGB24(rgb.data(), W * 3, 1);
  // A fully selected pixel gets the plain 50 * 256 = 12800, not the slightly lower value the mix
  // would give.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{12800, 12800, 12800, 1234}));
  const uint32_t c = (129u * 65535) >> 8;
  // The colour comes to (50 * 33023 + 12700) >> 8 = 6499, where 12700 is the layer's part, 100 *
  // 32512 >> 8.
  EXPECT_EQ(pxv(2, 1, 0)[0], weightedMix(50, 100, c));
  EXPECT_EQ(pxv(2, 2, 0)[0], 0);
  MUR_LoadRGB24(rgb.data(), W * 3, 0);
  // Colour is written under alpha 0 as well, so this pixel holds colour while it stays fully
  // transparent.
  EXPECT_EQ(pxv(2, 2, 0), (std::vector<uint16_t>{12800, 12800, 12800, 0}));
}

TEST_F(Pixels, AlphaFromRGB24TouchesOnlyPixelsThatHaveAlpha) {
  setPx(2, 0, 0, 0, 0, 0, 1000);
  setPx(2, 1, 0, 0, 0, 0, 1000);
  std::vector<uint8_t> rgb(size_t(W) * H * 3, 0);
  // Only the first byte of these three pixels is set, and the resulting 200 * 256 = 51200 shows
  // that this byte is the one used as alpha.
  rgb[0] = 200, rgb[3] = 200, rgb[6] = 200;
  MUR_LoadRGB24ToAlpha(rgb.data(), W * 3, 0);
  EXPECT_EQ(pxv(2, 0, 0)[3], 51200);
  EXPECT_EQ(pxv(2, 2, 0)[3], 0);
  maskAt(1, 0) = 0x8000;  // rule B: c = 32767
  MUR_LoadRGB24ToAlpha(rgb.data(), W * 3, 1);
  // Both sides of the mix stand for 200 by now, yet the result is (6553400 + 6553600) >> 8 =
  // 51199, one less than before, because the shifts round down.
  EXPECT_EQ(pxv(2, 1, 0)[3], weightedMix(200, 51200, 32767));
}

TEST_F(Pixels, RGBA64TransfersCopyValuesUnchanged) {
  std::vector<uint16_t> buf(size_t(W) * H * 4);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint16_t(i * 7);
  MUR_SetRGBA64Layer(buf.data(), W * 8, 2);
  // Comparing the whole block at once relies on the layer's rows being packed with no gap, at W *
  // 8 bytes each.
  EXPECT_EQ(std::memcmp(engine().layers.slots[2].px(), buf.data(), buf.size() * 2), 0);
  std::vector<uint16_t> back(buf.size());
  MUR_GetRGBA64Layer(back.data(), W * 8, 2);
  EXPECT_EQ(back, buf);
  std::vector<uint16_t> rect(3 * 2 * 4, 0xAAAA);
  MUR_GetRGBA64LayerRect(rect.data(), 3 * 8, 2, 5, 6, 3, 2);
  EXPECT_EQ(rect[0], buf[(6 * W + 5) * 4]);
  // This is the alpha of the rectangle's last pixel, column 2 of row 1, which comes from layer
  // position (5 + 2, 6 + 1).
  EXPECT_EQ(rect[3 * 4 + 2 * 4 + 3], buf[(7 * W + 7) * 4 + 3]);
  // Partly outside: only the pixels inside are written.
  std::fill(rect.begin(), rect.end(), 0xAAAA);
  // The rectangle's top row lies above the layer and just its first column is inside, so one pixel
  // of the six is written, at the start of the second row.
  MUR_GetRGBA64LayerRect(rect.data(), 3 * 8, 2, W - 1, -1, 3, 2);
  EXPECT_EQ(rect[0], 0xAAAA);
  EXPECT_EQ(rect[3 * 4], buf[(W - 1) * 4]);
  EXPECT_EQ(rect[3 * 4 + 4], 0xAAAA);
}

TEST_F(Pixels, HostBufferConversionsAndBottomUpStrides) {
  uint16_t src[2 * 2 * 4] = {0x1234, 0x5678, 0x9ABC, 0xDEF0, 0xFF00, 0, 0x00FF, 0x8000,
                             1 << 8, 2 << 8, 3 << 8, 4 << 8, 5 << 8, 6 << 8, 7 << 8, 8 << 8};
  uint8_t rgb[2 * 2 * 3] = {}, rgba[2 * 2 * 4] = {};
  MUR_GetRGB24FromRGBA64Rect(rgb, 6, src, 16, 100, 100, 2, 2);  // x, y do not move the pointers
  // Reduction keeps the high byte without rounding, so 0x00FF becomes 0 and not 1.
  EXPECT_EQ((std::vector<uint8_t>(rgb, rgb + 12)), (std::vector<uint8_t>{0x12, 0x56, 0x9A, 0xFF, 0, 0, 1, 2, 3, 5, 6, 7}));
  MUR_GetRGBA32FromRGBA64(rgba, 8, 2, 2, src, 16);
  EXPECT_EQ(rgba[7], 0x80);
  EXPECT_EQ(rgba[15], 8);
  // A negative destination stride writes the rows bottom-up.
  uint8_t flipped[2 * 2 * 4] = {};
  // With a negative stride the pointer has to name the last row in memory. Source row 0 goes to
  // offset 8 and row 1 to offset 0, which is why the first byte is 1.
  MUR_GetRGBA32FromRGBA64Rect(flipped + 8, -8, src, 16, 0, 0, 2, 2);
  EXPECT_EQ(flipped[0], 1);
  EXPECT_EQ(flipped[8], 0x12);
  uint8_t packed[4] = {};
  MUR_RGBA64RectToRGBA32(src, 1, 1, 1, 1, 2, 0, packed);
  EXPECT_EQ((std::vector<uint8_t>(packed, packed + 4)), (std::vector<uint8_t>{5, 6, 7, 8}));
  uint8_t packed24[3] = {};
  MUR_RGBA64RectToRGBA24(src, 1, 0, 1, 1, 2, 0, packed24);
  EXPECT_EQ((std::vector<uint8_t>(packed24, packed24 + 3)), (std::vector<uint8_t>{0xFF, 0, 0}));
  MUR_GetRGB24FromRGBA64Rect(rgb, 6, src, 16, 0, 0, 2, 0);  // height 0: nothing
  MUR_GetRGB24FromRGBA64Rect(nullptr, 6, src, 16, 0, 0, 2, 2);
  std::vector<uint8_t> big(size_t(W) * H * 3, 0);
  MUR_SetPixelRGB24(big.data(), W * 3, 2, 1, 0xABCD, 0x1200, 0xFF);
  // The colour arguments are 16-bit values cut to their high byte: 0xABCD is stored as 0xAB and
  // 0xFF as 0.
  EXPECT_EQ((std::vector<uint8_t>{big[(W + 2) * 3], big[(W + 2) * 3 + 1], big[(W + 2) * 3 + 2]}),
            (std::vector<uint8_t>{0xAB, 0x12, 0}));
  // Without a bounds check, x = W would land on the first pixel of the next row, and y = -1 would
  // write before the buffer.
  MUR_SetPixelRGB24(big.data(), W * 3, W, 0, 1 << 8, 1 << 8, 1 << 8);
  MUR_SetPixelRGB24(big.data(), W * 3, 0, -1, 1 << 8, 1 << 8, 1 << 8);
  // Only the bytes 0xAB and 0x12 differ from 0, so this count also shows that the two calls
  // outside the document wrote nothing.
  EXPECT_EQ(std::count(big.begin(), big.end(), 0), long(big.size() - 2));
}

TEST_F(Pixels, ClearsWeighByTheMask) {
  MUR_Clear(1, 2, 3, 4);
  EXPECT_EQ(pxv(2, W - 1, H - 1), (std::vector<uint16_t>{256, 512, 768, 1024}));
  maskAt(0, 0) = 32768;
  maskAt(1, 0) = 0;
  setPx(2, 0, 0, 0, 0, 0, 0);
  MUR_ClearMasked(0, 0, 255, 0);
  // The mask value itself is the weight here, 32768 and not the 33023 of rule A, so blue is 255 *
  // 32768 >> 8 = 32640. A partly selected pixel ends with alpha 65535, while the fully selected
  // one below takes the alpha that was passed, 0.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{0, 0, weightedMix(255, 0, 32768), 65535}));
  EXPECT_EQ(pxv(2, 0, 0)[2], 32640);  // halfway towards blue, fully opaque
  EXPECT_EQ(pxv(2, 1, 0), (std::vector<uint16_t>{256, 512, 768, 1024}));
  EXPECT_EQ(pxv(2, 2, 0), (std::vector<uint16_t>{0, 0, 65280, 0}));
  MUR_EnableMask(0);
  MUR_ClearMasked(9, 9, 9, 9);
  // With the mask disabled, the pixel whose mask is 0 is cleared as well.
  EXPECT_EQ(pxv(2, 1, 0)[0], 9 * 256);
}

TEST_F(Pixels, ClearMaskedAlphaLoadsThroughRuleAAndTheAlphaLock) {
  maskAt(0, 0) = 0;
  setPx(2, 0, 0, 7, 7, 7, 7);
  MUR_SetLayerOptions(2, 1, 1, 100, "Normal");
  MUR_ClearMaskedAlpha(10, 20, 30, 40);
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{7, 7, 7, 7}));
  // The alpha lock keeps the layer's 0 where an unlocked layer would get 40 * 256 = 10240.
  EXPECT_EQ(pxv(2, 1, 0), (std::vector<uint16_t>{2560, 5120, 7680, 0}));
  alloc_seam::failAllocation(1);  // the colour buffer cannot be had: nothing done
  MUR_ClearMaskedAlpha(99, 99, 99, 99);
  EXPECT_EQ(pxv(2, 1, 0)[0], 2560);
  MUR_EnableMask(0);
  MUR_ClearMaskedAlpha(1, 1, 1, 1);
  // Once the mask is disabled the clear writes alpha as well, although the layer is still locked:
  // the 7 becomes 256.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{256, 256, 256, 256}));
}

TEST_F(Pixels, HostClears) {
  std::vector<uint16_t> b64(size_t(W) * H * 4, 0);
  // Takes 16-bit values and stores them as they are, unlike MUR_Clear, which multiplies its 8-bit
  // arguments by 256.
  MUR_ClearRGBA64(b64.data(), W * 8, 1, 2, 3, 65535);
  EXPECT_EQ(b64[b64.size() - 1], 65535);
  EXPECT_EQ(b64[b64.size() - 4], 1);
  std::vector<uint8_t> b32(size_t(W) * H * 4, 0);
  MUR_ClearRGBA32(b32.data(), W * 4, 1, 2, 3, 4);
  EXPECT_EQ(b32[b32.size() - 1], 4);
  std::vector<uint8_t> small(3 * 2 * 4, 0);
  // Takes the size of the buffer from its arguments, while the two clears above take only a stride
  // and fill a buffer of the document's size.
  MUR_ClearRGBA32Buf(small.data(), 3, 2, 9, 8, 7, 6);
  EXPECT_EQ(small[small.size() - 4], 9);
  MUR_ClearRGBA32Buf(nullptr, 3, 2, 9, 8, 7, 6);
}

TEST_F(Pixels, SinglePixelReads) {
  setPx(2, 0, 0, 0x1100, 0x2200, 0x3300, 0x4400);
  setPx(2, 3, 4, 0xAA00, 0xBB00, 0xCC00, 0xDD00);
  EXPECT_EQ(MUR_GetRed64(3, 4), 0xAA00);
  EXPECT_EQ(MUR_GetGreen64(3, 4), 0xBB00);
  EXPECT_EQ(MUR_GetBlue64(3, 4), 0xCC00);
  EXPECT_EQ(MUR_GetAlpha64(3, 4), 0xDD00);
  EXPECT_EQ(MUR_GetAlpha64(-1, 4), 0);
  EXPECT_EQ(MUR_GetAlpha64(W, 4), 0);
  // The cast is needed because the result is signed and a red of 0x80 or more sets the top bit.
  // This family packs red highest and alpha lowest, while the GetColorAt family puts alpha on top,
  // giving 0xDDAABBCC for the same pixel.
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtSurface(3, 4)), 0xAABBCCDDu);
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtSurface(-1, 0)), 0x11223344u);  // clamped
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtLayer(-5, -5, 2)), 0x11223344u);
  EXPECT_EQ(uint32_t(MUR_GetColorAtSurface(3, 4)), 0xDDAABBCCu);
  // The GetColorAt family does not clamp: a position outside gives 0xFFFFFF, while an empty slot
  // or a null buffer gives 0.
  EXPECT_EQ(MUR_GetColorAtSurface(-1, 0), 0xFFFFFF);
  EXPECT_EQ(MUR_GetColorAtLayer(0, H, 2), 0xFFFFFF);
  EXPECT_EQ(MUR_GetColorAtLayer(0, 0, 9), 0);
  EXPECT_EQ(MUR_GetColorAt(0, 0, nullptr), 0);
  EXPECT_EQ(MUR_GetRGBAAt(0, 0, nullptr), 0);
  EXPECT_EQ(MUR_GetRGBAAtTrace(0, 0), 0);
  EXPECT_EQ(MUR_GetColorAtTrace(0, 0), 0);
  // The trace reads come from slot 0. They return 0 before the slot exists and also while it is
  // still empty.
  MUR_CreateLayer(0, W, H);
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtTrace(0, 0)), 0u);
  setPx(0, 1, 1, 0x0100, 0x0200, 0x0300, 0xFF00);
  EXPECT_EQ(uint32_t(MUR_GetColorAtTrace(1, 1)), 0xFF010203u);
  // The under-layer is the layer as it was when selected; history only while a step can be undone.
  MUR_SetUndoLevels(1);
  // Selecting the layer has to come after undo is turned on and before the pixel is zeroed, so
  // that the copy taken here still holds the old colour.
  MUR_SetLayer(2);
  setPx(2, 3, 4, 0, 0, 0, 0);
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtUnderLayer(3, 4)), 0xAABBCCDDu);
  EXPECT_EQ(uint32_t(MUR_GetColorAtUnderLayer(3, 4)), 0xDDAABBCCu);
  EXPECT_EQ(MUR_GetColorAtHistory(3, 4), 0);
  MUR_SaveUndoBuffer(0, 1);  // a mask step that can be undone
  // The pixel has been zeroed since, so the colour read here is the earlier one.
  EXPECT_EQ(uint32_t(MUR_GetColorAtHistory(3, 4)), 0xDDAABBCCu);
}

// The older load weighs the buffer, clears the current layer within the
// selection, then merges the buffer into the slot in Normal mode.
TEST_F(Pixels, MergedLoadWeighsClearsAndMerges) {
  // Slot 3 receives the merge while slot 2 stays the current layer, so one call changes two layers
  // in different ways.
  MUR_CreateLayer(3, W, H);
  setPx(2, 0, 0, 9, 9, 9, 9);
  setPx(2, 1, 0, 9, 9, 9, 9);
  setPx(3, 1, 0, 500, 600, 700, 800);
  maskAt(1, 0) = 0;  // masked out: the buffer's alpha is weighed to 0 there
  auto buf = rgba32(10, 20, 30, 255);
  MUR_LoadRGBA32Layer_BAD(buf.data(), 0, 3, W, H, 1);
  EXPECT_EQ(buf[3], 255);
  EXPECT_EQ(buf[7], 0);
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{0, 0, 0, 0}));  // current layer cleared where selected
  EXPECT_EQ(pxv(2, 1, 0), (std::vector<uint16_t>{9, 9, 9, 9}));
  EXPECT_EQ(pxv(3, 0, 0), (std::vector<uint16_t>{2560, 5120, 7680, 65280}));
  EXPECT_EQ(pxv(3, 1, 0), (std::vector<uint16_t>{500, 600, 700, 800}));  // transparent source skipped
  // An alpha-locked slot keeps its alpha; unmasked, the buffer is not weighed.
  MUR_SetLayerOptions(3, 1, 1, 100, "Normal");
  auto other = rgba32(40, 50, 60, 255);
  MUR_LoadRGBA32Layer_BAD(other.data(), 0, 3, W, H, 0);
  // The colour is replaced in full, 40 * 256 = 10240, even though the layer's alpha is only 800.
  EXPECT_EQ(pxv(3, 1, 0), (std::vector<uint16_t>{10240, 12800, 15360, 800}));
  // A null buffer and an empty slot are passed here. The last check of the test, where slot 3
  // still reads 10240, covers these calls too.
  MUR_LoadRGBA32Layer_BAD(nullptr, 0, 3, W, H, 1);
  MUR_LoadRGBA32Layer_BAD(other.data(), 0, 9, W, H, 1);
  alloc_seam::failAllocation(1);  // the temporary image: nothing merged
  auto third = rgba32(1, 1, 1, 255);
  MUR_LoadRGBA32Layer_BAD(third.data(), 0, 3, W, H, 0);
  // Had the third buffer been merged, the red here would be 1 * 256 = 256.
  EXPECT_EQ(pxv(3, 1, 0)[0], 10240);
}

TEST_F(Pixels, HelpersForWholeBuffers) {
  uint8_t in[8] = {1, 2, 3, 4, 255, 0, 128, 7};
  uint16_t wide[8];
  // The count is in pixels, so 2 stands for all eight bytes.
  expandRGBA32ToRGBA64(in, wide, 2);
  EXPECT_EQ(wide[4], 65280);
  EXPECT_EQ(wide[6], 32768);
  uint8_t back[8];
  reduceRGBA64ToRGBA32(wide, back, 2);
  EXPECT_EQ(std::memcmp(in, back, 8), 0);
  fillAlphaRGBA32(back, 2, 1, 99);
  EXPECT_EQ(back[3], 99);
  EXPECT_EQ(back[7], 99);
  // Only the alpha bytes are set to 99, and the blue next to the last one keeps its value.
  EXPECT_EQ(back[6], 128);
}

TEST_F(Pixels, AlphaWeightingByMaskAndTexture) {
  std::vector<uint8_t> buf = rgba32(1, 2, 3, 200);
  MUR_EnableMask(0);
  MUR_AdjustRGBA32ByMaskAndTexture(buf.data(), W, H);  // nothing in force
  EXPECT_EQ(buf[3], 200);
  MUR_EnableMask(1);
  maskAt(0, 0) = 0x8000;
  maskAt(1, 0) = 0;
  // The buffer is weighed in place, so a second call would weigh the result of the first. The
  // numbers below hold because the call made with the mask disabled left the 200 as it was.
  MUR_AdjustRGBA32ByMaskAndTexture(buf.data(), W, H);
  EXPECT_EQ(buf[3], 99);  // c = (65535 * 32768) >> 16 = 32767; trunc(32767 / 65535 * 200)
  EXPECT_EQ(buf[7], 0);
  // A full mask leaves the alpha at exactly 200, with nothing lost to rounding.
  EXPECT_EQ(buf[11], 200);
}

}  // namespace
}  // namespace mur::test
