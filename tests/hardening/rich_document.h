// The check the hardening tables make after every call: the document
// still renders, merges and undoes.
#pragma once

#include <gtest/gtest.h>

#include "hardening/call_context.h"

namespace mur::test::hardening {

using namespace mur::hardening;

// Every test starts and ends with the engine as it is at library load.
class FreshHardenedEngine : public ::testing::Test {
 protected:
  void SetUp() override { freshEngine(); }
  void TearDown() override {
    resetProcessState();
    freshEngine();
  }
};

// A render, a merge and an undo: none may fail or leave a failure text.
inline void expectUsable(const char *after) {
  alloc_seam::failAllocation(0);
  MUR_SetLastError("");
  // The call may have re-sized the document: the host's buffers follow it.
  const int32_t w = engine().doc.width, h = engine().doc.height;
  std::vector<uint8_t> view(size_t(w) * 3 * h + 1);
  std::vector<uint16_t> merged(size_t(w) * h * 4 + 1);
  MUR_SetViewSize(w, h);
  MUR_Render(view.data(), w * 3, 0, 0, w, h);
  MUR_Merge(merged.data());
  MUR_MergeLayer(kNormal, kBackground);
  MUR_Undo();
  EXPECT_STREQ(MUR_GetLastError(), "") << "the document after " << after;
}

}  // namespace mur::test::hardening
