// The compositor and merges against pixman (8-bit premultiplied ARGB) and
// against memcpy of the bytes each operation reads.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "murlib.h"
#include "stack_fixture.h"

namespace bench {

std::vector<uint8_t> makePicture(int w, int h, int seed, bool holey) {
  std::vector<uint8_t> p(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *q = &p[(size_t(y) * w + x) * 4];
      q[0] = uint8_t(x * 255 / (w - 1));
      q[1] = uint8_t(y * 255 / (h - 1));
      q[2] = uint8_t((x + y + seed * 40) & 255);
      uint8_t a = 255;
      if (holey) {
        const int cx = (x + seed * 17) % 64 - 32, cy = (y + seed * 11) % 64 - 32;
        const int d2 = cx * cx + cy * cy;
        a = d2 > 26 * 26 ? 0 : d2 > 20 * 20 ? 128 : 255;  // about half transparent
      }
      q[3] = a;
    }
  return p;
}

const std::vector<StackLayer> &stackLayers() {
  static const std::vector<StackLayer> layers = [] {
    std::vector<StackLayer> v;
    v.push_back({"Normal", 100, makePicture(kViewW, kViewH, 0, false)});
    const char *modes[] = {"Normal", "Multiply", "Screen", "Overlay", "Normal"};
    for (int i = 0; i < 5; ++i) v.push_back({modes[i], i == 4 ? 60 : 100, makePicture(kViewW, kViewH, i + 1, true)});
    return v;
  }();
  return layers;
}

void buildEngineStack() {
  MUR_CreateImage(nullptr, kViewW, kViewH, 64, 0);
  const auto &layers = stackLayers();
  for (int i = 0; i < int(layers.size()); ++i) {
    const int slot = i + 1;
    MUR_CreateLayer(slot, kViewW, kViewH);
    MUR_SetLayerOptions(slot, 1, 0, layers[i].opacity, layers[i].mode);
    MUR_LoadRGBA32Layer(layers[i].rgba.data(), kViewW * 4, slot, 0, 0, kViewW, kViewH, 0);
  }
  MUR_SetLayer(2);
  MUR_SetViewSize(kViewW, kViewH);
}

namespace {

void renderBench(benchmark::State &state, int magnification, float reduction, int areaW, int areaH,
                 int threads = 1) {
  MUR_SetThreadCount(threads);
  buildEngineStack();
  MUR_SetScale(magnification, reduction);
  std::vector<uint8_t> out(size_t(kViewW) * kViewH * 3);
  for (auto _ : state) {
    MUR_Render(out.data(), kViewW * 3, 0, 0, areaW, areaH);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH / (reduction > 1 ? 16 : 1));
  MUR_DeleteImage();
  MUR_SetThreadCount(0);
}

void BM_Render_OneToOne(benchmark::State &s) { renderBench(s, 1, 1.0f, kViewW, kViewH); }
void BM_Render_Magnify4(benchmark::State &s) { renderBench(s, 4, 1.0f, kViewW / 4, kViewH / 4); }
void BM_Render_Reduce025(benchmark::State &s) { renderBench(s, 1, 4.0f, kViewW, kViewH); }
// The one-to-one render on N threads (0: one per core).
void BM_Render_Threads(benchmark::State &s) { renderBench(s, 1, 1.0f, kViewW, kViewH, int(s.range(0))); }

// The same stack in pixman: premultiplied a8r8g8b8 layers onto an x8r8g8b8 view.
struct PixmanStack {
  std::vector<pixman_image_t *> layers;
  std::vector<std::vector<uint32_t>> bits;
  pixman_image_t *dst = nullptr;
  pixman_image_t *mask60 = nullptr;
  std::vector<uint32_t> dstBits;
  PixmanStack() {
    for (const auto &l : stackLayers()) {
      std::vector<uint32_t> b(size_t(kViewW) * kViewH);
      for (size_t i = 0; i < b.size(); ++i) {
        const uint8_t *q = &l.rgba[i * 4];
        const uint32_t a = q[3];
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        b[i] = (a << 24) | (pm(q[0]) << 16) | (pm(q[1]) << 8) | pm(q[2]);
      }
      bits.push_back(std::move(b));
      layers.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, bits.back().data(), kViewW * 4));
    }
    dstBits.assign(size_t(kViewW) * kViewH, 0);
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kViewW, kViewH, dstBits.data(), kViewW * 4);
    pixman_color_t c60 = {0, 0, 0, uint16_t(0.6 * 65535)};
    mask60 = pixman_image_create_solid_fill(&c60);
  }
  ~PixmanStack() {
    for (auto *l : layers) pixman_image_unref(l);
    pixman_image_unref(dst);
    pixman_image_unref(mask60);
  }
  void composite() {
    static const pixman_op_t ops[] = {PIXMAN_OP_SRC, PIXMAN_OP_OVER, PIXMAN_OP_MULTIPLY, PIXMAN_OP_SCREEN,
                                      PIXMAN_OP_OVERLAY, PIXMAN_OP_OVER};
    for (size_t i = 0; i < layers.size(); ++i)
      pixman_image_composite32(ops[i], layers[i], i == 5 ? mask60 : nullptr, dst, 0, 0, 0, 0, 0, 0, kViewW, kViewH);
  }
};

void BM_Pixman_Stack(benchmark::State &state) {
  PixmanStack stack;
  for (auto _ : state) {
    stack.composite();
    benchmark::DoNotOptimize(stack.dstBits.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}

// memcpy of a number of bytes: the bandwidth reference.
void memcpyBench(benchmark::State &state, size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

// The bytes the one-to-one render reads: six RGBA64 layers of the view.
void BM_Memcpy_RenderInput(benchmark::State &state) { memcpyBench(state, size_t(kViewW) * kViewH * 8 * 6); }

constexpr int kMergeW = 3840, kMergeH = 2160;

// Half transparent in 64-pixel checker cells, a quarter of the opaque pixels
// at alpha 128; phase shifts the cells, so two such layers meet mostly where
// one or both are partly transparent.
std::vector<uint8_t> makeCheckerPicture(int w, int h, int phase) {
  std::vector<uint8_t> p = makePicture(w, h, phase, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *q = &p[(size_t(y) * w + x) * 4];
      const bool clear = (((x + phase) >> 6) + ((y + phase) >> 6)) & 1;
      q[3] = clear ? 0 : ((x + y) % 4 == 0 ? 128 : 255);
    }
  return p;
}

// Merges of a layer into the background (opaque) or, with pair, of two
// half-transparent checker layers, on the given threads.
void mergeBench(benchmark::State &state, const char *mode, bool pair = false, int threads = 1) {
  MUR_SetThreadCount(threads);
  MUR_CreateImage(nullptr, kMergeW, kMergeH, 64, 0);
  MUR_CreateLayer(1, kMergeW, kMergeH);
  MUR_CreateLayer(2, kMergeW, kMergeH);
  const auto pic = pair ? makeCheckerPicture(kMergeW, kMergeH, 0) : makePicture(kMergeW, kMergeH, 3, true);
  MUR_LoadRGBA32Layer(pic.data(), kMergeW * 4, 2, 0, 0, kMergeW, kMergeH, 0);
  if (pair) {
    const auto under = makeCheckerPicture(kMergeW, kMergeH, 32);
    MUR_LoadRGBA32Layer(under.data(), kMergeW * 4, 1, 0, 0, kMergeW, kMergeH, 0);
  }
  MUR_SetLayerOptions(2, 1, 0, 100, mode);
  std::vector<uint16_t> base(size_t(kMergeW) * kMergeH * 4);
  MUR_GetLayerData(base.data(), 1);
  for (auto _ : state) {
    state.PauseTiming();
    MUR_SetLayerData(base.data(), 1);  // merge onto the same background each time
    state.ResumeTiming();
    MUR_MergeLayer(2, 1);
  }
  // Source and destination are read, the destination written.
  state.SetBytesProcessed(state.iterations() * int64_t(kMergeW) * kMergeH * 8 * 2);
  MUR_DeleteImage();
  MUR_SetThreadCount(0);
}

void BM_Merge_Normal(benchmark::State &s) { mergeBench(s, "Normal"); }
void BM_Merge_Multiply(benchmark::State &s) { mergeBench(s, "Multiply"); }
// The half-transparent pair: most pixels take the float blend.
void BM_Merge_HalfTransparent(benchmark::State &s) { mergeBench(s, "Normal", true); }
void BM_Merge_Threads(benchmark::State &s) { mergeBench(s, "Normal", true, int(s.range(0))); }

// memcpy of the merge's two layers: the bandwidth reference for the merge.
void BM_Memcpy_MergeInput(benchmark::State &state) { memcpyBench(state, size_t(kMergeW) * kMergeH * 8 * 2); }

}  // namespace

BENCHMARK(BM_Render_OneToOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_Magnify4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_Reduce025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixman_Stack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy_RenderInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge_Multiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy_MergeInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge_HalfTransparent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_Threads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Merge_Threads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
