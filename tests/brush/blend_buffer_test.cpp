// The blend buffer: pickup by copy and by mixing, the mask pickup, the tint,
// the whole-buffer operations, clipping and the pre-fill, the sources each
// export reads, the faults a pickup must survive, and a smudge stroke that
// drags colour across a boundary.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/random.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kW = 32, kH = 24, kMaxBrush = 16;
// 16 * 16 pixels of four values: 1024 in all, whatever brush size is in use.
constexpr size_t kBufferValues = size_t(kMaxBrush) * kMaxBrush * 4;

using Px = std::array<uint16_t, 4>;

// Gives each test a 32 x 24 document with layer 2 current, and direct access to the blend buffer,
// the canvas and the mask. Tests write the inputs straight into engine memory, run an export and
// compare the buffer with hand-worked values.
class BlendBuffer : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, kW, kH, kMaxBrush, 0);
    ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
    MUR_SetLayer(2);
    // Must not be 0: at strength 0 the pickups leave the buffer as it is, and the tests would
    // compare untouched values.
    MUR_SetBlendStrength(128);
    MUR_SetMixMode(32, 256);
  }
  // Rows are as wide as the maximum brush, not the current one: pixel (1, 2) starts at value (2 *
  // 16 + 1) * 4 = 132.
  uint16_t *buf(int32_t i, int32_t j) { return engine().brush.blend.data() + (size_t(j) * kMaxBrush + i) * 4; }
  Px bufPx(int32_t i, int32_t j) {
    const uint16_t *p = buf(i, j);
    return {p[0], p[1], p[2], p[3]};
  }
  void setBuf(int32_t i, int32_t j, Px v) { std::memcpy(buf(i, j), v.data(), 8); }
  void fillBuf(Px v) {
    for (int32_t j = 0; j < kMaxBrush; ++j)
      for (int32_t i = 0; i < kMaxBrush; ++i) setBuf(i, j, v);
  }
  // The mask layout: one value per pixel, rows of 4 x the maximum brush size.
  uint16_t &bufMask(int32_t i, int32_t j) { return engine().brush.blend[size_t(j) * kMaxBrush * 4 + i]; }
  // Returns a copy of the whole buffer, so a test can compare its state before and after calls
  // that must not write.
  std::vector<uint16_t> bufferValues() {
    const auto &b = engine().brush.blend;
    return std::vector<uint16_t>(b.data(), b.data() + b.size());
  }
  // The stride is the document's width, so this fits only slots created at kW x kH.
  uint16_t *canvas(int32_t x, int32_t y, int32_t slot = 2) {
    return engine().layers.slots[slot].px() + (size_t(y) * kW + x) * 4;
  }
  void setCanvas(int32_t x, int32_t y, Px v, int32_t slot = 2) { std::memcpy(canvas(x, y, slot), v.data(), 8); }
  void fillCanvas(Px v, int32_t slot = 2) {
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) setCanvas(x, y, v, slot);
  }
  // One value per document pixel; the reference lets tests both set and read it.
  uint16_t &maskAt(int32_t x, int32_t y) { return engine().mask.plane[size_t(y) * kW + x]; }
};

// ---- Pickup by copy ----

TEST_F(BlendBuffer, CopyWeighsTheCanvasAgainstTheCurrentColour) {
  // The weight is the current colour's share out of 256. Each channel is ((canvas * (256 - w) +
  // colour * w) >> 8) + 1, limited to 65280: (40000 * 128 + 2560 * 128) >> 8 = 21280 gives 21281.
  // Alpha is weighed against 65535 without the added 1. The keep flag matters where the canvas is
  // transparent: it selects which side of the weight becomes the alpha.
  struct Case {
    const char *what;
    Px canvas;
    int32_t weight, keep;
    Px expected;
  };
  // Current colour (10, 20, 255) = (2560, 5120, 65280, 65535).
  const Case cases[] = {
      {"w 0 copies the canvas, plus 1", {40000, 20000, 0, 65535}, 0, 0, {40001, 20001, 1, 65535}},
      {"w 256 takes the current colour, plus 1 within 65280", {40000, 20000, 0, 65535}, 256, 0, {2561, 5121, 65280, 65535}},
      {"w 128 halves", {40000, 20000, 0, 65535}, 128, 0, {21281, 12561, 32641, 65535}},
      {"w 128, half-transparent canvas", {40000, 20000, 0, 30000}, 128, 0, {21281, 12561, 32641, 47767}},
      {"white canvas stays within 8-bit white", {65535, 65535, 65535, 65535}, 0, 0, {65280, 65280, 65280, 65535}},
      {"transparent canvas, flag 0: alpha w * 256", {40000, 20000, 0, 0}, 128, 0, {2560, 5120, 65280, 32768}},
      {"transparent canvas, flag 1: alpha (256 - w) * 256", {40000, 20000, 0, 0}, 64, 1, {2560, 5120, 65280, 49152}},
      {"transparent canvas, w 256 limited to 65535", {1, 2, 3, 0}, 256, 0, {2560, 5120, 65280, 65535}},
      {"weight above 256 is 256", {40000, 20000, 0, 65535}, 300, 0, {2561, 5121, 65280, 65535}},
      {"negative weight is 0", {40000, 20000, 0, 65535}, -9, 0, {40001, 20001, 1, 65535}},
  };
  MUR_SetSize(1);
  for (const Case &c : cases) {
    MUR_SetColor(10, 20, 255);
    // The 7s make a write outside the brush square visible in the neighbouring pixel.
    fillBuf({7, 7, 7, 7});
    setCanvas(5, 6, c.canvas);
    MUR_CopyBlendBufferSurface(5, 6, c.weight, c.keep);
    EXPECT_EQ(bufPx(0, 0), c.expected) << c.what;
    EXPECT_EQ(bufPx(1, 0), (Px{7, 7, 7, 7})) << c.what;  // only the 1 x 1 square
  }
}

// Three of the eight columns fall left of the document. They hold the pre-fill afterwards, while
// the other five hold the weighed canvas, so the pre-fill has to come before the copy and not over
// it.
TEST_F(BlendBuffer, CopyNearTheLeftEdgePrefillsTheWholeSquareFirst) {
  MUR_SetSize(8);  // hb 4: centre x 1 covers columns -3 to 4
  MUR_SetColor(100, 150, 200);
  fillCanvas({40000, 20000, 0, 65535});
  for (int keep = 0; keep < 2; ++keep) {
    fillBuf({1, 2, 3, 4});
    MUR_CopyBlendBufferSurface(1, 10, 64, keep);
    // With flag 0 the pre-fill is the current colour times 256 (100 * 256 = 25600) with alpha 64 *
    // 256 = 16384. With flag 1 the old colour stays and the alpha goes to full.
    const Px prefilled = keep ? Px{1, 2, 3, 65535} : Px{25600, 38400, 51200, 16384};
    for (int32_t j = 0; j < 8; ++j)
      for (int32_t i = 0; i < 8; ++i) {
        // (40000 * 192 + 25600 * 64) >> 8 = 36400, and so on.
        const Px expected = i < 3 ? prefilled : Px{36401, 24601, 12801, 65535};
        ASSERT_EQ(bufPx(i, j), expected) << keep << " " << i << "," << j;
      }
    EXPECT_EQ(bufPx(8, 0), (Px{1, 2, 3, 4}));  // outside the brush square
    EXPECT_EQ(bufPx(0, 8), (Px{1, 2, 3, 4}));
  }
}

// Each document pixel goes to the buffer pixel over it; the rest of the
// square is pre-filled; far-away centres (the int32 limits) pre-fill only.
TEST_F(BlendBuffer, CopyClipsAtEveryEdgeAndCorner) {
  // Every pixel's colour encodes its position, up to 31000 in red and 23000 in green, so a copy
  // shifted by one column or row fails by 1000.
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) setCanvas(x, y, {uint16_t(1000 * x), uint16_t(1000 * y), 500, 65535});
  MUR_SetSize(7);  // hb 3
  MUR_SetColor(1, 2, 3);
  struct Centre {
    int32_t x, y;
  };
  // Covers the plain edges and corners, squares that keep a single column (centre -3 reaches
  // column 0, centre 34 starts at column 31), and squares wholly outside, such as centre -4, which
  // ends at column -1.
  const Centre centres[] = {{0, 10},  {kW - 1, 10}, {15, 0},     {15, kH - 1}, {0, 0},        {kW - 2, kH - 1},
                            {15, 10}, {-3, 5},      {-4, 5},     {kW + 2, 5},  {INT32_MAX, 0}, {INT32_MIN, INT32_MIN},
                            {5, INT32_MAX}};
  for (const Centre &c : centres) {
    fillBuf({9, 9, 9, 9});
    MUR_CopyBlendBufferSurface(c.x, c.y, 0, 0);
    // With half size 3, a centre from 3 to kW - 4 = 28 keeps columns 0 to 31 inside; beyond that
    // the square crosses an edge. The same holds for rows with kH - 4 = 20.
    const bool clipped = c.x < 3 || c.y < 3 || c.x > kW - 4 || c.y > kH - 4;
    for (int32_t j = 0; j < 7; ++j)
      for (int32_t i = 0; i < 7; ++i) {
        // Computed in 64 bits, as INT32_MIN - 3 would overflow a 32-bit integer.
        const int64_t x = int64_t(c.x) - 3 + i, y = int64_t(c.y) - 3 + j;
        const bool inside = x >= 0 && y >= 0 && x < kW && y < kH;
        // At weight 0 the copy adds 1 to each canvas channel. The pre-fill is (1, 2, 3) * 256 with
        // alpha 0 * 256 = 0.
        const Px expected = inside    ? Px{uint16_t(1000 * x + 1), uint16_t(1000 * y + 1), 501, 65535}
                            : clipped ? Px{256, 512, 768, 0}
                                      : Px{9, 9, 9, 9};
        ASSERT_EQ(bufPx(i, j), expected) << c.x << "," << c.y << " at " << i << "," << j;
      }
  }
}

TEST_F(BlendBuffer, TheEnabledMaskThinsTheCanvasAlpha) {
  MUR_SetSize(1);
  MUR_SetColor(0, 0, 255);
  // Alpha 40000 rather than full, so the expected value shows the product of mask and canvas alpha
  // and not the mask alone.
  setCanvas(4, 4, {30000, 30000, 30000, 40000});
  struct Case {
    bool enabled;
    uint16_t mask;
    Px expected;
  };
  const Case cases[] = {
      // ((16384 * 65535) >> 16) / 65535 * 40000 = 16383 / 65535 * 40000, truncated.
      {true, 16384, {30001, 30001, 30001, 9999}},
      {true, 65535, {30001, 30001, 30001, 40000}},
      {false, 16384, {30001, 30001, 30001, 40000}},
      // Masked out: the canvas counts as transparent.
      {true, 0, {0, 0, 65280, 0}},
  };
  for (const Case &c : cases) {
    MUR_EnableMask(c.enabled);
    maskAt(4, 4) = c.mask;
    MUR_CopyBlendBufferSurface(4, 4, 0, 0);
    EXPECT_EQ(bufPx(0, 0), c.expected) << c.enabled << " " << c.mask;
    // The mix reads the same alpha: empty paint takes the canvas as it counts.
    setBuf(0, 0, {0, 0, 0, 0});
    MUR_MixBlendBufferSurface(4, 4, 10);
    // A mix into empty paint takes the canvas without the copy's added 1, but with the thinned
    // alpha: mask 16384 again gives 9999. Where the mask hides the canvas there is nothing to
    // take, so the buffer stays zero.
    const Px mixed = c.expected[3] == 0 ? Px{0, 0, 0, 0} : Px{30000, 30000, 30000, c.expected[3]};
    EXPECT_EQ(bufPx(0, 0), mixed) << c.enabled << " " << c.mask;
  }
}

// ---- Mask pickup ----

TEST_F(BlendBuffer, MaskPickupFillsTheMaskLayout) {
  MUR_SetSize(4);  // hb 2: centre (10, 10) covers 8-11
  for (int32_t y = 8; y < 12; ++y)
    for (int32_t x = 8; x < 12; ++x) maskAt(x, y) = uint16_t(1000 * (x - 8) + 100 * (y - 8));
  maskAt(11, 11) = 65535;
  MUR_SetColor(0, 0, 0);  // grey 0: 65535
  MUR_DoCopyBlendBufferMask(10, 10, 0);
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) {
      // The copied mask value plus 1, as for colour. The corner's 65535 is limited to 65280.
      const uint16_t expected = i == 3 && j == 3 ? 65280 : uint16_t(1000 * i + 100 * j + 1);
      ASSERT_EQ(bufMask(i, j), expected) << i << "," << j;
    }
  // Grey of (128, 128, 128) = 32768, V = 65280 - 32768 = 32512; w 128 halves.
  MUR_SetColor(128, 128, 128);
  MUR_DoCopyBlendBufferMask(10, 10, 128);
  // Buffer column 2, row 1 lies over mask pixel (10, 9), which holds 2000 + 100 = 2100. (2100 +
  // 32512) / 2 = 17306, plus 1.
  EXPECT_EQ(bufMask(2, 1), (((2100 * 128) + (32512 * 128)) >> 8) + 1);
  // 8-bit white has V 0: w 256 leaves 1.
  MUR_SetColor(255, 255, 255);
  // At weight 256 the mask has no share, so the result is V plus the 1 that each copied value
  // gets.
  MUR_DoCopyBlendBufferMask(10, 10, 256);
  EXPECT_EQ(bufMask(0, 0), 1);
}

// The square hangs over the top left corner, so just the 2 x 2 pixels at its lower right read the
// mask. The others take the pre-fill, here 65535 for black.
TEST_F(BlendBuffer, MaskPickupPrefillsWithTheGreyAndNeverWrapsIt) {
  MUR_SetSize(4);
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) bufMask(i, j) = 7;
  engine().mask.plane.fill(5000);
  MUR_SetColor(0, 0, 0);
  MUR_DoCopyBlendBufferMask(0, 0, 0);  // columns and rows -2 to 1
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(bufMask(i, j), i < 2 || j < 2 ? 65535 : 5001) << i << "," << j;
  // A 16-bit grey above 65280 is no selection, not a wrapped 16-bit value.
  MUR_SetColor16(65535, 65535, 65535);
  // 65280 - 65535 = -255 has to be limited to 0; kept in 16 bits it would become 65281, almost
  // full selection. The pre-filled pixel shows 0 and the copied one 0 + 1.
  MUR_DoCopyBlendBufferMask(0, 0, 256);
  EXPECT_EQ(bufMask(0, 0), 0);
  EXPECT_EQ(bufMask(3, 3), 1);
}

// ---- Pickup by mixing ----

TEST_F(BlendBuffer, MixAtTheEdgeCasesOfItsSteps) {
  // The rows separate three paths: both sides have alpha and are blended, the canvas is
  // transparent and just thins the paint's alpha, or the paint is empty and the canvas replaces it
  // whatever the weight and mix type. The replaced pixel is still limited to 65280 per channel, as
  // the white row shows.
  struct Case {
    const char *what;
    int32_t type, weight;
    Px canvas, buffer, expected;
  };
  const Case cases[] = {
      // q = 65535: the canvas within 1; the alpha falls one short of full,
      // (30000 >> 8 + (65535 * 65535) >> 8) >> 8 = 65534.
      {"w 256 takes the canvas", 32, 256, {40000, 20000, 100, 65535}, {1000, 2000, 3000, 30000}, {40000, 20000, 101, 65534}},
      {"w 0 leaves the buffer", 32, 0, {40000, 20000, 100, 65535}, {1000, 2000, 3000, 30000}, {1000, 2000, 3000, 30000}},
      // (65536 - 32768) * 40000 >> 16.
      {"transparent canvas thins the paint", 32, 128, {1, 2, 3, 0}, {1000, 2000, 3000, 40000}, {1000, 2000, 3000, 20000}},
      {"transparent canvas, w 0, keeps it", 32, 0, {1, 2, 3, 0}, {1000, 2000, 3000, 40000}, {1000, 2000, 3000, 40000}},
      {"empty paint takes the canvas", 32, 10, {40000, 20000, 100, 50000}, {1000, 2000, 3000, 0}, {40000, 20000, 100, 50000}},
      {"empty paint, Screen", 34, 10, {40000, 20000, 100, 50000}, {1000, 2000, 3000, 0}, {40000, 20000, 100, 50000}},
      {"empty paint, bank type", 251, 10, {40000, 20000, 100, 50000}, {1000, 2000, 3000, 0}, {40000, 20000, 100, 50000}},
      {"empty paint, grey type", 340, 10, {40000, 20000, 100, 50000}, {1000, 2000, 3000, 0}, {40000, 20000, 100, 50000}},
      {"empty paint, white canvas limited", 387, 10, {65535, 65535, 0, 50000}, {1000, 2000, 3000, 0}, {65280, 65280, 0, 50000}},
      {"weight above 256 is 256", 32, 999, {40000, 20000, 100, 65535}, {1000, 2000, 3000, 30000}, {40000, 20000, 101, 65534}},
  };
  MUR_SetSize(1);
  for (const Case &c : cases) {
    // Set before each mix because the mode is engine state: a type left over from the previous row
    // would choose the wrong target.
    MUR_SetMixMode(c.type, 256);
    setCanvas(3, 3, c.canvas);
    setBuf(0, 0, c.buffer);
    MUR_MixBlendBufferSurface(3, 3, c.weight);
    EXPECT_EQ(bufPx(0, 0), c.expected) << c.what;
  }
}

// The target X and its alpha source by mix type, worked by hand, at w 128
// (q = q' = 32768): channel ((X * q') >> 8 + (s * q) >> 8) >> 8 + 1, alpha
// the same of the alpha source and the canvas alpha 65535.
TEST_F(BlendBuffer, MixTargetsByMixType) {
  // At this weight (v * 32768) >> 8 is exactly v * 128, so the inner shifts lose nothing and one
  // division by 256 gives the same result as the full formula. Target 1000 over canvas 40000 gives
  // 20500 + 1 = 20501.
  const auto mixed = [](uint32_t x, uint32_t s) { return std::min<uint32_t>(((x * 128) + (s * 128)) / 256 + 1, 65280); };
  // Alpha has neither the added 1 nor the 65280 limit: a source of 30000 gives (30000 + 65535) / 2
  // = 47767, truncated.
  const auto alphaOf = [](uint32_t ax) { return (ax * 128 + 65535u * 128) >> 8; };
  constexpr uint16_t kPaintAlpha = 30000;
  // x is the colour the mix type aims for before any weighing, and alphaSource the alpha that goes
  // with it. Keeping both apart from the weighing lets each row state just what its type chooses.
  struct Case {
    const char *what;
    int32_t type, mixValue;
    Px canvas;
    std::array<uint16_t, 3> paint;
    std::array<uint32_t, 3> x;
    uint32_t alphaSource;
  };
  // Check the alpha source as well as the colour when changing a type. Types 256, 258 and 259 take
  // the canvas's alpha when they choose the canvas, while 387 and 388 keep the paint's alpha even
  // then. Type 340 takes the paint's mean, (3000 + 6000 + 9000) / 3 = 6000.
  const Case cases[] = {
      {"Normal: the paint", 32, 256, {40000, 30000, 20000, 65535}, {1000, 2000, 3000}, {1000, 2000, 3000}, kPaintAlpha},
      {"type 12: the paint", 12, 256, {40000, 30000, 20000, 65535}, {1000, 2000, 3000}, {1000, 2000, 3000}, kPaintAlpha},
      {"Multiply: (d c) >> 16", 33, 256, {40000, 65535, 0, 65535}, {30000, 30000, 30000}, {18310, 29999, 0}, kPaintAlpha},
      {"Screen", 34, 256, {32768, 0, 65535, 65535}, {32768, 0, 100}, {49152, 1, 65535}, kPaintAlpha},
      {"Darken", 35, 256, {100, 5000, 0, 65535}, {200, 4000, 0}, {100, 4000, 0}, kPaintAlpha},
      {"Add", 47, 256, {40000, 100, 0, 65535}, {39936, 200, 0}, {65535, 300, 0}, kPaintAlpha},
      {"Subtract", 48, 256, {40000, 100, 0, 65535}, {39936, 200, 0}, {40000 + 39936 - 65535, 0, 0}, kPaintAlpha},
      // Banks 0-3: (10, 20, 30), (40, 50, 60), (70, 80, 90), (100, 110, 120) x 256.
      {"249 dark paint: bank 0", 249, 256, {1, 2, 3, 65535}, {1000, 1000, 1000}, {2560, 5120, 7680}, kPaintAlpha},
      {"249 light paint: bank 1", 249, 256, {1, 2, 3, 65535}, {40000, 40000, 40000}, {10240, 12800, 15360}, kPaintAlpha},
      {"251 third band: bank 2", 251, 256, {1, 2, 3, 65535}, {40000, 40000, 40000}, {17920, 20480, 23040}, kPaintAlpha},
      {"255 middle: the paint", 255, 256, {1, 2, 3, 65535}, {30000, 30000, 30000}, {30000, 30000, 30000}, kPaintAlpha},
      {"256 dark: the canvas, its alpha", 256, 256, {5, 6, 7, 65535}, {100, 100, 100}, {5, 6, 7}, 65535},
      {"256 light: the paint", 256, 256, {5, 6, 7, 65535}, {30000, 30000, 30000}, {30000, 30000, 30000}, kPaintAlpha},
      {"258 light: the canvas", 258, 256, {5, 6, 7, 65535}, {60000, 60000, 60000}, {5, 6, 7}, 65535},
      {"259 dark: bank 0", 259, 256, {5, 6, 7, 65535}, {100, 100, 100}, {2560, 5120, 7680}, kPaintAlpha},
      {"259 else: the canvas", 259, 256, {5, 6, 7, 65535}, {30000, 30000, 30000}, {5, 6, 7}, 65535},
      {"260 light: bank 0", 260, 256, {5, 6, 7, 65535}, {60000, 60000, 60000}, {2560, 5120, 7680}, kPaintAlpha},
      {"261 posterises the paint", 261, 256, {5, 6, 7, 65535}, {5000, 20000, 60000}, {0, 21845, 65535}, kPaintAlpha},
      {"262 posterises the paint", 262, 256, {5, 6, 7, 65535}, {5000, 30000, 60000}, {0, 32767, 65535}, kPaintAlpha},
      // Mix value 190: shift (63 / 127) x 16 = 7.9, truncated 7.
      {"295 clears the low bits", 295, 190, {5, 6, 7, 65535}, {0x1234, 0xFFFF, 0x7F}, {0x1200, 0xFF80, 0}, kPaintAlpha},
      {"295 shift -16: 0", 295, 0, {5, 6, 7, 65535}, {0x1234, 0xFFFF, 0x7F}, {0, 0, 0}, kPaintAlpha},
      {"340 grey, alpha from the paint's grey", 340, 256, {5, 6, 7, 65535}, {3000, 6000, 9000}, {32767, 32767, 32767}, 6000},
      {"387 darker canvas: the canvas", 387, 256, {100, 100, 100, 65535}, {9000, 9000, 9000}, {100, 100, 100}, kPaintAlpha},
      {"387 lighter canvas: the paint", 387, 256, {9000, 9000, 9000, 65535}, {100, 100, 100}, {100, 100, 100}, kPaintAlpha},
      {"388 lighter canvas: the canvas", 388, 256, {9000, 9000, 9000, 65535}, {100, 100, 100}, {9000, 9000, 9000}, kPaintAlpha},
  };
  MUR_SetSize(1);
  // The types that aim at a bank read these colours, scaled by 256: bank 1 has red 40 * 256 =
  // 10240.
  MUR_SetColorBanks(10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120);
  for (const Case &c : cases) {
    MUR_SetMixMode(c.type, c.mixValue);
    setCanvas(3, 3, c.canvas);
    setBuf(0, 0, {c.paint[0], c.paint[1], c.paint[2], kPaintAlpha});
    MUR_MixBlendBufferSurface(3, 3, 128);
    const Px expected = {uint16_t(mixed(c.x[0], c.canvas[0])), uint16_t(mixed(c.x[1], c.canvas[1])),
                         uint16_t(mixed(c.x[2], c.canvas[2])), uint16_t(alphaOf(c.alphaSource))};
    EXPECT_EQ(bufPx(0, 0), expected) << c.what;
  }
  // One case worked to the end: Multiply of 40000 and 30000 is 18310;
  // (18310 * 32768) >> 8 = 2343680, (40000 * 32768) >> 8 = 5120000.
  MUR_SetMixMode(33, 256);
  setCanvas(3, 3, {40000, 40000, 40000, 65535});
  setBuf(0, 0, {30000, 30000, 30000, 30000});
  MUR_MixBlendBufferSurface(3, 3, 128);
  // (2343680 + 5120000) >> 8 = 29155, plus 1. These literals do not pass through the two lambdas
  // above, so an error shared by every row would still show here.
  EXPECT_EQ(bufPx(0, 0), (Px{29156, 29156, 29156, 47767}));
}

// The number of draws is part of the result: one more or fewer would shift every later random
// value. The test compares the generator's state after the mix with that after three plain draws
// from the same seed, as one of the four pixels has empty paint.
TEST_F(BlendBuffer, MixTypes253And254DrawOneRandomNumberPerMixedPixel) {
  MUR_SetSize(2);
  fillCanvas({100, 100, 100, 65535});
  for (int32_t type : {253, 254}) {
    MUR_SetMixMode(type, 256);
    fillBuf({30000, 30000, 30000, 30000});
    setBuf(1, 1, {30000, 30000, 30000, 0});  // empty paint: copied, no draw
    seedRandom(77);
    MUR_MixBlendBufferSurface(8, 8, 128);
    // Saved before the second seeding, which overwrites the state.
    const uint32_t after = engine().random.state;
    seedRandom(77);
    for (int i = 0; i < 3; ++i) nextRandom();
    EXPECT_EQ(after, engine().random.state) << type;
  }
}

// ---- Tint ----

TEST_F(BlendBuffer, TintPullsThePaintTowardTheColourAndKeepsTheAlpha) {
  MUR_SetSize(2);  // hb 1: centre (0, 0) covers -1 to 0, so only buffer pixel (1, 1) lies over the document
  fillBuf({10000, 20000, 65535, 30000});
  // t = 32768: ((p * 32768) >> 8 + (C * 32768) >> 8) >> 8 + 1.
  MUR_DoColorBlendBuffer(0, 0, 255, 0, 128, 12345, 128);
  // Red is (10000 + 65280) / 2 + 1 = 37641 and blue (65535 + 32768) / 2, truncated, + 1 = 49152.
  // The alpha of 30000 stays, and the sixth argument has no share in the result.
  EXPECT_EQ(bufPx(1, 1), (Px{37641, 10001, 49152, 30000}));
  for (const auto &[i, j] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}})
    EXPECT_EQ(bufPx(i, j), (Px{10000, 20000, 65535, 30000})) << i << "," << j;  // no pre-fill, no change
  // A paint-free pixel takes the colour; 256 gives the colour plus 1 within 65280.
  setBuf(1, 1, {10000, 20000, 65535, 0});
  MUR_DoColorBlendBuffer(0, 0, 255, 0, 128, 0, 128);
  // With alpha 0 there is no paint to weigh, so the colour times 256 is stored as it is: 128
  // becomes 32768 without the added 1, although the weight is just half.
  EXPECT_EQ(bufPx(1, 1), (Px{65280, 0, 32768, 0}));
  // Alpha 1 is enough to count as paint, so this pixel takes the weighed path and gets the added
  // 1.
  setBuf(1, 1, {10000, 20000, 65535, 1});
  MUR_DoColorBlendBuffer(0, 0, 10, 20, 30, 0, 256);
  EXPECT_EQ(bufPx(1, 1), (Px{2561, 5121, 7681, 1}));
  // Colour components outside 0-255 are limited, weights outside 0-256 too.
  MUR_DoColorBlendBuffer(0, 0, 300, -5, 70000, 0, 1000);
  // 300 and 70000 count as 255, -5 as 0 and weight 1000 as 256. Green is then 0 + 1, and the other
  // two stop at 65280.
  EXPECT_EQ(bufPx(1, 1), (Px{65280, 1, 65280, 1}));
}

// ---- Whole-buffer operations ----

TEST_F(BlendBuffer, FiltersWorkOnTheUsedSquareWhateverTheStrength) {
  // Unlike the pickups, the filters must work at strength 0.
  MUR_SetBlendStrength(0);
  MUR_SetSize(3);
  struct Case {
    int32_t kind, level;
    Px before, after;
  };
  // Kind 289 stores the mean, 601 / 3 = 200, and 290 stores 65535 minus the value. For 291 and 292
  // the level is a percentage of 65535, so 50 gives 32767: 291 zeroes channels below it, 292
  // raises channels above it to 65280, and a channel equal to it stays. Kind 288 changes nothing,
  // and alpha is kept throughout.
  const Case cases[] = {
      {289, 0, {100, 200, 301, 5}, {200, 200, 200, 5}},
      {290, 0, {0, 1000, 65535, 5}, {65535, 64535, 0, 5}},
      {291, 50, {32766, 32767, 40000, 5}, {0, 32767, 40000, 5}},
      {292, 50, {32767, 32768, 65535, 5}, {32767, 65280, 65280, 5}},
      {291, 100, {65534, 65535, 0, 5}, {0, 65535, 0, 5}},
      {288, 50, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case &c : cases) {
    fillBuf(c.before);
    MUR_FilterBlendBuffer(c.kind, c.level);
    EXPECT_EQ(bufPx(0, 0), c.after) << c.kind << " " << c.level;
    // Pixel (2, 2) is the last one of the 3 x 3 square; the next two checks look just past its
    // right and lower sides.
    EXPECT_EQ(bufPx(2, 2), c.after) << c.kind << " " << c.level;
    EXPECT_EQ(bufPx(3, 0), c.before) << c.kind << " " << c.level;  // beyond the brush size
    EXPECT_EQ(bufPx(0, 3), c.before) << c.kind << " " << c.level;
  }
}

TEST_F(BlendBuffer, ClearZeroesAndFillSetsTheFirstQuarterToTheLowByte) {
  MUR_SetBlendStrength(0);
  fillBuf({0xABCD, 0xABCD, 0xABCD, 0xABCD});
  MUR_ClearBlendBuffer();
  EXPECT_EQ(bufferValues(), std::vector<uint16_t>(kBufferValues, 0));
  fillBuf({0xABCD, 0xABCD, 0xABCD, 0xABCD});
  // The last argument's byte fills both halves of a value, 0x34 giving 0x3434, in the first 256 of
  // the 1024 values. The 9s and 0x12 leave no trace in the expected result.
  MUR_FillBlendBuffer(9, 9, 0x12, 0x34);
  const std::vector<uint16_t> v = bufferValues();
  for (size_t i = 0; i < kBufferValues; ++i) ASSERT_EQ(v[i], i < kBufferValues / 4 ? 0x3434 : 0xABCD) << i;
}

TEST_F(BlendBuffer, IsZeroWhenAllocated) {
  fillBuf({0xABCD, 0xABCD, 0xABCD, 0xABCD});
  // Even a re-size to the same dimensions has to leave a zeroed buffer, not the old paint.
  MUR_NewSize(nullptr, kW, kH, kMaxBrush, 0);
  EXPECT_EQ(bufferValues(), std::vector<uint16_t>(kBufferValues, 0));
}

// ---- Strength 0, sources, aliases ----

TEST_F(BlendBuffer, StrengthZeroLeavesTheBufferUnchanged) {
  MUR_SetSize(4);
  fillCanvas({40000, 20000, 100, 65535});
  // Gives the trace calls a layer to read. Without it they would do nothing for want of a source,
  // and the test would say nothing about the strength.
  ASSERT_EQ(MUR_CreateLayer(0, kW, kH), 1);
  fillBuf({1, 2, 3, 4});
  const auto before = bufferValues();
  // Passes through a nonzero strength, so the 0 has to take effect as a change.
  MUR_SetBlendStrength(100);
  MUR_SetBlendStrength(0);
  // Several copies sit at the corner (0, 0), where a clipped square is pre-filled, so a strength
  // check placed after the pre-fill would also fail.
  const std::function<void()> calls[] = {
      [&] { MUR_DoCopyBlendBuffer(0, 0, canvas(0, 0), 0, 0); },
      [] { MUR_CopyBlendBufferSurface(0, 0, 0, 1); },
      [] { MUR_CopyBlendBufferLayer(2, 5, 5, 0); },
      [] { MUR_CopyBlendBufferUnderLayer(5, 5, 0); },
      [] { MUR_CopyBlendBufferHistory(5, 5, 0); },
      [] { MUR_CopyBlendBufferTrace(5, 5, 0); },
      [] { MUR_DoCopyBlendBufferMask(0, 0, 0); },
      [&] { MUR_DoMixBlendBuffer(5, 5, canvas(0, 0), 128); },
      [] { MUR_MixBlendBufferSurface(5, 5, 128); },
      [] { MUR_MixBlendBufferLayer(2, 5, 5, 128); },
      [] { MUR_MixBlendBufferUnderLayer(5, 5, 128); },
      [] { MUR_MixBlendBufferHistory(5, 5, 128); },
      [] { MUR_MixBlendBufferTrace(5, 5, 128); },
      [] { MUR_DoColorBlendBuffer(5, 5, 255, 0, 0, 0, 256); },
  };
  // The calls run in sequence with one comparison at the end, so a failure does not say which of
  // them wrote.
  for (const auto &call : calls) call();
  EXPECT_EQ(bufferValues(), before);
}

// Each export reads its own canvas; the under-layer's two names are one
// operation, for copy and for mix.
TEST_F(BlendBuffer, EachExportReadsItsSource) {
  // One pixel per source, with a different red in each, tells from the result which canvas was
  // read.
  MUR_SetSize(1);
  ASSERT_EQ(MUR_CreateLayer(0, kW, kH), 1);
  ASSERT_EQ(MUR_CreateLayer(5, kW, kH), 1);
  setCanvas(4, 4, {1000, 1000, 1000, 65535});     // the current layer
  setCanvas(4, 4, {2000, 2000, 2000, 65535}, 5);  // another slot
  setCanvas(4, 4, {3000, 3000, 3000, 65535}, 0);  // the trace layer
  // The under-layer is read from the undo store's back pixels, laid out like a layer: pixel (4, 4)
  // starts at value (4 * 32 + 4) * 4 = 528.
  uint16_t *under = engine().undo.backPixels.data() + (4 * kW + 4) * 4;
  under[0] = under[1] = under[2] = 4000, under[3] = 65535;
  std::vector<uint16_t> host(size_t(kW) * kH * 4, 0);
  // Fills all four values, since a pixel with alpha 0 would count as transparent and its colour
  // would not be read.
  std::fill_n(host.data() + (4 * kW + 4) * 4, 4, uint16_t(5000));
  struct Case {
    const char *what;
    std::function<void()> copy, mixIn;
    uint16_t red;
  };
  const Case cases[] = {
      {"surface", [] { MUR_CopyBlendBufferSurface(4, 4, 0, 0); }, [] { MUR_MixBlendBufferSurface(4, 4, 256); }, 1000},
      {"layer", [] { MUR_CopyBlendBufferLayer(5, 4, 4, 0); }, [] { MUR_MixBlendBufferLayer(5, 4, 4, 256); }, 2000},
      {"trace", [] { MUR_CopyBlendBufferTrace(4, 4, 0); }, [] { MUR_MixBlendBufferTrace(4, 4, 256); }, 3000},
      {"under-layer", [] { MUR_CopyBlendBufferUnderLayer(4, 4, 0); }, [] { MUR_MixBlendBufferUnderLayer(4, 4, 256); }, 4000},
      {"history", [] { MUR_CopyBlendBufferHistory(4, 4, 0); }, [] { MUR_MixBlendBufferHistory(4, 4, 256); }, 4000},
      {"host image", [&] { MUR_DoCopyBlendBuffer(4, 4, host.data(), 0, 0); },
       [&] { MUR_DoMixBlendBuffer(4, 4, host.data(), 256); }, 5000},
  };
  for (const Case &c : cases) {
    // Cleared before each call, so a value left by the previous source cannot pass for this one's.
    // The zero alpha also makes the mix take the canvas unchanged, while the copy adds 1.
    setBuf(0, 0, {0, 0, 0, 0});
    c.copy();
    EXPECT_EQ(bufPx(0, 0)[0], c.red + 1) << "copy " << c.what;
    setBuf(0, 0, {0, 0, 0, 0});
    c.mixIn();  // empty paint takes the canvas pixel
    EXPECT_EQ(bufPx(0, 0)[0], c.red) << "mix " << c.what;
  }
  // Without trace pixels the trace variants do nothing.
  MUR_DeleteLayer(0);
  // With slot 0 deleted, both calls have to return before writing, so the 7s stay.
  setBuf(0, 0, {7, 7, 7, 7});
  MUR_CopyBlendBufferTrace(4, 4, 0);
  MUR_MixBlendBufferTrace(4, 4, 256);
  EXPECT_EQ(bufPx(0, 0), (Px{7, 7, 7, 7}));
}

// ---- Faults ----

TEST_F(BlendBuffer, PickupsWithoutAUsableSourceDoNothing) {
  MUR_SetSize(4);
  // 16 x 12 pixels in a 32 x 24 document: walking it with the document's stride would read past
  // its end.
  ASSERT_EQ(MUR_CreateLayer(6, kW / 2, kH / 2), 1);  // not of the document's size
  fillBuf({1, 2, 3, 4});
  const auto before = bufferValues();
  // The copies at (0, 0) overhang two edges, so a call that tested its source after the pre-fill
  // would change the buffer. The mix from slot 6 at (20, 20) lies inside the document but beyond
  // that layer. Slot 0 was not created here, so the trace copy has no source either.
  const std::function<void()> calls[] = {
      [] { MUR_CopyBlendBufferLayer(9, 0, 0, 0); },   // empty slot: no pre-fill either
      [] { MUR_CopyBlendBufferLayer(64, 0, 0, 0); },
      [] { MUR_CopyBlendBufferLayer(-1, 0, 0, 0); },
      [] { MUR_CopyBlendBufferLayer(6, 0, 0, 0); },
      [] { MUR_MixBlendBufferLayer(9, 5, 5, 128); },
      [] { MUR_MixBlendBufferLayer(64, 5, 5, 128); },
      [] { MUR_MixBlendBufferLayer(6, 20, 20, 128); },
      [] { MUR_CopyBlendBufferTrace(0, 0, 0); },
      [] { MUR_DoCopyBlendBuffer(0, 0, nullptr, 0, 0); },
      [] { MUR_DoMixBlendBuffer(5, 5, nullptr, 128); },
  };
  for (const auto &call : calls) call();
  EXPECT_EQ(bufferValues(), before);
  // No current layer: the surface variants do nothing.
  MUR_DeleteLayer(2);
  MUR_CopyBlendBufferSurface(0, 0, 0, 0);
  MUR_MixBlendBufferSurface(5, 5, 128);
  EXPECT_EQ(bufferValues(), before);
  // A current layer left at its old size by a re-size is not read.
  ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
  MUR_SetLayer(2);
  MUR_NewSize(nullptr, kW * 2, kH * 2, kMaxBrush, 0);
  // Written again because the re-size zeroes the buffer; without it the comparison with the
  // earlier contents would fail for that reason alone.
  fillBuf({1, 2, 3, 4});
  // Pixel (63, 47) belongs to the doubled document but lies far outside the 32 x 24 pixels the
  // layer still has.
  MUR_CopyBlendBufferSurface(kW * 2 - 1, kH * 2 - 1, 0, 0);
  MUR_MixBlendBufferSurface(kW * 2 - 1, kH * 2 - 1, 128);
  EXPECT_EQ(bufferValues(), before);
}

TEST_F(FreshEngine, BlendBufferCallsWithoutADocumentDoNothing) {
  static uint16_t image[64] = {};
  // Strength and size are set to working values, so the missing document is the reason the calls
  // do nothing.
  MUR_SetBlendStrength(128);
  MUR_SetSize(8);
  MUR_DoCopyBlendBuffer(0, 0, image, 0, 0);
  MUR_CopyBlendBufferSurface(0, 0, 0, 0);
  MUR_CopyBlendBufferHistory(0, 0, 0);
  MUR_DoCopyBlendBufferMask(0, 0, 0);
  MUR_DoMixBlendBuffer(0, 0, image, 128);
  MUR_MixBlendBufferUnderLayer(0, 0, 128);
  MUR_DoColorBlendBuffer(0, 0, 1, 2, 3, 0, 128);
  MUR_ClearBlendBuffer();
  MUR_FillBlendBuffer(0, 0, 1, 2);
  MUR_FilterBlendBuffer(290, 50);
  // No call may allocate the buffer on its own; it comes with a document.
  EXPECT_FALSE(engine().brush.blend);
}

// A size set for a larger document is used only up to the maximum brush
// size: the square and its pre-fill stay inside the buffer.
TEST_F(BlendBuffer, ABrushAboveTheMaximumUsesTheMaximum) {
  fillCanvas({40000, 20000, 100, 65535});
  MUR_SetColor(1, 1, 1);
  // Runs copy, mask pickup, mix, tint and filter at one size and returns the buffer. The square
  // overhangs an edge in each of the first four, so both clipping and offsets take part. Refilling
  // with 9s gives each run the same start, and the canvas is not painted on in between.
  const auto pickUp = [&](int32_t size) {
    MUR_SetSize(size);
    fillBuf({9, 9, 9, 9});
    MUR_CopyBlendBufferSurface(0, 0, 0, 0);
    MUR_DoCopyBlendBufferMask(kW - 1, kH - 1, 0);
    MUR_MixBlendBufferSurface(3, 3, 100);
    MUR_DoColorBlendBuffer(30, 3, 1, 2, 3, 0, 100);
    MUR_FilterBlendBuffer(290, 0);
    return bufferValues();
  };
  const auto atMaximum = pickUp(kMaxBrush);
  // Equal buffers mean that the half size, too, comes from the limited size: half of 5000 would
  // place the square elsewhere on the canvas.
  EXPECT_EQ(pickUp(5000), atMaximum);
  EXPECT_EQ(pickUp(INT32_MAX), atMaximum);
}

// ---- A smudge stroke ----

// Red on the left, blue from column 16: a smudge dragged from left to right
// (a mix pickup before each dab, the dab painting from the buffer and
// remixing) carries red past the boundary.
class Smudge : public BlendBuffer {
 protected:
  // Paints the whole stroke from a fresh start and returns a copy of the layer's pixels, so that
  // two runs can be compared. Canvas, settings and buffer are all set again here, since the
  // previous run changed the canvas and the buffer.
  std::vector<uint16_t> stroke() {
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) setCanvas(x, y, x < 16 ? Px{65280, 0, 0, 65535} : Px{0, 0, 65280, 65535});
    MUR_SetSize(6);
    // A solid 6 x 6 tip; shape rows are kMaxBrush wide, like the buffer's, so the row stride is
    // not the brush size.
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x) engine().brush.shape[size_t(y) * kMaxBrush + x] = 65535;
    MUR_SetAlpha(100);
    MUR_SetDensity(256);
    MUR_SetMixMode(32, 256);
    MUR_SetBlendStrength(200);
    MUR_SetBlendRemix(1);
    // An empty buffer makes the first pickup at x 8 take the red canvas whole, whatever its
    // weight.
    MUR_ClearBlendBuffer();
    // The pickup has to precede the dab at each step: it blends a quarter (64 of 256) of the
    // canvas into the carried paint, which the dab then lays down. Painting first would have the
    // pickup read the dab's own colour.
    for (int32_t x = 8; x <= 24; ++x) {
      MUR_MixBlendBufferSurface(x, 12, 64);
      MUR_DrawDabGrit(x, 12, 0, 0, 0);
    }
    const LayerSlot &s = engine().layers.slots[2];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(kW) * kH * 4);
  }
};

TEST_F(Smudge, DragsColourAcrossTheBoundaryDeterministically) {
  const std::vector<uint16_t> first = stroke();
  const auto at = [&](int32_t x, int32_t y) { return first.data() + (size_t(y) * kW + x) * 4; };
  // Beyond the boundary the blue now holds red, fading toward the stroke's
  // end (its last dab at 24 reaches column 27).
  EXPECT_GT(at(17, 12)[0], 30000);
  // Low blue next to high red shows that the paint replaced the canvas here and was not just added
  // to it.
  EXPECT_LT(at(17, 12)[2], 30000);
  EXPECT_GT(at(17, 12)[0], at(24, 12)[0]);
  // At the end of the stroke some red must be left, however thin.
  EXPECT_GT(at(24, 12)[0], 0);
  EXPECT_EQ(std::vector<uint16_t>(at(28, 12), at(28, 12) + 4), (std::vector<uint16_t>{0, 0, 65280, 65535}));
  // The red side stays red, and away from the stroke nothing changed.
  EXPECT_EQ(at(12, 12)[0], 65280);
  // Row 2 lies well above the stroke, which runs along row 12 with a 6-pixel brush.
  EXPECT_EQ(std::vector<uint16_t>(at(20, 2), at(20, 2) + 4), (std::vector<uint16_t>{0, 0, 65280, 65535}));
  // The second run starts with the engine as the first one left it, so any state that stroke()
  // fails to reset and that affects the paint would show as a difference.
  EXPECT_EQ(stroke(), first);
}

}  // namespace
}  // namespace mur::test
