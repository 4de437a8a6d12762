// The same bytes for any thread count: renders at every scale and merges in
// every mode, on a document large enough to be split into bands (with an odd
// number of rows) and one smaller than a band.
#include <new>
#include <random>
#include <vector>

#include "core/parallel.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// The order matters: several tests have no separate reference run and take the result of the first
// entry, one thread, as the expected value for the rest. The list ends with 0, the setting that
// TearDown puts back.
const int32_t kThreadCounts[] = {1, 2, 3, 7, 0};

class Threads : public FreshEngine {
 protected:
  // The thread count is set back before the base class tears down, so that a count chosen by one
  // test does not carry over into the next.
  void TearDown() override {
    MUR_SetThreadCount(0);
    FreshEngine::TearDown();
  }
  // Layers of noise with soft and hard transparency in several modes, a
  // layer mask over one of them, and a stroke over the current layer.
  void makeDocument(int32_t w, int32_t h) {
    // The generator has a fixed seed, so each call with the same size builds the same pixels.
    // ResamplingIsTheSameForAnyThreadCount relies on this, as it rebuilds the document for each
    // thread count.
    MUR_CreateImage(nullptr, w, h, 16, 0);
    std::mt19937 rng(7);
    const char *modes[] = {"Normal", "Multiply", "Overlay", "Soft Light", "Layer Mask", "Alpha Smooth Lum", "Screen"};
    for (int32_t slot = 1; slot <= 7; ++slot) {
      ASSERT_EQ(MUR_CreateLayer(slot, w, h), 1);
      uint16_t *p = engine().layers.slots[slot].px();
      for (size_t i = 0; i < size_t(w) * h * 4; i += 4) {
        for (int k = 0; k < 3; ++k) p[i + k] = uint16_t(rng());
        // About a quarter of the pixels get alpha 0 and a quarter 65535, so the branches for fully
        // transparent and fully opaque pixels run next to those for partial alpha.
        const uint32_t kind = rng() % 4;
        p[i + 3] = uint16_t(kind == 0 ? 0 : kind == 1 ? 65535 : rng());
      }
      // Only slot 3 gets the alpha lock, and the opacity rises from 65 in slot 1 to 95 in slot 7.
      // Slot 4 is "Soft Light" and slot 5 "Layer Mask", which the merge test builds on.
      MUR_SetLayerOptions(slot, 1, slot == 3, 60 + 5 * slot, modes[slot - 1]);
    }
    MUR_SetLayer(3);
    MUR_CreatePaintLayer(70, "Multiply");
    MUR_SetSize(9);
    MUR_SetTool(1.0f, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, "", "", 0);
    MUR_SetAlpha(60);
    MUR_SetDensity(256);
    // At 331 by 217 the dab positions run from (0, 0) to (319, 203) without wrapping. At 40 by 9
    // the remainders keep them inside the document.
    for (int i = 0; i < 30; ++i) MUR_DrawDabGrit(i * 11 % w, i * 7 % h, 0xC000, 0x4000, 0x8000);
  }
  std::vector<uint8_t> render(int32_t w, int32_t h, int32_t magnification, float reduction) {
    MUR_SetViewSize(w * 2, h * 2);
    MUR_SetScale(magnification, reduction);
    // The buffer starts as a fixed byte, so a byte that the render leaves alone compares equal
    // between runs, and one written in only some runs shows up as a difference.
    std::vector<uint8_t> out(size_t(w) * 2 * h * 2 * 3, 0x11);
    MUR_Render(out.data(), w * 2 * 3, 0, 0, w, h);
    return out;
  }
  // Returns a copy, so the result stays as it was when the layer is later merged into or
  // recreated. The caller must pass the slot's real size, since nothing here checks it.
  std::vector<uint16_t> layer(int32_t slot, int32_t w, int32_t h) {
    const uint16_t *p = engine().layers.slots[slot].px();
    return std::vector<uint16_t>(p, p + size_t(w) * h * 4);
  }
};

TEST_F(Threads, RendersAreTheSameForAnyThreadCount) {
  for (auto [w, h] : {std::pair{331, 217}, std::pair{40, 9}}) {
    makeDocument(w, h);
    struct Scale {
      int32_t m;
      float r;
    };
    for (const Scale s : {Scale{1, 1.0f}, Scale{3, 1.0f}, Scale{1, 2.5f}, Scale{1, 1.3f}}) {
      MUR_SetThreadCount(1);
      // The reference is rendered once per scale with one thread. The loop below starts with one
      // thread again, which also shows that rendering twice gives the same bytes.
      const auto one = render(w, h, s.m, s.r);
      for (int32_t n : kThreadCounts) {
        // The call returns the setting itself, so 0 comes back as 0 and not as a number of threads
        // worked out from it.
        EXPECT_EQ(MUR_SetThreadCount(n), n);
        EXPECT_EQ(render(w, h, s.m, s.r), one) << w << " threads " << n << " scale " << s.m << "/" << s.r;
      }
    }
  }
}

TEST_F(Threads, MergesAreTheSameForAnyThreadCount) {
  const int32_t w = 301, h = 233;
  makeDocument(w, h);
  MUR_SetLayerOptions(5, 1, 0, 100, "Layer Mask");
  // Slots 3 and 2 are the two merge targets. Their first contents are kept because a merge
  // overwrites its target, and without a restore each run would start from the result of the one
  // before.
  const auto start3 = layer(3, w, h), start2 = layer(2, w, h);
  const auto restore = [&](int32_t slot, const std::vector<uint16_t> &v) {
    std::copy(v.begin(), v.end(), engine().layers.slots[slot].px());
  };
  for (int32_t mode = 0; mode < 42; ++mode) {
    // Declared inside the mode loop, so each mode gets its own reference from the single-threaded
    // first pass.
    std::vector<uint16_t> expected;
    for (int32_t n : kThreadCounts) {
      MUR_SetThreadCount(n);
      restore(3, start3), restore(2, start2);
      engine().layers.slots[4].mode = mode;  // the mode under test, with the layer mask above it
      MUR_MergeLayer(4, 3);                  // into the alpha-locked layer
      MUR_MergeLayer(6, 2);
      auto now = layer(3, w, h);
      const auto other = layer(2, w, h);
      // Both targets are joined into one vector, so a single comparison covers the two merges.
      now.insert(now.end(), other.begin(), other.end());
      if (expected.empty())
        expected = std::move(now);
      else
        ASSERT_EQ(now, expected) << "mode " << mode << " threads " << n;
    }
  }
}

TEST_F(Threads, LargeDabsAreTheSameForAnyThreadCount) {
  std::vector<uint16_t> expected;
  for (int32_t n : kThreadCounts) {
    MUR_SetThreadCount(n);
    // The image and layer are made anew for each thread count. Otherwise the dabs would build up
    // on those of the previous pass and the layers would differ for that reason alone.
    MUR_CreateImage(nullptr, 300, 291, 256, 0);
    ASSERT_EQ(MUR_CreateLayer(2, 300, 291), 1);
    MUR_SetLayer(2);
    MUR_SetSize(256);
    MUR_SetTool(1.0f, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, "", "", 0);
    MUR_SetAlpha(50);
    MUR_SetDensity(256);
    // The positions move 20 columns and 3 rows at a time, from (100, 140) to (200, 155). The first
    // colour value cycles through 0, 0x4000, 0x8000 and 0xC000, so dabs of different colours land
    // over one another.
    for (int i = 0; i < 6; ++i) MUR_DrawDabGrit(100 + 20 * i, 140 + 3 * i, 0x4000 * (i % 4), 0x8000, 0xFF00);
    auto now = layer(2, 300, 291);
    if (expected.empty())
      expected = std::move(now);
    else
      ASSERT_EQ(now, expected) << "threads " << n;
  }
}

// Loads, gets, clears and mask constructions, masked and plain, into one
// record of everything they produced.
TEST_F(Threads, TransfersClearsAndMasksAreTheSameForAnyThreadCount) {
  const int32_t w = 317, h = 229;
  std::mt19937 rng(3);
  std::vector<uint8_t> rgba(size_t(w) * h * 4), rgb(size_t(w) * h * 3);
  for (auto &v : rgba) v = uint8_t(rng());
  for (auto &v : rgb) v = uint8_t(rng());
  // Starts by creating the image again, so no layer or mask state passes from one run to the next.
  // The source buffers are filled once outside and shared by the runs.
  const auto scenario = [&] {
    MUR_CreateImage(nullptr, w, h, 16, 0);
    for (int32_t slot : {2, 3}) EXPECT_EQ(MUR_CreateLayer(slot, w, h), 1);
    MUR_SetLayer(2);
    // Scatters mask values without using the generator: bits 16 to 31 of the product are kept, so
    // pixel 0 gets 0 and pixel 1 gets 0x9E37.
    for (size_t i = 0; i < size_t(w) * h; ++i) engine().mask.plane[i] = uint16_t(i * 2654435761u >> 16);
    std::vector<uint8_t> out;
    const auto keep = [&](const void *p, size_t bytes) {
      out.insert(out.end(), static_cast<const uint8_t *>(p), static_cast<const uint8_t *>(p) + bytes);
    };
    MUR_LoadRGBA32(rgba.data(), w * 4, 1);
    MUR_LoadRGB24(rgb.data(), w * 3, 1);
    MUR_LoadRGB24ToAlpha(rgb.data(), w * 3, 1);
    // The rectangle starts three rows above the layer, so its first three source rows are clipped
    // and the split into bands has to work on what remains.
    MUR_LoadRGBA32Layer(rgba.data(), w * 4, 3, 5, -3, w - 9, h, 1);
    MUR_ClearMasked(10, 200, 30, 128);
    // Sized for the 8-byte pixels of the 64-bit reads and reused for the smaller formats, of which
    // only the bytes in use are kept.
    std::vector<uint8_t> got(size_t(w) * h * 8);
    MUR_GetRGBA32(got.data(), w * 4);
    keep(got.data(), size_t(w) * h * 4);
    MUR_GetRGB24FromAlpha(got.data(), w * 3);
    keep(got.data(), size_t(w) * h * 3);
    MUR_GetRGBA64Layer(got.data(), w * 8, 3);
    keep(got.data(), got.size());
    // This rectangle is partly outside the layer and smaller than the buffer. Bytes it does not
    // write still hold the previous read, which is the same in each run, so the whole buffer can
    // be kept.
    MUR_GetRGBA64LayerRect(got.data(), w * 8, 2, -4, 7, w, h - 20);
    keep(got.data(), got.size());
    // A copy is passed because the call rewrites the alpha in its buffer, and the next run needs
    // the original bytes.
    std::vector<uint8_t> weighed = rgba;
    MUR_LoadRGBA32Layer_BAD(weighed.data(), w * 4, 3, w, h, 1);  // weighs, clears, then merges
    keep(weighed.data(), weighed.size());
    MUR_Load(rgb.data(), w * 3, w, h);
    MUR_SetRGBA64Layer(got.data(), w * 8, 3);
    MUR_CreateMaskFromRGBAImageHueRange(rgba.data(), 200, 40, 90, 20, 100);
    MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 20, 140, 90, 0.2, 0.3, 0.3, 60);
    MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), 128, 128, 128, 30, 80);
    keep(engine().mask.plane.data(), size_t(w) * h * 2);
    MUR_InvertMask();
    MUR_CreateMaskFromImageLuma();
    MUR_CreateAlphaFromMask();
    std::vector<uint8_t> saved(size_t(w) * h * 3);
    MUR_SaveMask(saved.data(), w * 3);
    keep(saved.data(), saved.size());
    MUR_LoadMask(rgb.data(), w * 3, w, h);
    for (int32_t slot : {2, 3}) keep(engine().layers.slots[slot].px(), size_t(w) * h * 8);
    // Preset to -1, so an output that is left unwritten still compares equal between runs.
    int32_t extents[4] = {-1, -1, -1, -1};
    MUR_FindDataExtentsLayer(3, extents, extents + 1, extents + 2, extents + 3);
    keep(extents, sizeof extents);
    std::vector<uint8_t> host(size_t(w) * h * 4);
    MUR_ClearRGBA32Buf(host.data(), w, h, 1, 2, 3, 4);
    keep(host.data(), host.size());
    return out;
  };
  MUR_SetThreadCount(1);
  const auto one = scenario();
  for (int32_t n : kThreadCounts) {
    MUR_SetThreadCount(n);
    ASSERT_EQ(scenario(), one) << "threads " << n;
  }
}

// A float sum is not associative: its bands are fixed by the row count, so
// the total is the same for any thread count.
TEST_F(Threads, ReductionsCombineBandsInRowOrder) {
  std::vector<float> values(1000 * 333);
  std::mt19937 rng(5);
  // The total is near 333000 * 50, about 16.6 million, where neighbouring floats are 1 apart. The
  // fractions are then rounded away, so adding in another grouping would probably give another
  // total.
  for (auto &v : values) v = float(rng() % 100000) * 1e-3f + 1e-7f * float(rng() % 7);
  const auto sum = [&] {
    return parallel::reduceRows(
        333, 1000, 0.0f,
        [&](int64_t first, int64_t last) {
          float s = 0;
          for (int64_t i = first * 1000; i < last * 1000; ++i) s += values[size_t(i)];
          return s;
        },
        [](float a, float b) { return a + b; });
  };
  MUR_SetThreadCount(1);
  const float one = sum();
  for (int32_t n : kThreadCounts) {
    MUR_SetThreadCount(n);
    EXPECT_EQ(sum(), one) << n;
  }
  // With no rows the starting value comes back unchanged. Had the band function been called once,
  // the result would be 8.
  EXPECT_EQ(parallel::reduceRows(0, 10, 7, [](int64_t, int64_t) { return 1; }, [](int a, int b) { return a + b; }), 7);
  // The band lengths must add up to the row count however the rows are divided, so a gap or an
  // overlap between bands would give a total other than 3.
  EXPECT_EQ(parallel::reduceRows(3, 10, 0, [](int64_t f, int64_t l) { return int(l - f); }, [](int a, int b) { return a + b; }), 3);
}

// A failure thrown in one band reaches the caller (after the others have
// finished), so the export boundary still sets the operation's text.
TEST_F(Threads, AFailureInABandReachesTheCaller) {
  for (int32_t n : kThreadCounts) {
    MUR_SetThreadCount(n);
    std::vector<int> rows(1000, 0);
    bool caught = false;
    try {
      parallel::forRows(1000, 1000, [&](int64_t first, int64_t last) {
        for (int64_t r = first; r < last; ++r) {
          if (r == 777) throw std::bad_alloc();
          // Bands cover separate rows, so they write to different elements and need no lock. The
          // vector is local to the loop, which is why the call must not return while a band is
          // still running.
          rows[size_t(r)] = 1;
        }
      });
    } catch (const std::bad_alloc &) {
      caught = true;
    }
    EXPECT_TRUE(caught) << n;
    // The throw comes before the write, so this row keeps its 0.
    EXPECT_EQ(rows[777], 0);
  }
}

TEST_F(Threads, ResamplingIsTheSameForAnyThreadCount) {
  std::vector<uint16_t> expected;
  for (int32_t n : kThreadCounts) {
    MUR_SetThreadCount(n);
    makeDocument(331, 217);
    // The two resizes cover both directions on both axes: 331 to 503 columns enlarges while 217 to
    // 149 rows shrinks, then 503 to 240 shrinks while 149 to 301 enlarges.
    MUR_IPLResize(503, 149, "Lanczos3");
    MUR_NewSize(nullptr, 503, 149, 16, 0);
    MUR_IPLResize(240, 301, "Bicubic");
    auto now = layer(3, 240, 301);
    if (expected.empty())
      expected = std::move(now);
    else
      ASSERT_EQ(now, expected) << "threads " << n;
  }
}

TEST_F(FreshEngine, ThreadCountSettings) {
  // A negative count is taken as 0. The test uses FreshEngine directly and so does not get the
  // reset in Threads::TearDown, but its last call leaves the setting at 0.
  EXPECT_EQ(MUR_SetThreadCount(-4), 0);
  EXPECT_EQ(MUR_SetThreadCount(3), 3);
  EXPECT_EQ(MUR_SetThreadCount(0), 0);
}

}  // namespace
}  // namespace mur::test
