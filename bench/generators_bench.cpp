// The script library's generators on a 1920 x 1080 picture: a field
// generator (the plasma: lattice noise, then the style) and a shape
// generator (cairo circles into coverage, then the style), on one thread
// and on all.
#include <benchmark/benchmark.h>

#include <vector>

#include "murlib.h"
#include "outside/script_gen/generators.h"

namespace bench {
namespace {

constexpr int kW = 1920, kH = 1080;

void run(benchmark::State &state, bool (*generate)(uint8_t *, int32_t, int32_t, const int32_t *),
         std::initializer_list<std::pair<int, int32_t>> set) {
  MUR_SetThreadCount(int32_t(state.range(0)));
  std::vector<uint8_t> picture(size_t(kW) * kH * 4, 90);
  int32_t values[20] = {};
  for (int slot = 0; slot < 20; ++slot) values[slot] = 255;  // colour slots white
  for (auto [slot, v] : set) values[slot] = v;
  for (auto _ : state) {
    generate(picture.data(), kW, kH, values);
    benchmark::DoNotOptimize(picture.data());
  }
  MUR_SetThreadCount(0);
}

void BM_Generator_Plasma(benchmark::State &state) { run(state, mur::isl::plasmaEffect, {{11, 12}, {3, 7}, {4, 250}, {12, 0}}); }

void BM_Generator_Circles(benchmark::State &state) {
  run(state, mur::isl::circlesEffect,
      {{14, 12}, {3, 7}, {4, 200}, {5, 40}, {18, 50}, {7, 3}, {17, 50}, {15, 0}, {16, 0}});
}

BENCHMARK(BM_Generator_Plasma)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generator_Circles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
