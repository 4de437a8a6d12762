// Undo history through the exports: levels, budgets, recording, undo and
// redo across layers, pauses, queries, the mended faults, and a long random
// history checked against a model.
#include <cstring>
#include <random>
#include <vector>

#include "platform/memory_status.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

constexpr int32_t kW = 24, kH = 16;

class Undo : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, kW, kH, 8, 0);
    ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
    ASSERT_EQ(MUR_CreateLayer(3, kW, kH), 1);
    MUR_SetLayer(2);
    MUR_SetUndoMB(64);
    MUR_SetUndoLevels(20);
    MUR_SetSize(4);
    MUR_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", 0);
    MUR_SetAlpha(100);
    MUR_SetDensity(256);
  }
  std::vector<uint16_t> layer(int32_t slot) {
    const LayerSlot &s = engine().layers.slots[slot];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(kW) * kH * 4);
  }
  std::vector<uint16_t> mask() { return std::vector<uint16_t>(engine().mask.plane.data(), engine().mask.plane.data() + kW * kH); }
  // A whole-document change (nothing widens the changed rectangle).
  void clearTo(uint8_t v) { MUR_Clear(v, v, v, 255); }
  void dab(int32_t x, int32_t y, int32_t grey) { MUR_DrawDabGrit(x, y, grey, grey, grey); }
};

TEST_F(Undo, LevelsZeroKeepsTheBackBufferCurrentAndUndoesNothing) {
  MUR_SetUndoLevels(0);
  clearTo(10);
  MUR_SaveUndoBuffer(1, 0);
  EXPECT_EQ(MUR_CanUndo(), 0);
  EXPECT_EQ(MUR_GetUndoCount(), 0);
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtUnderLayer(3, 3)), 0x0A0A0AFFu);  // the back buffer followed
  MUR_SetUndoLevels(800);
  EXPECT_EQ(engine().undo.levels, 500);
}

TEST_F(Undo, UndoAndRedoRestorePixelsAndMaskAcrossLayerSwitches) {
  const auto start2 = layer(2), start3 = layer(3), startMask = mask();
  dab(5, 5, 0xFF00);
  MUR_SaveUndoBuffer(1, 0);
  const auto after1 = layer(2);
  MUR_InvertMask();
  MUR_SaveUndoBuffer(0, 1);
  const auto maskAfter = mask();
  MUR_SetLayer(3);
  clearTo(200);
  MUR_SaveUndoBuffer(1, 1);
  const auto after3 = layer(3);
  EXPECT_EQ(MUR_GetUndoCount(), 3);

  MUR_SetLayer(2);  // undo switches back to layer 3 for its step
  MUR_Undo();
  EXPECT_EQ(MUR_GetLayerNum(), 3);
  EXPECT_EQ(layer(3), start3);
  MUR_Undo();
  EXPECT_EQ(mask(), startMask);
  MUR_Undo();
  EXPECT_EQ(MUR_GetLayerNum(), 2);
  EXPECT_EQ(layer(2), start2);
  EXPECT_EQ(MUR_CanUndo(), 0);
  EXPECT_EQ(MUR_GetRedoCount(), 3);
  MUR_Redo();
  EXPECT_EQ(layer(2), after1);
  MUR_Redo();
  EXPECT_EQ(mask(), maskAfter);
  MUR_Redo();
  EXPECT_EQ(layer(3), after3);
  EXPECT_EQ(MUR_CanRedo(), 0);
}

TEST_F(Undo, ANewStepDiscardsWhatWasUndone) {
  for (int i = 0; i < 4; ++i) {
    dab(3 + 4 * i, 5, 0x4000 * i);
    MUR_SaveUndoBuffer(1, 0);
  }
  MUR_Undo();
  MUR_Undo();
  EXPECT_EQ(MUR_CanRedo(), 1);
  dab(10, 10, 0xFF00);
  MUR_SaveUndoBuffer(1, 0);
  EXPECT_EQ(MUR_CanRedo(), 0);
  EXPECT_EQ(MUR_GetUndoCount(), 3);
}

TEST_F(Undo, StepsCoverThePaintedAreaOrTheWholeDocument) {
  dab(10, 8, 0xFF00);  // a 4 x 4 dab: columns and rows 8-11
  MUR_SaveUndoBuffer(1, 0);
  const UndoRecord &r = engine().undo.records[0];
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 12);  // the dab's exclusive right, kept inside the document
  EXPECT_EQ(r.bottom, 10);
  clearTo(9);
  MUR_SaveUndoBuffer(1, 0);
  EXPECT_EQ(engine().undo.records[0].right, kW - 1);
  EXPECT_EQ(engine().undo.records[0].bottom, kH - 1);
  EXPECT_EQ(engine().undo.records[1].left, 8);
}

TEST_F(Undo, AZeroBudgetKeepsExactlyOneStep) {
  MUR_SetUndoMB(0);
  engine().undo.automaticBudget = false;  // a fixed budget of nothing
  engine().undo.budgetKB = 0;
  for (int i = 0; i < 3; ++i) {
    clearTo(uint8_t(40 * i));
    MUR_SaveUndoBuffer(1, 1);
  }
  EXPECT_EQ(MUR_GetUndoCount(), 1);
  MUR_Undo();
  EXPECT_EQ(MUR_CanUndo(), 0);
}

TEST_F(Undo, MemoryIsCountedBufferByBuffer) {
  MUR_CreateImage(nullptr, 2048, 2048, 8, 0);
  EXPECT_EQ(MUR_GetCurrentUndoMemory(), 40);  // the back buffer: 40,960 kilobytes
  MUR_CreateImage(nullptr, kW, kH, 8, 0);
  ASSERT_EQ(MUR_CreateLayer(2, kW, kH), 1);
  MUR_SetLayer(2);
  const int32_t base = engine().undo.memoryInUseKB;
  clearTo(1);
  MUR_SaveUndoBuffer(1, 1);  // 384 pixels: 3072 bytes of pixels (3 KB) and 768 of mask (0 KB)
  EXPECT_EQ(engine().undo.memoryInUseKB, base + 3);
  MUR_SetUndoMB(3);
  EXPECT_EQ(MUR_GetTotalUndoMemory(), 3);
  MUR_SetUndoMB(INT32_MAX);  // computed in 64 bits: the largest budget, not a wrapped one
  EXPECT_EQ(engine().undo.budgetKB, INT32_MAX);
}

TEST_F(Undo, PauseStopsEverythingUntilResumedOrCleared) {
  clearTo(5);
  MUR_SaveUndoBuffer(1, 0);
  MUR_PauseUndo();
  const auto painted = layer(2);
  MUR_Undo();
  EXPECT_EQ(layer(2), painted);
  clearTo(6);
  MUR_SaveUndoBuffer(1, 0);
  EXPECT_EQ(MUR_GetUndoCount(), 1);
  MUR_ResumeUndo();
  MUR_Undo();
  EXPECT_NE(layer(2), painted);
  MUR_PauseUndo();
  MUR_ClearUndo();
  EXPECT_FALSE(engine().undo.paused);
  EXPECT_EQ(MUR_GetUndoCount(), 0);
}

TEST_F(Undo, MemoryExhaustedWhileRecordingRecordsNothingButFollowsThePicture) {
  MUR_SetUndoLevels(1);  // one place: its copy is the last one tried
  clearTo(77);
  alloc_seam::failAllocation(1);
  MUR_SaveUndoBuffer(1, 0);
  alloc_seam::failAllocation(0);
  EXPECT_EQ(MUR_GetUndoCount(), 0);
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtUnderLayer(0, 0)), 0x4D4D4DFFu);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(Undo, ReduceGivesBackTheOldestPixelSteps) {
  for (int i = 0; i < 3; ++i) {
    clearTo(uint8_t(i + 1));
    MUR_SaveUndoBuffer(1, 0);
  }
  MUR_InvertMask();
  MUR_SaveUndoBuffer(0, 1);  // a mask-only step is passed over
  MUR_ReduceUndo(1);
  EXPECT_EQ(MUR_GetUndoCount(), 3);
  EXPECT_FALSE(engine().undo.records[3].holdsData());
  MUR_ReduceUndo(1000);
  EXPECT_EQ(MUR_GetUndoCount(), 1);
  EXPECT_TRUE(engine().undo.records[0].mask);
}

TEST_F(Undo, CreateLayerGivesBackHistoryWhenMemoryRunsOut) {
  clearTo(3);
  MUR_SaveUndoBuffer(1, 0);
  ASSERT_EQ(MUR_GetUndoCount(), 1);
  alloc_seam::failAllocation(1);
  EXPECT_EQ(MUR_CreateLayer(4, kW, kH), 1);  // second try after the history gave memory back
  EXPECT_EQ(MUR_GetUndoCount(), 0);
}

// Faults a host can reach: each leaves the history usable and copies nothing
// outside a buffer.
TEST_F(Undo, StepsWithoutTheirLayerAreSkippedButCounted) {
  MUR_SetLayer(3);
  clearTo(50);
  MUR_SaveUndoBuffer(1, 0);
  MUR_SetLayer(2);
  clearTo(60);
  MUR_SaveUndoBuffer(1, 0);
  MUR_DeleteLayer(3);
  MUR_Undo();  // layer 2's step
  MUR_Undo();  // layer 3 is gone: passed over, but counted
  EXPECT_EQ(MUR_GetRedoCount(), 2);
  EXPECT_EQ(MUR_CanUndo(), 0);
  // Re-created at the document's size the layer is valid again. The redo
  // over the passed-over step passes over it too (its copy holds the older
  // picture); the next undo then takes the step into the new layer.
  ASSERT_EQ(MUR_CreateLayer(3, kW, kH), 1);
  MUR_SetLayer(3);
  clearTo(99);
  MUR_SetLayer(2);
  MUR_Redo();
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtLayer(0, 0, 3)), 0x636363FFu);
  MUR_Redo();
  EXPECT_EQ(uint32_t(MUR_GetRGBAAtLayer(0, 0, 2)), 0x3C3C3CFFu);
  MUR_Undo();
  MUR_Undo();
  EXPECT_EQ(MUR_GetLayerNum(), 3);
  EXPECT_EQ(MUR_GetRGBAAtLayer(0, 0, 3), 0);  // layer 3 as it was before its step
}

TEST_F(Undo, NothingToSaveRecordsNothing) {
  clearTo(5);
  MUR_SaveUndoBuffer(1, 0);
  MUR_SaveUndoBuffer(0, 0);
  EXPECT_EQ(MUR_GetUndoCount(), 1);
  EXPECT_EQ(MUR_CanUndo(), 1);
}

TEST_F(Undo, StaleLayersAndDeletedDocumentsAreLeftAlone) {
  MUR_NewSize(nullptr, kW * 2, kH, 8, 0);  // layer 2 keeps its old size
  MUR_SetUndoLevels(5);
  MUR_SaveUndoBuffer(1, 1);  // the pixel part is skipped, the mask part kept
  EXPECT_EQ(MUR_GetUndoCount(), 1);
  EXPECT_FALSE(engine().undo.records[0].pixels);
  MUR_Undo();
  MUR_Redo();
  MUR_DeleteImage();
  MUR_SaveUndoBuffer(1, 1);
  MUR_Undo();
  MUR_Redo();
  MUR_ClearUndo();
  EXPECT_EQ(MUR_GetUndoCount(), 0);
  MUR_SetLayer(2);
  MUR_SaveUndoBuffer(1, 0);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST(UndoMemoryStatus, ReadsTheKernelsEstimates) {
  const char *meminfo =
      "MemTotal:       16000000 kB\nMemFree:          100000 kB\nMemAvailable:    8000000 kB\n"
      "SwapFree:         500000 kB\nCommitLimit:     9000000 kB\nCommitted_AS:    8500000 kB\n";
  EXPECT_EQ(platform::availableMemoryKB(meminfo, 0), 8000000);  // physical is the smaller
  EXPECT_EQ(platform::availableMemoryKB(meminfo, 2), 500000);   // strict accounting: what is left to commit
  EXPECT_EQ(platform::availableMemoryKB("CommitLimit: 1 kB\nCommitted_AS: 9 kB\nMemAvailable: 5 kB\n", 2), 0);
  EXPECT_EQ(platform::availableMemoryKB("nothing here", 0), 0);
  EXPECT_GT(platform::availableMemoryKB(), 0);
}

// A long random history of painting, undo, redo and layer switches against a
// model that keeps every picture: nothing is ever lost or mixed up.
TEST_F(Undo, RandomHistoryMatchesAModel) {
  struct State {
    std::vector<uint16_t> l2, l3, m;
  };
  std::mt19937 rng(2024);
  std::vector<State> states{{layer(2), layer(3), mask()}};
  size_t at = 0;  // states[at] is the picture now; later ones can be redone
  const auto current = [&] { return State{layer(2), layer(3), mask()}; };
  for (int step = 0; step < 400; ++step) {
    const int op = int(rng() % 10);
    if (op < 5) {
      const bool onMask = rng() % 4 == 0;
      if (onMask)
        MUR_InvertMask();
      else if (rng() % 2)
        dab(int32_t(rng() % kW), int32_t(rng() % kH), int32_t(rng() & 0xFF00));
      else
        clearTo(uint8_t(rng()));
      MUR_SaveUndoBuffer(onMask ? 0 : 1, onMask ? 1 : 0);
      states.resize(at + 1);
      states.push_back(current());
      ++at;
      // Levels limit how far back the model may go.
      if (states.size() > 21) states.erase(states.begin()), --at;
    } else if (op < 7) {
      const bool can = MUR_CanUndo() != 0;
      ASSERT_EQ(can, at > 0) << step;
      MUR_Undo();
      if (can) --at;
    } else if (op < 9) {
      const bool can = MUR_CanRedo() != 0;
      ASSERT_EQ(can, at + 1 < states.size()) << step;
      MUR_Redo();
      if (can) ++at;
    } else {
      MUR_SetLayer(rng() % 2 ? 2 : 3);
    }
    const State now = current();
    ASSERT_EQ(now.l2, states[at].l2) << "step " << step;
    ASSERT_EQ(now.l3, states[at].l3) << "step " << step;
    ASSERT_EQ(now.m, states[at].m) << "step " << step;
  }
}

}  // namespace
}  // namespace mur::test
