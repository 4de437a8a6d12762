// The view: display list, background rule, checkerboard, scaling paths,
// view-size limit, strides, tracing and the mask tint.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/blend_mode_names.h"
#include "core/layers.h"
#include "document/layer_ops.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using BGR = std::array<uint8_t, 3>;

struct View : Document {
  static constexpr int32_t kCap = 128;  // output columns and rows the test buffer holds
  static constexpr int32_t kStride = kCap * 3 + 5;
  static constexpr uint8_t kUntouched = 0xEE;
  std::vector<uint8_t> out = std::vector<uint8_t>(size_t(kStride) * kCap, kUntouched);

  void SetUp() override {
    Document::SetUp();
    MUR_SetViewSize(kCap, kCap);
  }
  void layer(int32_t slot, int32_t percent = 100, const char *mode = "Normal", bool visible = true) {
    ASSERT_EQ(MUR_CreateLayer(slot, W, H), 1);
    MUR_SetLayerOptions(slot, visible, 0, percent, mode);
  }
  // Slot 1 white and a transparent slot 2 made current: the usual start.
  void whiteDocument() {
    layer(1);
    layer(2);
    MUR_SetLayer(2);
  }
  void setPaint(int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    uint16_t *p = engine().layers.paint.px() + (size_t(y) * W + x) * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  void render(int32_t x, int32_t y, int32_t w, int32_t h) {
    out.assign(out.size(), kUntouched);
    MUR_Render(out.data(), kStride, x, y, w, h);
  }
  BGR at(int32_t i, int32_t j) const {
    const uint8_t *p = &out[size_t(j) * kStride + size_t(i) * 3];
    return {p[0], p[1], p[2]};
  }
  bool untouched(int32_t i, int32_t j) const { return at(i, j) == BGR{kUntouched, kUntouched, kUntouched}; }
  // Output columns and rows that were written.
  std::array<int32_t, 2> drawnSize() const {
    int32_t w = 0, h = 0;
    while (w < kCap && !untouched(w, 0)) ++w;
    while (h < kCap && !untouched(0, h)) ++h;
    return {w, h};
  }
  // A layer whose every pixel tells its position: red = x * 256, green = y * 256.
  void positionLayer(int32_t slot) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) setPx(slot, x, y, uint16_t(x << 8), uint16_t(y << 8), 0, 65535);
  }
};

constexpr BGR kWhite{255, 255, 255};

TEST_F(View, AnOpaqueWhiteBackgroundAloneGives255Everywhere) {
  whiteDocument();
  render(0, 0, W, H);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{W, H}));
  for (int32_t j = 0; j < H; ++j)
    for (int32_t i = 0; i < W; ++i) ASSERT_EQ(at(i, j), kWhite) << i << "," << j;
}

TEST_F(View, TransparencyShowsA32PixelCheckerboardStartingWhite) {
  layer(1, 100, "Normal", false);
  layer(2);
  MUR_SetLayer(2);
  render(0, 0, W, H);
  const BGR grey{159, 159, 159};  // high byte of 0x9FFF
  for (int32_t j = 0; j < H; ++j)
    for (int32_t i = 0; i < W; ++i) ASSERT_EQ(at(i, j), ((i / 32 + j / 32) % 2) ? grey : kWhite) << i << "," << j;
  // The cells follow document positions, not output positions.
  render(30, 0, 4, 1);
  EXPECT_EQ(at(1, 0), kWhite);
  EXPECT_EQ(at(2, 0), grey);
}

TEST_F(View, TheBackgroundCountsAsOpaqueEvenWhereItsAlphaIsZero) {
  whiteDocument();
  setPx(1, 0, 0, 0x8000, 0x4000, 0x2000, 0);
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), (BGR{0x20, 0x40, 0x80}));
  // In another mode it is still copied onto the empty composite as opaque.
  MUR_SetLayerOptions(1, 1, 0, 100, "Multiply");
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), (BGR{0x20, 0x40, 0x80}));
}

TEST_F(View, AHalfOpaqueBackgroundLetsTheCheckerboardThrough) {
  whiteDocument();
  MUR_SetLayerOptions(1, 1, 0, 50, "Normal");
  setPx(1, 33, 0, 0, 0, 0, 65535);
  render(0, 0, 34, 1);
  // alpha (129 * 65535) >> 8 = 33023 over checker 65535 / 40959
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(32, 0), (BGR{208, 208, 208}));
  EXPECT_EQ(at(33, 0), (BGR{79, 79, 79}));
}

TEST_F(View, SlotOneIsOpaqueOnlyAsTheBackgroundNotAsAnotherLayer) {
  // With slot 1 hidden, slot 2 is the first entry: its own alpha counts.
  layer(1, 100, "Normal", false);
  layer(2);
  MUR_SetLayer(2);
  setPx(2, 0, 0, 0, 0, 0, 0);
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), kWhite);  // checkerboard, not black
}

TEST_F(View, ATextureLayerIsNeverShown) {
  whiteDocument();
  layer(3, 100, "Texturize3");
  setPx(3, 0, 0, 65280, 0, 0, 65535);
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), kWhite);
  MUR_SetLayerOptions(3, 1, 0, 100, "Normal");
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), (BGR{0, 0, 255}));
}

TEST_F(View, HiddenLayersAndEmptySlotsAreLeftOut) {
  whiteDocument();
  layer(5, 100, "Normal", false);
  setPx(5, 0, 0, 0, 0, 0, 65535);
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), kWhite);
}

TEST_F(View, TheStrokeSitsRightAboveTheCurrentLayerEvenWhenThatLayerIsHidden) {
  whiteDocument();
  layer(3);
  setPx(3, 1, 0, 0, 65280, 0, 65535);  // green above the stroke
  MUR_CreatePaintLayer(100, "Normal");
  setPaint(0, 0, 0, 0, 65280, 65535);
  setPaint(1, 0, 0, 0, 65280, 65535);
  MUR_SetLayerOptions(2, 0, 0, 100, "Normal");  // the current layer hidden
  render(0, 0, 2, 1);
  EXPECT_EQ(at(0, 0), (BGR{255, 0, 0}));
  EXPECT_EQ(at(1, 0), (BGR{0, 255, 0}));
}

TEST_F(View, TheStrokeBlendsWithItsOwnModeAndOpacity) {
  whiteDocument();
  setPx(2, 2, 0, 65280, 0, 0, 65535);
  MUR_CreatePaintLayer(50, "Normal");
  setPaint(2, 0, 0, 0, 65280, 65535);
  render(0, 0, 3, 1);
  // (32385, 0, 32894) at alpha 65534, then a trace of checkerboard
  EXPECT_EQ(at(2, 0), (BGR{128, 0, 126}));
  EXPECT_EQ(at(0, 0), kWhite);
}

TEST_F(View, FloatBlendsCarryTheCompositeFromLayerToLayer) {
  whiteDocument();
  MUR_SetLayerOptions(2, 1, 0, 50, "Multiply");
  layer(3, 100, "Screen");
  setPx(2, 0, 0, 32640, 16320, 65280, 65535);
  setPx(3, 0, 0, 50000, 12000, 30000, 40000);
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), (BGR{254, 169, 221}));
}

TEST_F(View, ALayerMaskActsOnTheLayerBelowPastTheStroke) {
  whiteDocument();
  layer(3, 100, "Layer Mask");
  setPx(2, 0, 0, 65280, 0, 0, 65535);
  setPx(3, 0, 0, 32640, 32640, 32640, 65535);  // sa = 32639
  setPx(3, 1, 0, 0, 0, 0, 65535);              // black: removes the layer
  setPx(2, 1, 0, 65280, 0, 0, 65535);
  MUR_CreatePaintLayer(100, "Normal");  // listed between slot 2 and its mask
  render(0, 0, 2, 1);
  EXPECT_EQ(at(0, 0), (BGR{128, 128, 255}));
  EXPECT_EQ(at(1, 0), kWhite);
}

TEST_F(View, TracingAveragesTheTraceIntoTheColour) {
  whiteDocument();
  ASSERT_EQ(MUR_CreateLayer(0, W, H), 1);
  for (int32_t x = 0; x < W; ++x) setPx(0, x, 0, 0, 0, 0, 65535);
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), kWhite);  // tracing is off after document creation
  MUR_SetTracingMode(0x101);    // low byte 1
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), (BGR{127, 127, 127}));
  MUR_SetTracingMode(0x100);  // low byte 0
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), kWhite);
}

TEST_F(View, TheMaskTintMixesTheCellColourIntoTheUnselectedArea) {
  whiteDocument();
  auto &m = engine().mask;
  const int32_t red[3] = {65280, 0, 0}, blue[3] = {0, 0, 65280};
  std::copy(blue, blue + 3, m.colour1);  // odd cells
  std::copy(red, red + 3, m.colour2);    // even cells
  maskAt(0, 0) = 0;
  maskAt(32, 0) = 0;
  maskAt(1, 0) = 65534;
  render(0, 0, 33, 1);
  EXPECT_EQ(at(0, 0), kWhite);  // mask display is off at load
  MUR_DisplayMask(1);
  render(0, 0, 33, 1);
  // half strength: v = 32767, w = 32768: half white, half the cell colour
  EXPECT_EQ(at(0, 0), (BGR{127, 127, 255}));
  EXPECT_EQ(at(32, 0), (BGR{255, 127, 127}));
  EXPECT_EQ(at(1, 0), kWhite);
  EXPECT_EQ(at(2, 0), kWhite);  // fully selected
  m.fullStrength = 1;
  m.colour2[1] = 12800;
  maskAt(1, 0) = 40000;
  render(0, 0, 2, 1);
  EXPECT_EQ(at(0, 0), (BGR{0, 49, 254}));
  EXPECT_EQ(at(1, 0), (BGR{156, 175, 255}));
  MUR_EnableMask(0x200);  // low byte 0: the selection is not in force, no tint
  render(0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), kWhite);
}

// ---- Scaling paths and limits ----------------------------------------------

TEST_F(View, OneToOneShowsTheAreaPixelForPixel) {
  whiteDocument();
  positionLayer(2);
  render(5, 7, 10, 4);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{10, 4}));
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(at(i, j), (BGR{0, uint8_t(7 + j), uint8_t(5 + i)}));
}

TEST_F(View, MagnificationTurnsEachPixelIntoABlock) {
  whiteDocument();
  positionLayer(2);
  MUR_SetScale(2, 1.0f);
  render(3, 4, 10, 10);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{20, 20}));
  for (int32_t j = 0; j < 20; ++j)
    for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(at(i, j), (BGR{0, uint8_t(4 + j / 2), uint8_t(3 + i / 2)}));
  // A view narrower than the block row cuts the last block.
  MUR_SetViewSize(7, 5);
  MUR_SetScale(3, 1.0f);
  render(0, 0, 10, 10);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{7, 5}));
  EXPECT_EQ(at(6, 4), (BGR{0, 1, 2}));
}

TEST_F(View, ReductionSamplesEveryRthRowAndColumn) {
  MUR_CreateImage(nullptr, 100, 100, 32, 0);
  ASSERT_EQ(MUR_CreateLayer(1, 100, 100), 1);
  ASSERT_EQ(MUR_CreateLayer(2, 100, 100), 1);
  MUR_SetLayerOptions(1, 1, 0, 100, "Normal");
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");
  MUR_SetLayer(2);
  uint16_t *p = engine().layers.slots[2].px();
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      uint16_t *q = p + (size_t(y) * 100 + x) * 4;
      q[0] = uint16_t(x << 8), q[1] = uint16_t(y << 8), q[2] = 0, q[3] = 65535;
    }
  MUR_SetScale(1, 2.0f);
  render(0, 0, 100, 100);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{50, 50}));
  for (int32_t j = 0; j < 50; ++j)
    for (int32_t i = 0; i < 50; ++i) ASSERT_EQ(at(i, j), (BGR{0, uint8_t(2 * j), uint8_t(2 * i)}));
  // 1.5: advances of trunc(carry + 1.5) alternate 1, 2; every row starts its columns afresh.
  MUR_SetScale(1, 1.5f);
  render(10, 20, 9, 9);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{6, 6}));
  const int32_t pos[6] = {0, 1, 3, 4, 6, 7};
  for (int32_t j = 0; j < 6; ++j)
    for (int32_t i = 0; i < 6; ++i)
      ASSERT_EQ(at(i, j), (BGR{0, uint8_t(20 + pos[j]), uint8_t(10 + pos[i])})) << i << "," << j;
}

TEST_F(View, TheViewSizeLimitsTheOutputAndZeroDrawsNothing) {
  whiteDocument();
  MUR_SetViewSize(5, 3);
  render(0, 0, 10, 10);
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{5, 3}));
  EXPECT_TRUE(untouched(5, 0));
  EXPECT_TRUE(untouched(0, 3));
  for (auto v : {std::array<int32_t, 2>{0, 0}, {0, 10}, {10, 0}, {-1, 10}}) {
    MUR_SetViewSize(v[0], v[1]);
    render(0, 0, 10, 10);
    EXPECT_TRUE(untouched(0, 0)) << v[0] << "x" << v[1];
  }
}

TEST_F(View, TheAreaIsClippedToTheDocument) {
  whiteDocument();
  positionLayer(2);
  render(-10, -3, 20, 2);  // starts move to 0, the size stays
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{20, 2}));
  EXPECT_EQ(at(19, 1), (BGR{0, 1, 19}));
  render(W - 3, H - 2, 10, 10);  // the far edge cuts
  EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{3, 2}));
  EXPECT_EQ(at(2, 1), (BGR{0, uint8_t(H - 1), uint8_t(W - 1)}));
  for (auto r : {std::array<int32_t, 4>{W, 0, 5, 5}, {0, H, 5, 5}, {0, 0, 0, 5}, {0, 0, 5, -2},
                 {INT32_MAX, 0, INT32_MAX, 5}, {0, 0, INT32_MAX, INT32_MAX}}) {
    render(r[0], r[1], r[2], r[3]);
    if (r[2] == INT32_MAX && r[0] == 0) {
      EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{W, H}));  // cut to the document
    } else {
      EXPECT_TRUE(untouched(0, 0)) << r[0] << "," << r[1] << " " << r[2] << "x" << r[3];
    }
  }
}

TEST_F(View, ANegativeStrideFillsABottomUpBitmap) {
  whiteDocument();
  positionLayer(2);
  constexpr int32_t kRows = 4, kRowBytes = 3 * 3;
  std::vector<uint8_t> bitmap(size_t(kRows) * kRowBytes, kUntouched);
  MUR_Render(bitmap.data() + (kRows - 1) * kRowBytes, -kRowBytes, 0, 0, 3, kRows);
  for (int32_t k = 0; k < kRows; ++k) {
    const uint8_t *row = bitmap.data() + size_t(kRows - 1 - k) * kRowBytes;
    EXPECT_EQ(row[1], k) << k;  // green carries the document row
    EXPECT_EQ(row[3 * 2 + 2], 2);
  }
}

TEST_F(View, DegenerateScalesDrawNothingOrAsTheComparisonSays) {
  whiteDocument();
  struct Case {
    int32_t m;
    float r;
    int32_t w, h;  // expected output of a 10 x 10 area
  } cases[] = {
      {0, -1.0f, 0, 0},                                   // magnify by 0
      {-2, -3.0f, 0, 0},                                  // magnify by -2
      {-1, -0.5f, 0, 0},                                  // reduce by a negative factor
      {-1, 0.0f, 0, 0},                                   // reduce by 0
      {1, std::numeric_limits<float>::quiet_NaN(), 0, 0}, // no path at all
      {0, std::numeric_limits<float>::infinity(), 0, 0},  // reduce to nothing
      {1, 0.0f, 10, 10},                                  // m > r: magnify by 1
      {1, -4.0f, 10, 10},
      {0, 1.0f, 10, 10},                                  // m < r: reduce by 1
      {0, 0.0f, 10, 10},                                  // m = r: one to one
      {0, 0.5f, 20, 20},                                  // "reducing" by 1/2 repeats pixels
  };
  for (const auto &c : cases) {
    MUR_SetScale(c.m, c.r);
    render(0, 0, 10, 10);
    EXPECT_EQ(drawnSize(), (std::array<int32_t, 2>{c.w, c.h})) << c.m << " " << c.r;
  }
}

TEST_F(View, NothingIsDrawnWithoutACurrentLayerWithPixels) {
  layer(1);
  render(0, 0, 4, 4);
  EXPECT_TRUE(untouched(0, 0));  // no layer chosen yet
  MUR_SetLayer(1);
  MUR_DeleteLayer(1);
  render(0, 0, 4, 4);
  EXPECT_TRUE(untouched(0, 0));
  MUR_Render(nullptr, kStride, 0, 0, 4, 4);
}

TEST_F(View, LayersOfAnotherSizeAreNotShownAndNotReadPast) {
  whiteDocument();
  ASSERT_EQ(MUR_CreateLayer(3, 8, 8), 1);  // left at an old size
  MUR_SetLayerOptions(3, 1, 0, 100, "Normal");
  uint16_t *p = engine().layers.slots[3].px();
  for (size_t i = 0; i < 64; ++i) p[i * 4 + 3] = 65535;
  ASSERT_EQ(MUR_CreateLayer(0, 8, 8), 1);
  MUR_SetTracingMode(1);
  render(0, 0, W, H);
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(W - 1, H - 1), kWhite);
}

TEST_F(View, SettersStoreTheirValuesAndTheGridChangesNothing) {
  whiteDocument();
  positionLayer(2);
  render(0, 0, 8, 8);
  const auto before = out;
  MUR_SetGridSpacing(4);
  MUR_SetGrid(16);
  MUR_SetOffset(-3, 9);
  render(0, 0, 8, 8);
  EXPECT_EQ(out, before);
  EXPECT_EQ(engine().view.offsetX, -3);
  EXPECT_EQ(engine().view.offsetY, 9);
  MUR_SetScale(4, 0.25f);
  EXPECT_EQ(engine().view.magnification, 4);
  EXPECT_EQ(engine().view.reduction, 0.25f);
  MUR_DisplayMask(0x301);
  EXPECT_TRUE(engine().view.maskDisplay);
  EXPECT_EQ(MUR_SetWindowRedraw(nullptr, 1), 0);
  EXPECT_EQ(MUR_RedrawWindow(nullptr), 0);
}

}  // namespace
}  // namespace mur::test
