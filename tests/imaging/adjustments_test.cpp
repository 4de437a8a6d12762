// The pre and post filters, the whole-document un-premultiply, the weighting
// by mask and texture of a document rectangle, and the HSL and HSV shifts.
#include <cstring>
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Px = std::vector<int>;

// Each channel is narrowed to a byte, so callers pass 0 to 255. The four bytes in r, g, b, a order
// make a 1 x 1 image for the filters.
std::vector<uint8_t> pixel32(int r, int g, int b, int a) {
  return {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
// The index is a byte offset and not a pixel number: pixel n starts at n * 4. Widening to int also
// makes a failed comparison print numbers instead of characters.
Px asPx(const std::vector<uint8_t> &p, size_t i = 0) { return {p[i], p[i + 1], p[i + 2], p[i + 3]}; }

// One pixel at three stages: as given, after the pre filter, and after the post filter has run on
// that result. The way back need not reach the input, since both directions drop fractions.
struct PrePostCase {
  Px in, premultiplied, back;
};

// In the first case 100 at alpha 128 goes back as 100 * 255 / 128 = 199.2, stored as 199, so a
// round trip may lose one. At alpha 1 the premultiplied 1 goes back to 1 * 255 = 255.
TEST(PrePostFilter, EightBitPixels) {
  const PrePostCase cases[] = {
      {{200, 100, 50, 128}, {100, 50, 25, 128}, {199, 99, 49, 128}},  // the "+1" before, truncation both ways
      {{200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},  // opaque: untouched
      {{200, 100, 50, 0}, {200, 100, 50, 0}, {200, 100, 50, 0}},        // transparent: untouched
      {{255, 255, 255, 1}, {1, 1, 1, 1}, {255, 255, 255, 1}},           // 256/255 then 255 capped
      {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},
      {{255, 0, 10, 254}, {254, 0, 10, 254}, {255, 0, 10, 254}},
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> p = pixel32(c.in[0], c.in[1], c.in[2], c.in[3]);
    MUR_AdjustRGBA32PreFilter(p.data(), 1, 1);
    EXPECT_EQ(asPx(p), c.premultiplied) << c.in[3];
    // Runs on the pre filter's output, so a wrong first stage can make this one fail too.
    MUR_AdjustRGBA32PostFilter(p.data(), 1, 1);
    EXPECT_EQ(asPx(p), c.back) << c.in[3];
  }
}

// The second channel shows the truncation: 10 * 255 / 100 = 25.5 is stored as 25. Without the cap,
// 510 would not fit in a byte.
TEST(PrePostFilter, PostFilterCapsColoursAboveTheAlpha) {
  std::vector<uint8_t> p = pixel32(200, 10, 0, 100);  // 200 / (100/255) = 510
  MUR_AdjustRGBA32PostFilter(p.data(), 1, 1);
  EXPECT_EQ(asPx(p), (Px{255, 25, 0, 100}));
}

TEST(PrePostFilter, SixteenBitFormsHaveNoPlusOneAndTouchOpaquePixels) {
  // (c, alpha) -> premultiplied -> back
  struct Case {
    uint16_t c, a, pre, post;
  };
  // Premultiplying can lose a colour for good: 1 at alpha 1 becomes 1/65535, truncated to 0, and
  // stays 0 on the way back. 65535 at alpha 1 becomes exactly 1 and is recovered in full.
  const Case cases[] = {
      {40000, 32768, 20000, 39999},  // trunc(32768/65535 * 40000) = 20000, then 20000 / 0.500007... = 39999.4
      {65535, 65535, 65535, 65535},  // the weight of 65535 is exactly 1
      {1, 1, 0, 0},
      {65535, 1, 1, 65535},
      {123, 0, 123, 123},  // alpha 0: untouched
  };
  for (const auto &c : cases) {
    // Two channels carry the colour and the third is 0, which must stay 0; the alpha comes last
    // and must not change.
    uint16_t p[4] = {c.c, c.c, 0, c.a};
    MUR_AdjustRGBA64PreFilter(p, 1, 1);
    EXPECT_EQ(p[0], c.pre) << c.c << " " << c.a;
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], c.a);
    MUR_AdjustRGBA64PostFilter(p, 1, 1);
    EXPECT_EQ(p[0], c.post) << c.c << " " << c.a;
  }
  // 60000 / (30000 / 65535) = 131070, about twice what 16 bits hold.
  uint16_t capped[4] = {60000, 0, 0, 30000};
  MUR_AdjustRGBA64PostFilter(capped, 1, 1);
  EXPECT_EQ(capped[0], 65535);
}

TEST(PrePostFilter, RowsOfWidthPixelsAndBadSizes) {
  std::vector<uint8_t> buf;
  for (int i = 0; i < 6; ++i) buf.insert(buf.end(), {200, 100, 50, 128});
  const std::vector<uint8_t> before = buf;
  MUR_AdjustRGBA32PreFilter(buf.data(), 3, 2);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(asPx(buf, i * 4), (Px{100, 50, 25, 128}));
  buf = before;
  // 65536 x 8192 is 2^29 pixels, or 2^31 bytes at four per pixel, one more than a signed 32-bit
  // size can hold. None of these sizes may touch the 24-byte buffer.
  for (auto [w, h] : {std::pair{0, 2}, {3, 0}, {-3, 2}, {3, -2}, {65536, 8192}, {INT32_MAX, INT32_MAX}}) {
    MUR_AdjustRGBA32PreFilter(buf.data(), w, h);
    MUR_AdjustRGBA32PostFilter(buf.data(), w, h);
    MUR_AdjustRGBA64PreFilter(buf.data(), w, h);
    MUR_AdjustRGBA64PostFilter(buf.data(), w, h);
    MUR_ProcessBuffer_HSLAdjust(buf.data(), w, h, 90, 50, 50);
    MUR_ProcessBuffer_HSVAdjust(buf.data(), w, h, 90, 50, 50);
    EXPECT_EQ(buf, before) << w << " x " << h;
  }
  // Nothing is compared here: the calls only have to return.
  MUR_AdjustRGBA32PreFilter(nullptr, 3, 2);
  MUR_AdjustRGBA64PostFilter(nullptr, 3, 2);
  MUR_ProcessBuffer_HSLAdjust(nullptr, 3, 2, 1, 1, 1);
}

class DocumentBuffers : public Document {
 protected:
  std::vector<uint8_t> documentBuffer(const Px &p) {
    std::vector<uint8_t> b;
    for (int i = 0; i < W * H; ++i) b.insert(b.end(), {uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2]), uint8_t(p[3])});
    return b;
  }
};

// The call takes no size and works from the document's own, so the buffer must hold W * H pixels
// of four bytes. A first argument of 0 leaves it as it was.
TEST_F(DocumentBuffers, AlphaCompUnpremultipliesTheWholeDocument) {
  std::vector<uint8_t> b = documentBuffer({100, 50, 25, 128});
  b[(W * H - 1) * 4 + 3] = 255;  // opaque: the same by the arithmetic
  b[4 + 3] = 0;                  // transparent: skipped
  const std::vector<uint8_t> before = b;
  MUR_AdjustRGBA32ForAlphaComp(0, b.data());
  EXPECT_EQ(b, before);
  MUR_AdjustRGBA32ForAlphaComp(1, b.data());
  EXPECT_EQ(asPx(b, 0), (Px{199, 99, 49, 128}));
  EXPECT_EQ(asPx(b, (W * H - 2) * 4), (Px{199, 99, 49, 128}));
  EXPECT_EQ(asPx(b, (W * H - 1) * 4), (Px{100, 50, 25, 255}));
  EXPECT_EQ(asPx(b, 4), (Px{100, 50, 25, 0}));
  MUR_AdjustRGBA32ForAlphaComp(1, nullptr);
}

TEST_F(DocumentBuffers, WeightingByCoverage) {
  // maskValue fills the plane even when the mask is off. The first case therefore also shows that
  // a disabled mask of 0 is ignored.
  struct Case {
    const char *what;
    bool mask;
    uint16_t maskValue;
    int texture;  // -1: no texture plane
    int alphaIn, alphaOut;
  };
  // Texture values count double, up to full weight at 128, so 128 and 200 give the same result.
  // With both in force the weights multiply: (128 * 32767) >> 8 = 16383, and 255 * 16383 / 65535 =
  // 63.7, stored as 63.
  const Case cases[] = {
      {"nothing in force", false, 0, -1, 255, 255},
      {"mask 32768", true, 32768, -1, 255, 127},  // (65535 * 32768) >> 16 = 32767
      {"mask full", true, 65535, -1, 200, 200},
      {"mask 0", true, 0, -1, 200, 0},
      {"texture 0", false, 0, 0, 255, 0},
      {"texture 128", false, 0, 128, 255, 255},
      {"texture 200", false, 0, 200, 255, 255},
      {"texture 64", false, 0, 64, 255, 127},  // (128 * 65535) >> 8 = 32767
      {"texture 64 and mask 32768", true, 32768, 64, 255, 63},
  };
  for (const auto &c : cases) {
    MUR_EnableMask(c.mask ? 1 : 0);
    engine().mask.plane.fill(c.maskValue);
    if (c.texture >= 0) {
      ASSERT_TRUE(engine().texture.plane.tryAllocate(size_t(W) * H));
      engine().texture.plane.fill(uint8_t(c.texture));
    } else {
      // A plane left by an earlier case would otherwise still weigh this one.
      engine().texture.plane.release();
    }
    std::vector<uint8_t> whole = documentBuffer({1, 2, 3, c.alphaIn});
    MUR_AdjustRGBA32ByMaskAndTexture(whole.data(), W, H);
    EXPECT_EQ(asPx(whole, 0), (Px{1, 2, 3, c.alphaOut})) << c.what;
    std::vector<uint8_t> rect = documentBuffer({1, 2, 3, c.alphaIn});
    // The buffer's first pixel stands for document pixel (5, 5), and its rows are 4 pixels long.
    // With uniform planes the result must match the whole-document call.
    MUR_AdjustRGBA32RectByMaskAndTexture(rect.data(), 5, 5, 4, 4);
    EXPECT_EQ(asPx(rect, 0), (Px{1, 2, 3, c.alphaOut})) << c.what;
  }
}

TEST_F(DocumentBuffers, RectangleWeightingIsClippedToTheDocument) {
  MUR_EnableMask(1);
  engine().mask.plane.fill(65535);
  // Only these two corners have weight 0, so a cleared alpha shows which buffer pixel was matched
  // with which document pixel.
  maskAt(0, 0) = 0;
  maskAt(W - 1, H - 1) = 0;
  // A 4 x 3 buffer whose top-left pixel lies at (-2, -1): only its pixel
  // (2, 1) and the two after it in that row, and the row below, are inside.
  std::vector<uint8_t> b(4 * 3 * 4, 200);
  MUR_AdjustRGBA32RectByMaskAndTexture(b.data(), -2, -1, 4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b[(y * 4 + x) * 4 + 3], (x == 2 && y == 1) ? 0 : 200) << x << "," << y;
  // Reaching past the bottom-right corner: only document pixels are weighed.
  std::vector<uint8_t> c(3 * 3 * 4, 200);
  // Only the buffer's first pixel lies on the document, at its last corner.
  MUR_AdjustRGBA32RectByMaskAndTexture(c.data(), W - 1, H - 1, 3, 3);
  EXPECT_EQ(c[3], 0);
  for (size_t i = 1; i < 9; ++i) EXPECT_EQ(c[i * 4 + 3], 200) << i;
  // Entirely outside, null, empty or overflowing: nothing.
  std::vector<uint8_t> d(16, 200);
  MUR_AdjustRGBA32RectByMaskAndTexture(d.data(), W, 0, 2, 2);
  // This rectangle ends just short of (0, 0), where the mask is 0, so reaching one pixel too far
  // would clear an alpha.
  MUR_AdjustRGBA32RectByMaskAndTexture(d.data(), -2, -2, 2, 2);
  MUR_AdjustRGBA32RectByMaskAndTexture(d.data(), INT32_MAX, INT32_MAX, 2, 2);
  MUR_AdjustRGBA32RectByMaskAndTexture(d.data(), 0, 0, 0, 2);
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits.
  MUR_AdjustRGBA32RectByMaskAndTexture(d.data(), 0, 0, 65536, 65536);
  MUR_AdjustRGBA32RectByMaskAndTexture(nullptr, 0, 0, 2, 2);
  EXPECT_EQ(d, std::vector<uint8_t>(16, 200));
}

// Hue is in degrees, the other two shifts in percent. The third is lightness for HSL and value for
// HSV.
struct ShiftCase {
  const char *what;
  bool hsl;
  Px in;
  int hue, saturation, third;
  Px out;
};

TEST(ColourShift, HslAndHsv) {
  // Grey tells the models apart: HSV leaves it grey whatever the saturation shift, while HSL gives
  // it the colour of hue 0, red. A value shift of 10 takes 128 to 128 + 25.5 = 153.5, stored as
  // 153. Hue 240 - 300 = -60 wraps to 300, magenta, and 480 wraps to 120, green.
  const ShiftCase cases[] = {
      {"HSV red + 180 is cyan", false, {255, 0, 0, 77}, 180, 0, 0, {0, 255, 255, 77}},
      {"HSV grey keeps saturation 0", false, {128, 128, 128, 255}, 90, 100, 0, {128, 128, 128, 255}},
      {"HSV grey: only the value moves", false, {128, 128, 128, 255}, 0, 0, 10, {153, 153, 153, 255}},
      {"HSV value clamped at 1", false, {200, 100, 0, 255}, 0, 0, 100, {255, 127, 0, 255}},
      {"HSV hue wraps below 0", false, {0, 0, 255, 255}, -300, 0, 0, {255, 0, 255, 255}},
      {"HSL mid grey turns red", true, {128, 128, 128, 255}, 0, 100, 0, {255, 0, 0, 255}},
      {"HSL darker grey turns red", true, {127, 127, 127, 255}, 0, 100, 0, {254, 0, 0, 255}},
      {"HSL lightness clamped at 0", true, {10, 200, 30, 9}, 0, 0, -100, {0, 0, 0, 9}},
      {"HSL saturation clamped at 0", true, {255, 0, 0, 255}, 0, -150, 0, {127, 127, 127, 255}},
      {"HSL hue above 360 wraps", true, {255, 0, 0, 255}, 480, 0, 0, {0, 255, 0, 255}},
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> p = pixel32(c.in[0], c.in[1], c.in[2], c.in[3]);
    (c.hsl ? MUR_ProcessBuffer_HSLAdjust : MUR_ProcessBuffer_HSVAdjust)(p.data(), 1, 1, c.hue, c.saturation, c.third);
    EXPECT_EQ(asPx(p), c.out) << c.what;
  }
}

// The per-pixel buffer operations give the same bytes on one thread and on
// many; the buffer is large enough to be split.
TEST(AdjustThreads, OneThreadEqualsMany) {
  // An odd number of rows cannot be shared out evenly between 2 or 8 threads.
  constexpr int32_t w = 613, h = 407;
  std::vector<uint8_t> start(size_t(w) * h * 4);
  for (size_t i = 0; i < start.size(); ++i) start[i] = uint8_t((i * 2654435761u) >> 13);
  // Every run starts from the same bytes and chains all the operations, so a difference in an
  // early one can still show in the final buffer.
  auto run = [&](int32_t threads) {
    MUR_SetThreadCount(threads);
    std::vector<uint8_t> b = start;
    MUR_AdjustRGBA32PreFilter(b.data(), w, h);
    MUR_ProcessBuffer_HSLAdjust(b.data(), w, h, 33, 12, -7);
    MUR_ProcessBuffer_HSVAdjust(b.data(), w, h, -71, 5, 9);
    MUR_AdjustRGBA32PostFilter(b.data(), w, h);
    // A 16-bit pixel takes eight bytes, so half the width keeps the rows within the buffer: 306 *
    // 8 = 2448 bytes against 613 * 4 = 2452.
    MUR_AdjustRGBA64PreFilter(b.data(), w / 2, h);
    MUR_AdjustRGBA64PostFilter(b.data(), w / 2, h);
    return b;
  };
  const std::vector<uint8_t> one = run(1);
  // Without this, operations that did nothing would pass the comparison below.
  EXPECT_NE(one, start);
  for (int32_t n : {2, 3, 8, 0}) EXPECT_EQ(run(n), one) << n << " threads";
  MUR_SetThreadCount(0);
}

}  // namespace
}  // namespace mur::test
