// The displacement bump and the photo enhancement on the current layer.
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "document/photo_pop.h"
#include "outside/image_script.h"
#include "outside/tone_ops.h"
#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Px = std::vector<uint16_t>;

class AdjustOps : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) setPx(2, x, y, uint16_t(3 * x << 8), uint16_t(y << 8), 0x1000, 0xFF00);
  }
  std::vector<uint16_t> layer() const {
    const LayerSlot &s = engine().layers.slots[2];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(s.width) * s.height * 4);
  }
  // Both 32-bit work buffers, the destination full of leftovers.
  void workBuffers32() {
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
    std::memset(engine().work.dest32.data(), 0xA5, engine().work.dest32.size());
  }
  std::string script(const std::string &name, const std::string &body) {
    const std::string path = scratch.file(name);
    std::ofstream(path) << "#murlib-image-script 1\n" << body;
    return path;
  }
  ScratchDir scratch;
};

// ---- Displacement bump ----

TEST_F(AdjustOps, DisplacementWithoutAUsableScriptLeavesTheLayer) {
  workBuffers32();
  const std::vector<uint16_t> before = layer();
  MUR_SetLastError("");
  const std::string notScript = scratch.file("plain.txt");
  std::ofstream(notScript) << "width = 4\n";
  const std::string directory = scratch.file("");
  for (const char *path : {static_cast<const char *>(nullptr), "", "/no/such/file.isl", notScript.c_str(),
                           directory.c_str()}) {
    MUR_IPLDisplacementBummp(path, 40.0, 0xFF);
    EXPECT_EQ(layer(), before) << (path ? path : "null");
  }
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(AdjustOps, DisplacementTextureRefusedReportsAndLeavesTheLayer) {
  workBuffers32();
  const std::vector<uint16_t> before = layer();
  alloc_seam::failAllocation(1);
  MUR_IPLDisplacementBummp(script("flat.isl", "width = 4\nheight = 4\nfunction pixel(x, y) return 0, 0, 0, 255 end\n")
                               .c_str(),
                           40.0, 0);
  alloc_seam::failAllocation(0);
  EXPECT_STREQ(MUR_GetLastError(), "IPLDisplacementBump Excpt");
  EXPECT_EQ(layer(), before);
}

// A ramp of 8 grey levels a pixel, 32 pixels wide, repeated twice across the
// document: strength 63.75 moves the picture by 63.75 x 16 / 510 = 2 pixels
// inside each tile.
TEST_F(AdjustOps, DisplacementSlidesAlongTheRenderedRamp) {
  const std::string path = script("ramp.isl", "width = 32\nheight = 48\n"
                                              "function pixel(x, y) return x * 8, x * 8, x * 8, 255 end\n");
  workBuffers32();
  MUR_AdjustRGBA32PreFilter(engine().work.source32.data(), W, H);  // opaque: unchanged
  MUR_SetLastError("");
  MUR_IPLDisplacementBummp(path.c_str(), 63.75, 0x102030);
  EXPECT_STREQ(MUR_GetLastError(), "");
  const int y = 7;
  auto red = [&](int x) { return pxv(2, x, y)[0] >> 8; };
  EXPECT_EQ(red(0), 3 * 1);    // the edge cell: one pixel
  EXPECT_EQ(red(5), 3 * 7);    // inside: two
  EXPECT_EQ(red(31), 3 * 1);   // the drop to the next tile: 30 pixels back
  EXPECT_EQ(red(40), 3 * 42);  // the second tile
  EXPECT_EQ(pxv(2, 63, y), (Px{0x3000, 0x2000, 0x1000, 0xFF00}));  // pushed off the picture: the fill
  EXPECT_EQ(pxv(2, 5, y)[1], y << 8);                                // no vertical slope
}

TEST_F(AdjustOps, DisplacementNeedsBothWorkBuffers) {
  const std::string path = script("ramp.isl", "width = 32\nheight = 48\n"
                                              "function pixel(x, y) return x * 8, x * 8, x * 8, 255 end\n");
  MUR_IPLAllocDstBuffer32();
  const std::vector<uint16_t> before = layer();
  MUR_IPLDisplacementBummp(path.c_str(), 63.75, 0);
  EXPECT_EQ(layer(), before);
}

// ---- Photo pop ----

struct RunnerLog {
  static inline std::vector<int32_t> levels;
  static inline bool succeed = true;
};

// Stands in for the own filter: inverts red from the source into the
// destination, as a filter run not in place would.
bool invertRed(const char *name, int32_t level1) {
  EXPECT_STREQ(name, "Hyper Contrast");
  RunnerLog::levels.push_back(level1);
  uint8_t *src = engine().work.source32.data(), *dst = engine().work.dest32.data();
  if (!RunnerLog::succeed || !src || !dst) return false;
  std::memcpy(dst, src, engine().work.dest32.size());
  for (size_t i = 0; i < engine().work.dest32.size(); i += 4) dst[i] = uint8_t(255 - dst[i]);
  return true;
}

class PhotoPop : public AdjustOps {
 protected:
  void SetUp() override {
    AdjustOps::SetUp();
    RunnerLog::levels.clear();
    RunnerLog::succeed = true;
    MUR_Clear(200, 100, 50, 255);  // flat: sharpening changes nothing
  }
};

TEST_F(PhotoPop, ContrastStepsBySwitchThenSaturation) {
  struct Case {
    int32_t switchValue;
    double saturation;
    std::vector<int32_t> levels;
    Px colour;
  };
  const Case cases[] = {
      {0, 50, {700}, {55 << 8, 100 << 8, 50 << 8, 0xFF00}},             // one inversion, factor 1
      {1, 50, {1, 700}, {200 << 8, 100 << 8, 50 << 8, 0xFF00}},         // two inversions
      {0x101, 50, {1, 700}, {200 << 8, 100 << 8, 50 << 8, 0xFF00}},     // only the low byte counts
      {2, 50, {700}, {55 << 8, 100 << 8, 50 << 8, 0xFF00}},
      {1, 100, {1, 700}, {255 << 8, 52 << 8, 0, 0xFF00}},               // factor 3 around grey 124
      {0, 0, {700}, {130 << 8, 40 << 8, 140 << 8, 0xFF00}},             // factor -2 around grey 80
  };
  for (const auto &c : cases) {
    MUR_Clear(200, 100, 50, 255);
    workBuffers32();
    RunnerLog::levels.clear();
    photoPop(700, c.saturation, c.switchValue, invertRed);
    EXPECT_EQ(RunnerLog::levels, c.levels) << c.switchValue;
    EXPECT_EQ(pxv(2, 10, 10), c.colour) << c.switchValue << " " << c.saturation;
    EXPECT_FALSE(engine().work.source24);  // the 24-bit buffers are freed again
    EXPECT_FALSE(engine().work.dest24);
  }
}

TEST_F(PhotoPop, AFilterThatDidNotRunIsNotCommitted) {
  workBuffers32();
  RunnerLog::succeed = false;
  const std::vector<uint16_t> before = layer();
  photoPop(700, 50, 1, invertRed);
  EXPECT_EQ(RunnerLog::levels, (std::vector<int32_t>{1, 700}));
  EXPECT_EQ(layer(), before);  // the leftovers in the destination never reach the layer
}

TEST_F(PhotoPop, OnlyTheDestinationBufferPresent) {
  MUR_IPLAllocDstBuffer32();
  std::memset(engine().work.dest32.data(), 0xA5, engine().work.dest32.size());
  const std::vector<uint16_t> before = layer();
  photoPop(700, 100, 1, invertRed);
  EXPECT_EQ(layer(), before);
}

TEST_F(PhotoPop, SharpensTheColourThroughTheMask) {
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) setPx(2, x, y, x < W / 2 ? 0x6400 : 0x9600, 0x6400, 0x6400, 0xFF00);
  MUR_EnableMask(1);
  engine().mask.plane.fill(65535);
  maskAt(W / 2, 3) = 0;
  workBuffers32();
  RunnerLog::succeed = false;
  photoPop(0, 50, 0, invertRed);
  // Across the edge: 100 | 150 becomes 100 + 5 x (900 - 1050) / 90 = 92 and
  // 150 + 5 x (1350 - 1200) / 90 = 158.
  EXPECT_EQ(pxv(2, W / 2 - 1, 10), (Px{92 << 8, 100 << 8, 100 << 8, 0xFF00}));
  EXPECT_EQ(pxv(2, W / 2, 10), (Px{158 << 8, 100 << 8, 100 << 8, 0xFF00}));
  EXPECT_EQ(pxv(2, W / 2, 3), (Px{0x9600, 0x6400, 0x6400, 0xFF00}));  // masked out
  EXPECT_EQ(pxv(2, 5, 10), (Px{0x6400, 0x6400, 0x6400, 0xFF00}));
}

TEST_F(PhotoPop, ACurrentLayerLargerThanTheDocumentTakesOnlyTheDocumentsPart) {
  ASSERT_EQ(MUR_CreateLayer(3, W + 16, H + 8), 1);
  MUR_SetLayer(3);
  LayerSlot &big = engine().layers.slots[3];
  const size_t edge = (size_t(H + 2) * big.width + 3) * 4;  // a pixel below the document
  big.px()[edge] = 0x1234;
  workBuffers32();
  // The layer is not document-sized, so no refresh reaches the source buffer.
  for (size_t i = 0; i < engine().work.source32.size(); i += 4) std::memcpy(&engine().work.source32[i], "\x0a\x14\x1e\xff", 4);
  photoPop(700, 50, 0, invertRed);
  const auto at = [&](int32_t x, int32_t y) { return big.px()[(size_t(y) * big.width + x) * 4] >> 8; };
  EXPECT_EQ(at(0, 0), 10);
  EXPECT_EQ(at(W - 1, H - 1), 10);
  EXPECT_EQ(at(W, 0), 0);  // beyond the document's right edge
  EXPECT_EQ(big.px()[edge], 0x1234);
}

TEST_F(PhotoPop, ExportKeepsBlackAndWhite) {
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const uint16_t v = x < W / 2 ? 0 : 0xFF00;
      setPx(2, x, y, v, v, v, 0xFF00);
    }
  workBuffers32();
  const std::vector<uint16_t> before = layer();
  MUR_SetLastError("");
  MUR_IPLPhotoPop(300, 80.0, 1);
  EXPECT_EQ(layer(), before);
  EXPECT_STREQ(MUR_GetLastError(), "");
}

}  // namespace
}  // namespace mur::test
