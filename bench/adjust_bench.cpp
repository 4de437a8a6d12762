// The pre and post filters on a 3840 x 2160 partly transparent picture, in
// 8-bit and 16-bit form, on one thread and on all. Each iteration starts from
// the same bytes, copied in outside the timing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "murlib.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kW = 3840, kH = 2160;

const std::vector<uint8_t> &picture32() {
  static const std::vector<uint8_t> p = makePicture(kW, kH, 11, true);
  return p;
}

const std::vector<uint16_t> &picture64() {
  static const std::vector<uint16_t> p = [] {
    std::vector<uint16_t> wide(picture32().size());
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = uint16_t(picture32()[i] * 257);
    return wide;
  }();
  return p;
}

template <class T>
void run(benchmark::State &state, const std::vector<T> &start, void (*filter)(void *, int32_t, int32_t)) {
  MUR_SetThreadCount(int32_t(state.range(0)));
  std::vector<T> buf(start.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(buf.data(), start.data(), start.size() * sizeof(T));
    state.ResumeTiming();
    filter(buf.data(), kW, kH);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
  MUR_SetThreadCount(0);
}

void BM_PreFilter_RGBA32(benchmark::State &state) { run(state, picture32(), MUR_AdjustRGBA32PreFilter); }
void BM_PostFilter_RGBA32(benchmark::State &state) { run(state, picture32(), MUR_AdjustRGBA32PostFilter); }
void BM_PreFilter_RGBA64(benchmark::State &state) { run(state, picture64(), MUR_AdjustRGBA64PreFilter); }
void BM_PostFilter_RGBA64(benchmark::State &state) { run(state, picture64(), MUR_AdjustRGBA64PostFilter); }

}  // namespace

// 1: one thread; 0: every core.
BENCHMARK(BM_PreFilter_RGBA32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PostFilter_RGBA32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreFilter_RGBA64)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PostFilter_RGBA64)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
