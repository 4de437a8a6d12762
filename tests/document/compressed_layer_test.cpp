// Whole layers through deflate: the stream is zlib's format over the packed
// RGBA32 image, and only a stream of exactly the slot's size is loaded.
#include <zlib.h>

#include <climits>
#include <cstring>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::vector<uint16_t>;

// Slot 2 holds the source picture and slot 3 takes the loads. Loads are compared with slot 2's own
// RGBA32 export, so a change to the 8-bit packing moves both sides of those checks; the tests with
// literal values pin the numbers themselves.
class CompressedLayer : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
    ASSERT_EQ(MUR_CreateLayer(3, W, H), 1);
    // The colours carry low bytes that the 8-bit export drops: red at x = 1 is 1055, or 0x041F,
    // which exports as 4 and loads back as 0x0400. Alpha 0x00FF is not zero in 16 bits, yet it
    // exports as 0 and counts as transparent.
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        setPx(2, x, y, uint16_t(x * 1000 + 0x37), uint16_t(y * 1300), uint16_t((x / 8) * 0x2000 + 5),
              uint16_t(x % 7 == 0 ? 0x00FF : 0xC0C0));  // every seventh column transparent (high byte 0)
    // A marker rather than an empty text, so that a call which clears the error text shows up as
    // well as one which sets it.
    MUR_SetLastError("untouched");
  }
  // Reads W x H x 4 values whatever the slot's real size, so it suits only document-sized slots;
  // the smaller slot 5 is read through its own pointer.
  Values slot(int32_t s) { return Values(engine().layers.slots[s].px(), engine().layers.slots[s].px() + W * H * 4); }
  Bytes rgba32(int32_t s) {
    Bytes b(size_t(W) * H * 4);
    MUR_GetRGBA32Layer(b.data(), W * 4, s);
    return b;
  }
  // compressBound leaves room for the worst case, so a 0 from here is not down to lack of space.
  // The returned length trims the buffer, and 0 leaves an empty vector.
  Bytes compressed(int32_t s, int32_t setting = 6) {
    Bytes z(compressBound(W * H * 4));
    const int32_t n = MUR_GetRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), s, setting);
    z.resize(size_t(n));
    return z;
  }
  // What a load of slot 2's image leaves: its bytes, transparent pixels all zeros.
  Bytes loadedRGBA32() {
    Bytes b = rgba32(2);
    for (size_t i = 0; i < b.size(); i += 4)
      if (b[i + 3] == 0) b[i] = b[i + 1] = b[i + 2] = 0;
    return b;
  }
  // The reference stream, made by zlib itself. compress2 takes the capacity in n and hands back
  // the stream's length there. Level 6 has to match the default setting of compressed(), or the
  // two streams could not be compared byte for byte.
  static Bytes zlib(const Bytes &raw) {
    Bytes z(compressBound(uLong(raw.size())));
    uLongf n = z.size();
    EXPECT_EQ(compress2(z.data(), &n, raw.data(), uLong(raw.size()), 6), Z_OK);
    z.resize(n);
    return z;
  }
};

TEST_F(CompressedLayer, StreamIsZlibOverTheRGBA32Image) {
  const Bytes z = compressed(2);
  ASSERT_GT(z.size(), 0u);
  Bytes raw(size_t(W) * H * 4);
  uLongf n = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &n, z.data(), uLong(z.size())), Z_OK);
  EXPECT_EQ(n, raw.size());
  EXPECT_EQ(raw, rgba32(2));
  EXPECT_EQ(z, zlib(rgba32(2)));  // the setting is zlib's level
  EXPECT_STREQ(MUR_GetLastError(), "untouched");
}

TEST_F(CompressedLayer, LoadWidensAndClearsTransparentPixels) {
  // compressed(2) runs twice, once for the data and once for the length. That works because the
  // same image and setting give the same stream, and the temporary lives until the call returns.
  MUR_LoadRGBA32LayerCompressed(compressed(2).data(), 0, int32_t(compressed(2).size()), 3);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const uint16_t *s = px(2, x, y);
      // Transparency is judged by the high byte of alpha alone. A loaded byte b becomes b * 256,
      // with a zero low byte, not b repeated in both bytes.
      const Values expect = s[3] >> 8 == 0 ? Values{0, 0, 0, 0}
                                           : Values{uint16_t(s[0] & 0xFF00), uint16_t(s[1] & 0xFF00),
                                                    uint16_t(s[2] & 0xFF00), uint16_t(s[3] & 0xFF00)};
      ASSERT_EQ(pxv(3, x, y), expect) << x << "," << y;
    }
  EXPECT_EQ(rgba32(3), loadedRGBA32());
  EXPECT_STREQ(MUR_GetLastError(), "untouched");
}

TEST_F(CompressedLayer, LoadKeepsTheAlphaOfAnAlphaLockedSlot) {
  // Only row 0 of slot 3 gets an alpha. Pixel (1, 1) therefore stays at alpha 0 although its
  // source alpha is 0xC0C0.
  for (int32_t x = 0; x < W; ++x) setPx(3, x, 0, 1, 2, 3, 0x4444);
  MUR_SetLayerOptions(3, 1, 1, 100, "Normal");
  const Bytes z = compressed(2);
  MUR_LoadRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 3);
  EXPECT_EQ(pxv(3, 0, 0), (Values{0, 0, 0, 0x4444}));  // source alpha 0: colour still loaded
  EXPECT_EQ(pxv(3, 1, 0), (Values{0x0400, 0, 0, 0x4444}));
  EXPECT_EQ(pxv(3, 1, 1)[3], 0);
}

TEST_F(CompressedLayer, CompressionSettingsAllLoadBack) {
  size_t stored = 0, best = SIZE_MAX;
  for (int32_t setting : {INT_MIN, -1, 0, 1, 9, INT_MAX}) {
    const Bytes z = compressed(2, setting);
    ASSERT_GT(z.size(), 0u) << setting;
    // Without a fresh slot, a load that did nothing would still compare equal through the pixels
    // of the previous setting.
    MUR_CreateLayer(3, W, H);
    MUR_LoadRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 3);
    EXPECT_EQ(rgba32(3), loadedRGBA32()) << setting;
    if (setting == 0) stored = z.size();
    if (setting == 9) best = z.size();
  }
  // Level 0 stores the bytes uncompressed, and the stream's header, block headers and checksum
  // come on top, so it is longer than the image.
  EXPECT_GT(stored, size_t(W) * H * 4);
  EXPECT_LT(best, stored / 2);
}

// Slots of another size are loaded at their own size.
TEST_F(CompressedLayer, LoadUsesTheSlotsOwnSize) {
  ASSERT_EQ(MUR_CreateLayer(5, 3, 2), 1);
  const Bytes raw = {10, 20, 30, 255, 1, 2, 3, 0, 40, 50, 60, 128, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9};
  const Bytes z = zlib(raw);
  MUR_LoadRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 5);
  const uint16_t *p = engine().layers.slots[5].px();
  // The first row of three pixels: 10 * 256 = 2560, 128 * 256 = 32768, and the pixel with alpha 0
  // loses its colour 1, 2, 3.
  EXPECT_EQ(Values(p, p + 12), (Values{2560, 5120, 7680, 65280, 0, 0, 0, 0, 10240, 12800, 15360, 32768}));
  EXPECT_EQ(p[23], 9 * 256);
  // A document-sized stream does not fit it.
  MUR_LoadRGBA32LayerCompressed(compressed(2).data(), 0, int32_t(compressed(2).size()), 5);
  // p was taken before this load, so the check also needs the slot's storage to stay where it was.
  EXPECT_EQ(p[0], 2560);
}

// Anything but one complete stream of exactly width x height x 4 bytes
// leaves the slot as it was, and is no failure of the operation.
TEST_F(CompressedLayer, StreamsOfTheWrongSizeOrNotStreamsLoadNothing) {
  const Bytes good = compressed(2);
  Bytes raw = rgba32(2);
  Bytes flipped = good;
  flipped[good.size() / 2] ^= 0x5A;
  // Has to be built before raw grows: this image lacks one pixel, while the insert below adds 400
  // bytes, or 100 pixels, for the long one.
  const Bytes shortImage = zlib(Bytes(raw.begin(), raw.end() - 4));
  raw.insert(raw.end(), 400, 0x77);
  const Bytes longImage = zlib(raw);
  struct Case {
    const char *what;
    Bytes stream;
  };
  // A zlib stream ends in a 4-byte checksum, so cutting 5 bytes also takes the last byte of
  // compressed data. The two constant fillers already fail at the header.
  const std::vector<Case> cases = {
      {"cut short", Bytes(good.begin(), good.end() - 5)},
      {"half", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"corrupt", flipped},
      {"not a stream", Bytes(good.size(), 0x00)},
      {"random bytes", Bytes(300, 0xA7)},
      {"inflates to one pixel less", shortImage},
      {"inflates to more", longImage},
  };
  // A load leaves zero low bytes, so it cannot produce 1, 2, 3 or 4; even a partial write to
  // column 1 would show.
  for (int32_t y = 0; y < H; ++y) setPx(3, 1, y, 1, 2, 3, 4);
  const Values before = slot(3);
  for (const Case &c : cases) {
    MUR_LoadRGBA32LayerCompressed(c.stream.data(), 0, int32_t(c.stream.size()), 3);
    EXPECT_EQ(slot(3), before) << c.what;
  }
  // The host's length counts: one byte short of the stream is a cut stream.
  MUR_LoadRGBA32LayerCompressed(good.data(), 0, int32_t(good.size()) - 1, 3);
  MUR_LoadRGBA32LayerCompressed(good.data(), 0, 0, 3);
  MUR_LoadRGBA32LayerCompressed(good.data(), 0, -1, 3);
  MUR_LoadRGBA32LayerCompressed(nullptr, 0, int32_t(good.size()), 3);
  EXPECT_EQ(slot(3), before);
  EXPECT_STREQ(MUR_GetLastError(), "untouched");
}

// The export wants a slot of the document's size, so slot 5, one row shorter, gives 0. For a load
// into it the stream is one row too long and is dropped.
TEST_F(CompressedLayer, EmptyUnknownOrOtherSizedSlotsGiveZero) {
  ASSERT_EQ(MUR_CreateLayer(5, W, H - 1), 1);
  Bytes z(compressBound(W * H * 4), 0xEE);
  for (int32_t s : {9, 64, -1, INT_MIN, 5}) {
    EXPECT_EQ(MUR_GetRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), s, 6), 0) << s;
    MUR_LoadRGBA32LayerCompressed(compressed(2).data(), 0, int32_t(compressed(2).size()), s);
  }
  EXPECT_EQ(engine().layers.slots[5].px()[0], 0);
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(nullptr, 0, int32_t(z.size()), 2, 6), 0);
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(z.data(), 0, 0, 2, 6), 0);
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(z.data(), 0, -5, 2, 6), 0);
  EXPECT_EQ(z, Bytes(z.size(), 0xEE));
  EXPECT_STREQ(MUR_GetLastError(), "untouched");
}

// The capacity has to hold the actual stream only, not compressBound's worst case.
TEST_F(CompressedLayer, TooSmallACapacityGivesZero) {
  const size_t needed = compressed(2).size();
  Bytes z(needed - 1);
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 2, 6), 0);
  Bytes exact(needed);
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(exact.data(), 0, int32_t(exact.size()), 2, 6), int32_t(needed));
}

// The two directions report a failed allocation differently: the export sets an error text and
// returns 0, the load leaves both slot and text alone.
TEST_F(CompressedLayer, FailedTemporaryBuffer) {
  Bytes z(compressBound(W * H * 4), 0xEE);
  alloc_seam::failAllocation(1);
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 2, 6), 0);
  EXPECT_STREQ(MUR_GetLastError(), "GetRGBA32Layer Excpt");
  EXPECT_EQ(z, Bytes(z.size(), 0xEE));

  MUR_SetLastError("untouched");
  // Both are made before the seam is armed again, so that the failure falls on the load.
  const Bytes good = compressed(2);
  const Values before = slot(3);
  alloc_seam::failAllocation(1);
  MUR_LoadRGBA32LayerCompressed(good.data(), 0, int32_t(good.size()), 3);
  EXPECT_EQ(slot(3), before);
  EXPECT_STREQ(MUR_GetLastError(), "untouched");
  alloc_seam::failAllocation(0);
  MUR_LoadRGBA32LayerCompressed(good.data(), 0, int32_t(good.size()), 3);
  EXPECT_EQ(rgba32(3), loadedRGBA32());
}

}  // namespace
}  // namespace mur::test
