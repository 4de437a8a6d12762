/*
 * Pins how alpha is inverted, set, scaled and used to pick pixels, in 16-bit layer slots and in
 * plain RGBA32 byte buffers. Slot tests write pixels into a layer, call one export and read the
 * slot back through the engine. Buffer tests end their data with an extra pixel, which must
 * survive the call. The expected values are worked out by hand from full alpha 65535, or 255 in
 * bytes, and from opacity 256 for 100 percent.
 */
#include "brush/alpha_ops.h"

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using V = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

class AlphaOps : public Document {
 protected:
  // A document-sized RGBA32 buffer with a sentinel pixel past its end.
  Bytes rgba32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Bytes buf;
    for (int32_t i = 0; i < W * H; ++i) buf.insert(buf.end(), {r, g, b, a});
    buf.insert(buf.end(), {0xAB, 0xAB, 0xAB, 0xAB});
    return buf;
  }
  static Bytes pixel(const Bytes &buf, size_t i) { return {buf.begin() + i * 4, buf.begin() + i * 4 + 4}; }
  // rgba32() appends exactly one pixel, so the last whole pixel is the sentinel.
  static Bytes sentinel(const Bytes &buf) { return pixel(buf, buf.size() / 4 - 1); }
};

TEST_F(AlphaOps, SlotOperationsWalkTheSlotsOwnSize) {
  ASSERT_EQ(MUR_CreateLayer(3, 5, 3), 1);  // not the document's size
  LayerSlot &s = engine().layers.slots[3];
  // Alpha climbs to 14000 at pixel 14, so a walk with the wrong stride or count shows up as a
  // wrong value at some index.
  for (size_t i = 0; i < 15; ++i) s.px()[i * 4 + 0] = 7, s.px()[i * 4 + 3] = uint16_t(i * 1000);
  MUR_InvertAlpha(3);
  for (size_t i = 0; i < 15; ++i) {
    ASSERT_EQ(s.px()[i * 4 + 3], 65535 - i * 1000) << i;
    ASSERT_EQ(s.px()[i * 4], 7) << i;
  }
  MUR_SetLayerAlpha(3, 0x12345);  // low 16 bits
  for (size_t i = 0; i < 15; ++i) ASSERT_EQ(s.px()[i * 4 + 3], 0x2345) << i;
  EXPECT_EQ(s.px()[14 * 4], 7);
}

TEST_F(AlphaOps, NormalizingBakesTheOpacityInOnce) {
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  MUR_SetLayerOptions(2, 1, 0, 50, "Normal");
  ASSERT_EQ(engine().layers.slots[2].opacity, 128);
  setPx(2, 0, 0, 1, 2, 3, 65535);
  setPx(2, 1, 0, 1, 2, 3, 1001);
  // 65535 * 128 / 256 = 32767.5 and 1001 * 128 / 256 = 500.5, both truncated. The opacity then
  // becomes 256, so the second call multiplies by one and changes nothing.
  MUR_NormalizeLayerAlpha(2);
  EXPECT_EQ(pxv(2, 0, 0), (V{1, 2, 3, 32767}));
  EXPECT_EQ(pxv(2, 1, 0), (V{1, 2, 3, 500}));
  EXPECT_EQ(engine().layers.slots[2].opacity, 256);
  MUR_NormalizeLayerAlpha(2);
  EXPECT_EQ(pxv(2, 0, 0), (V{1, 2, 3, 32767}));
  EXPECT_EQ(pxv(2, 1, 0), (V{1, 2, 3, 500}));
}

// An opacity from a percentage above 100 is above 256: the product must not
// wrap around 16 bits.
TEST_F(AlphaOps, NormalizingAnOpacityAbove256LimitsAlphaAtFull) {
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  MUR_SetLayerOptions(2, 1, 0, 200, "Normal");
  ASSERT_EQ(engine().layers.slots[2].opacity, 512);
  setPx(2, 0, 0, 0, 0, 0, 40000);
  setPx(2, 1, 0, 0, 0, 0, 1000);
  // 40000 * 512 / 256 = 80000 is limited to 65535, where 16 bits would wrap it to 14464; 1000
  // doubles to 2000.
  MUR_NormalizeLayerAlpha(2);
  EXPECT_EQ(pxv(2, 0, 0)[3], 65535);
  EXPECT_EQ(pxv(2, 1, 0)[3], 2000);
}

TEST_F(AlphaOps, SetColorAlphaColoursOnlyNearlyTransparentPixelsScaledBy257) {
  makeCurrent(2);
  setPx(2, 0, 0, 1, 2, 3, 0);
  setPx(2, 1, 0, 1, 2, 3, 255);
  setPx(2, 2, 0, 1, 2, 3, 256);
  setPx(2, W - 1, H - 1, 1, 2, 3, 100);
  // The limit lies between alpha 255, still coloured, and 256, left alone. 128 * 257 = 32896, and
  // the alpha itself stays.
  MUR_SetColorAlpha(255, 0, 128);
  EXPECT_EQ(pxv(2, 0, 0), (V{65535, 0, 32896, 0}));
  EXPECT_EQ(pxv(2, 1, 0), (V{65535, 0, 32896, 0}));
  EXPECT_EQ(pxv(2, 2, 0), (V{1, 2, 3, 256}));
  EXPECT_EQ(pxv(2, W - 1, H - 1), (V{65535, 0, 32896, 0}));
}

// A current layer of another size than the document (left so by a re-size or
// created so) would be walked past its end at the document's size.
TEST_F(AlphaOps, SetColorAlphaLeavesACurrentLayerOfAnotherSizeAlone) {
  ASSERT_EQ(MUR_CreateLayer(2, 4, 4), 1);
  MUR_SetLayer(2);
  MUR_SetColorAlpha(255, 255, 255);
  EXPECT_EQ(engine().layers.slots[2].px()[0], 0);
  makeCurrent(3);
  // The document doubles while slot 3 keeps its old pixels, so the current layer no longer fits
  // it.
  MUR_NewSize(nullptr, W * 2, H * 2, 32, 0);
  MUR_SetColorAlpha(255, 255, 255);
  EXPECT_EQ(pxv(3, 0, 0), (V{0, 0, 0, 0}));
}

TEST_F(AlphaOps, DocumentSizedBuffersAreWalkedToTheirEndExactly) {
  Bytes buf = rgba32(10, 20, 30, 200);
  MUR_InvertAlpha_RGBA32(buf.data());
  EXPECT_EQ(pixel(buf, 0), (Bytes{10, 20, 30, 55}));
  EXPECT_EQ(pixel(buf, W * H - 1), (Bytes{10, 20, 30, 55}));
  EXPECT_EQ(sentinel(buf), (Bytes{0xAB, 0xAB, 0xAB, 0xAB}));

  buf = rgba32(10, 20, 30, 200);
  buf[4 * 5] = 11;  // pixel 5 differs in red
  MUR_SetAlphaFromRGBAImageColor(buf.data(), 10, 20, 30);
  EXPECT_EQ(pixel(buf, 0), (Bytes{10, 20, 30, 0}));
  EXPECT_EQ(pixel(buf, 5), (Bytes{11, 20, 30, 200}));
  EXPECT_EQ(pixel(buf, W * H - 1), (Bytes{10, 20, 30, 0}));
  EXPECT_EQ(sentinel(buf), (Bytes{0xAB, 0xAB, 0xAB, 0xAB}));
}

TEST_F(AlphaOps, AColourValueOutsideTheByteRangeMatchesNoPixel) {
  // Each odd component has the matching low byte (266 & 255 = 10), so cutting the arguments to
  // bytes would wrongly match.
  for (auto [r, g, b] : {std::tuple{256 + 10, 20, 30}, {10, 20 - 256, 30}, {10, 20, 30 + 0x100000}}) {
    Bytes buf = rgba32(10, 20, 30, 200);
    MUR_SetAlphaFromRGBAImageColor(buf.data(), r, g, b);
    EXPECT_EQ(pixel(buf, 0), (Bytes{10, 20, 30, 200})) << r << "," << g << "," << b;
  }
}

TEST_F(AlphaOps, SizedBufferSettersTakeTheLowBytesAndStopAtWidthTimesHeight) {
  const int32_t w = 3, h = 2;
  // Seven pixels for a 3 x 2 call: the seventh has alpha 0 and would be coloured if the walk ran
  // too far.
  Bytes buf = {1, 1, 1, 0, 2, 2, 2, 9, 3, 3, 3, 0, 4, 4, 4, 255, 5, 5, 5, 0, 6, 6, 6, 1, 7, 7, 7, 0};
  MUR_SetColorAlphaRGBABuf(buf.data(), w, h, 0x1FF, 0x100, -1);
  EXPECT_EQ(buf, (Bytes{255, 0, 255, 0, 2, 2, 2, 9, 255, 0, 255, 0, 4, 4, 4, 255, 255, 0, 255, 0, 6, 6, 6, 1, 7, 7,
                        7, 0}));
  MUR_SetColorRGBABuf(buf.data(), w, h, 40, 50, 60);
  EXPECT_EQ(buf, (Bytes{40, 50, 60, 0, 40, 50, 60, 9, 40, 50, 60, 0, 40, 50, 60, 255, 40, 50, 60, 0, 40, 50, 60, 1,
                        7, 7, 7, 0}));
  const Bytes before = buf;
  // -3 * -2 is a positive 6, so each side has to be checked, not just the product.
  for (auto [bw, bh] : {std::pair{w, 0}, {0, h}, {-3, -2}, {w, -1}}) {
    MUR_SetColorRGBABuf(buf.data(), bw, bh, 1, 1, 1);
    MUR_SetColorAlphaRGBABuf(buf.data(), bw, bh, 1, 1, 1);
  }
  EXPECT_EQ(buf, before);
}

}  // namespace
}  // namespace mur::test
