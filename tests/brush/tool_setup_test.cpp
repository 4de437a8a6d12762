// Tool set-up: the stored tool, dot grit from the seed, grain textures from a
// stand-in reader, the failures, and paint blobs.
#include <cstring>
#include <vector>

#include "core/random.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kMaxBrush = 16;
constexpr size_t kTileBytes = size_t(kMaxBrush + 25) * (kMaxBrush + 25);

struct Tool {
  float strength = 1.0f;
  int32_t dotSize = 0, dotThreshold = 0, fillThreshold = 0, rim = 0, colourVary = 0, changeLength = 0;
  int32_t blend = 0, primary = 0, remix = 0, inverted = 0;
  const char *texture = "";
  const char *shape = "";
  int32_t effect = 0;
  void apply() const {
    MUR_SetTool(strength, dotSize, dotThreshold, fillThreshold, rim, colourVary, changeLength, blend, primary,
                remix, 99, inverted, 99, texture, shape, effect);
  }
};

std::vector<uint8_t> g_grain;  // the stand-in texture: grey RGBA32
int32_t g_grainW = 0, g_grainH = 0;
SourceKind g_grainKind = SourceKind::File;

SourceKind grainReader(const char *, bool, Rgba32Image &out) {
  out.width = g_grainW, out.height = g_grainH;
  if (!g_grain.empty() && out.pixels.tryAllocate(g_grain.size())) std::memcpy(out.pixels.data(), g_grain.data(), g_grain.size());
  return g_grainKind;
}

void provideGrain(int32_t w, int32_t h, uint8_t grey, SourceKind kind) {
  g_grainW = w, g_grainH = h, g_grainKind = kind;
  g_grain.assign(size_t(w) * h * 4, 255);
  for (size_t i = 0; i < g_grain.size(); i += 4) g_grain[i] = g_grain[i + 1] = g_grain[i + 2] = grey;
  source_seam::setReader(grainReader);
}

class ToolSetUp : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, 32, 32, kMaxBrush, 0);
    MUR_SetSize(kMaxBrush);
  }
  std::vector<uint8_t> tiles() {
    std::vector<uint8_t> all;
    for (const auto &t : engine().brush.grit) all.insert(all.end(), t.data(), t.data() + kTileBytes);
    return all;
  }
  const uint8_t *tile(int t) { return engine().brush.grit[t].data(); }
};

TEST_F(ToolSetUp, StoresTheToolAndClearsTheOneDabFlags) {
  MUR_SetMixMode(42, 200);
  MUR_TempDisableBlend();
  MUR_SetMaskMakerOn();
  MUR_SetEraseModeOn();
  Tool t;
  t.strength = 0.75f, t.rim = 0x1C8, t.colourVary = 12, t.changeLength = 40;
  t.blend = 100, t.primary = 56, t.remix = 0x101, t.inverted = 0x100;
  t.apply();
  const auto &br = engine().brush;
  EXPECT_EQ(br.profile.strength, 0.75f);
  EXPECT_EQ(br.profile.rimSoftness, 0xC8);
  EXPECT_EQ(br.profile.inverted, 0);
  EXPECT_EQ(br.settings.colourVary, 12);
  EXPECT_EQ(br.settings.blendStrength, 100);
  EXPECT_EQ(br.settings.blendComplement, 156);
  EXPECT_EQ(br.settings.primaryComplement, 200);
  EXPECT_EQ(br.settings.blendRemix, 1);
  EXPECT_EQ(br.settings.mixType, 32);
  EXPECT_EQ(br.settings.mixValue, 200);
  EXPECT_EQ(br.settings.blendDisabled + br.settings.maskMaker + br.settings.eraseMode, 0);
  EXPECT_EQ(br.gritState.changeLength, 40);
  // The shape is made last, with the tool's strength.
  EXPECT_EQ(br.shape[size_t(8) * kMaxBrush + 8], 49151);
  t.blend = 0;  // a strength of 0 keeps the complement
  t.apply();
  EXPECT_EQ(br.settings.blendComplement, 156);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(ToolSetUp, DotGritRepeatsForTheSameSeedOnly) {
  Tool t;
  t.dotSize = 2, t.dotThreshold = 100, t.fillThreshold = 180, t.changeLength = 9;
  MUR_SetRandomSeed(5);
  t.apply();
  const std::vector<uint8_t> first = tiles();
  EXPECT_EQ(engine().brush.gritState.tile, 19);
  EXPECT_EQ(engine().brush.gritState.offset, 0u);
  EXPECT_EQ(engine().brush.settings.drawingLength, 9);
  nextRandom();  // set-up re-seeds, wherever the generator is
  t.apply();
  EXPECT_EQ(tiles(), first);
  MUR_SetRandomSeed(6);
  MUR_CreateImage(nullptr, 32, 32, kMaxBrush, 0);  // tables for the new seed
  t.apply();
  EXPECT_NE(tiles(), first);
  // Some grains, all of them levels 0-253, and many bytes without grain.
  int grains = 0, clear = 0;
  for (uint8_t b : first) (b == 255 ? clear : grains)++;
  EXPECT_GT(grains, 100);
  EXPECT_GT(clear, 100);
  // Tiles differ from one another.
  EXPECT_NE(std::memcmp(tile(0), tile(1), kTileBytes), 0);
}

TEST_F(ToolSetUp, DotGritFollowsTheWrittenDraws) {
  // Dot size 3, full thresholds: every cell is a grain and every pixel of it
  // is filled, with rows kMaxBrush apart. Replay the draws by hand for tile 0.
  Tool t;
  t.dotSize = 3, t.dotThreshold = 255, t.fillThreshold = 255;
  MUR_SetRandomSeed(11);
  MUR_CreateImage(nullptr, 32, 32, kMaxBrush, 0);
  t.apply();
  seedRandom(11);
  const auto &placement = engine().random.placement, &value = engine().random.value;
  std::vector<uint8_t> expected(kTileBytes, 255);
  const int64_t n = 3, extent = kMaxBrush + 25, length = placement.length;
  for (int64_t y0 = 0; y0 < extent; y0 += n) {
    int64_t p = nextRandom() * ((length - 2 * n) / 32767);
    int64_t q = nextRandom() * ((length - n) / 32767);
    for (int64_t x0 = 0; x0 < extent; x0 += n) {
      ASSERT_LT(placement.bytes[p++], 255);  // every byte is below the threshold
      const uint8_t level = value.bytes[q++];
      for (int64_t i = 0; i < n && y0 + i < extent; ++i)
        for (int64_t j = 0; j < n && x0 + j < extent; ++j, ++p) expected[(y0 + i) * kMaxBrush + x0 + j] = level;
    }
  }
  EXPECT_EQ(std::vector<uint8_t>(tile(0), tile(0) + kTileBytes), expected);
  // Bytes past the last addressed one stay without grain.
  const size_t last = size_t(extent - 1) * kMaxBrush + size_t(extent - 1);
  for (size_t i = last + 1; i < kTileBytes; ++i) ASSERT_EQ(tile(0)[i], 255);
}

TEST_F(ToolSetUp, ThresholdZeroLeavesEveryTileWithoutGrain) {
  Tool t;
  t.dotSize = 1, t.dotThreshold = 0, t.fillThreshold = 255;
  t.apply();
  for (uint8_t b : tiles()) ASSERT_EQ(b, 255);
}

TEST_F(ToolSetUp, NegativeDotSizeTurnsGritOff) {
  Tool t;
  t.dotSize = -4, t.dotThreshold = 255, t.fillThreshold = 255;
  t.apply();
  EXPECT_EQ(engine().brush.gritState.dotSize, 0);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(ToolSetUp, GrainFileFillsEveryTileWithAWindow) {
  provideGrain(100, 80, 100, SourceKind::File);  // grey 100 (77+150+29 weights keep it)
  Tool t;
  t.dotSize = 0, t.changeLength = 6;  // grit off: the tiles are filled all the same
  t.texture = "paper.png";
  t.apply();
  for (int k = 0; k < 20; ++k)
    for (size_t i = 0; i < kTileBytes; ++i) {
      // The window lands as a max-brush x max-brush image.
      const bool inside = i < size_t(kMaxBrush) * kMaxBrush;
      ASSERT_EQ(tile(k)[i], inside ? 100 : 255) << k << " " << i;
    }
  EXPECT_EQ(engine().brush.gritState.dotSize, 0);
  EXPECT_EQ(engine().brush.settings.drawingLength, 6);
  EXPECT_EQ(engine().brush.gritState.tile, 19);
}

TEST_F(ToolSetUp, GrainScriptIsTiledOverTheCanvas) {
  provideGrain(7, 5, 60, SourceKind::Script);
  Tool t;
  t.texture = "grain.isl";
  t.apply();
  EXPECT_EQ(tile(3)[0], 60);
  EXPECT_EQ(tile(3)[size_t(kMaxBrush) * kMaxBrush - 1], 60);
  EXPECT_EQ(tile(3)[size_t(kMaxBrush) * kMaxBrush], 255);
}

TEST_F(ToolSetUp, TexturesTooSmallOrUnreadableKeepTheDotGrit) {
  Tool t;
  t.dotSize = 2, t.dotThreshold = 120, t.fillThreshold = 200;
  t.apply();
  const std::vector<uint8_t> dots = tiles();
  t.texture = "/no/such/texture.png";
  t.apply();
  EXPECT_EQ(tiles(), dots);
  provideGrain(kMaxBrush + 25, 200, 10, SourceKind::File);  // no room for a window
  t.texture = "narrow.png";
  t.apply();
  EXPECT_EQ(tiles(), dots);
}

TEST_F(FreshEngine, ToolSetUpWithoutGritTilesIsAFault) {
  Tool t;
  t.dotSize = 2, t.dotThreshold = 200, t.fillThreshold = 200;
  t.apply();
  EXPECT_STREQ(MUR_GetLastError(), "SetTool Excpt");
  // A creation that stopped at the fifth tile.
  MUR_SetLastError("");
  alloc_seam::failAllocation(5);
  MUR_CreateImage(nullptr, 16, 16, 8, 0);
  alloc_seam::failAllocation(0);
  MUR_SetLastError("");
  t.apply();
  EXPECT_STREQ(MUR_GetLastError(), "SetTool Excpt");
}

TEST_F(ToolSetUp, MissingRandomTablesAreAFaultOfTheDotGrit) {
  engine().random.placement.bytes.release();
  Tool t;
  t.dotSize = 2, t.dotThreshold = 200, t.fillThreshold = 200;
  t.apply();
  EXPECT_STREQ(MUR_GetLastError(), "SetTool Excpt");
}

// A size set for a larger document stays inside the new tiles and shape.
TEST_F(ToolSetUp, BrushSizeBeyondANewSmallerMaximumIsLimited) {
  MUR_SetSize(900);
  MUR_NewSize(nullptr, 32, 32, 4, 0);
  Tool t;
  t.dotSize = 1, t.dotThreshold = 255, t.fillThreshold = 255;
  t.apply();
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
  EXPECT_EQ(engine().brush.shape[size_t(2) * 4 + 2], 65535);
}

class Blob : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, 4, 1, 8, 0);
    ASSERT_EQ(MUR_CreateLayer(2, 4, 1), 1);
  }
  void set(int x, std::vector<uint16_t> p) { std::memcpy(engine().layers.slots[2].px() + 4 * x, p.data(), 8); }
  std::vector<uint16_t> get(int x) {
    const uint16_t *p = engine().layers.slots[2].px() + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(Blob, GreyOrFlattenedColourAndAlphaFromBrightness) {
  const std::vector<std::vector<uint16_t>> pixels = {
      {65535, 0, 0, 65535}, {32767, 32767, 32767, 65535}, {0, 0, 0, 8000}, {65535, 65535, 65535, 8192}};
  for (int x = 0; x < 4; ++x) set(x, pixels[x]);
  MUR_CreateBlobFromImage(2, 0);
  EXPECT_EQ(get(0), (std::vector<uint16_t>{32767, 32767, 32767, 28654}));
  EXPECT_EQ(get(2), (std::vector<uint16_t>{32767, 32767, 32767, 8000}));  // low alpha stays
  EXPECT_EQ(get(3), (std::vector<uint16_t>{32767, 32767, 32767, 65485}));

  for (int x = 0; x < 4; ++x) set(x, pixels[x]);
  MUR_CreateBlobFromImage(2, 1);
  EXPECT_EQ(get(1), (std::vector<uint16_t>{32767, 32767, 32767, 37861}));  // mid grey keeps its colour
  EXPECT_EQ(get(2), (std::vector<uint16_t>{32767, 32767, 32767, 8000}));   // black pulled up halfway
  // White: t = 32768 / 65534, a hair above a half, so it lands just below the middle.
  EXPECT_EQ(get(3), (std::vector<uint16_t>{32766, 32766, 32766, 65485}));
  // Red: g = 21845 < 32767, t = 10922 / 65534; each channel moves toward 65535 by t.
  EXPECT_EQ(get(0), (std::vector<uint16_t>{65535, 10922, 10922, 28654}));
}

}  // namespace
}  // namespace mur::test
