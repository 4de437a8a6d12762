// Recording and undoing steps: a 100 x 100 step must cost the same on a
// small and a large document (only the rectangle is copied); a step of the
// whole document against a memcpy of the layer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/engine_state.h"
#include "murlib.h"

namespace bench {
namespace {

void setUpDocument(int side) {
  MUR_DeleteImage();
  MUR_CreateImage(nullptr, side, side, 64, 0);
  MUR_CreateLayer(2, side, side);
  MUR_SetLayer(2);
  MUR_SetUndoMB(512);
  MUR_SetUndoLevels(50);
}

// One step: a 100 x 100 change marked as the changed rectangle, recorded,
// then undone and redone, so the history stays the same size.
void BM_Undo_Step100(benchmark::State &state) {
  const int side = int(state.range(0));
  setUpDocument(side);
  MUR_SaveUndoBuffer(1, 0);
  for (auto _ : state) {
    mur::engine().undo.changed = mur::Rect{side / 2, side / 2, side / 2 + 99, side / 2 + 99};
    MUR_SaveUndoBuffer(1, 0);
    MUR_Undo();
    MUR_Redo();
  }
  state.SetLabel("record + undo + redo of 100 x 100");
  MUR_DeleteImage();
}
BENCHMARK(BM_Undo_Step100)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_Undo_WholeDocument(benchmark::State &state) {
  setUpDocument(2048);
  MUR_SetUndoLevels(2);
  for (auto _ : state) MUR_SaveUndoBuffer(1, 0);  // the changed rectangle is empty: the whole document
  state.SetBytesProcessed(int64_t(state.iterations()) * 2048 * 2048 * 8);
  MUR_DeleteImage();
}
BENCHMARK(BM_Undo_WholeDocument)->Unit(benchmark::kMillisecond);

void BM_Memcpy_Layer2048(benchmark::State &state) {
  std::vector<uint16_t> a(size_t(2048) * 2048 * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2048 * 2048 * 8);
}
BENCHMARK(BM_Memcpy_Layer2048)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
