// Test fixtures: every test starts from the engine as it is at library load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/alloc.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "document/layer_ops.h"
#include "murlib.h"
#include "outside/image_source.h"

namespace mur::test {

inline void resetEngine() {
  alloc_seam::failAllocation(0);
  source_seam::setReader(nullptr);
  source_seam::setRotation(nullptr);
  g_engine = EngineState{};
}

// A fresh engine, no document.
class FreshEngine : public ::testing::Test {
 protected:
  void SetUp() override { resetEngine(); }
  void TearDown() override { resetEngine(); }
};

// A document of W x H with no layers.
class Document : public FreshEngine {
 protected:
  static constexpr int32_t W = 64, H = 48;
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_CreateImage(nullptr, W, H, 32, 0);
  }
  // A document-sized layer made current.
  void makeCurrent(int32_t slot) {
    ASSERT_EQ(MUR_CreateLayer(slot, W, H), 1);
    MUR_SetLayer(slot);
  }
  uint16_t *px(int32_t slot, int32_t x, int32_t y) {
    return engine().layers.slots[slot].px() + (size_t(y) * W + x) * 4;
  }
  void setPx(int32_t slot, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    uint16_t *p = px(slot, x, y);
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  std::vector<uint16_t> pxv(int32_t slot, int32_t x, int32_t y) {
    const uint16_t *p = px(slot, x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  uint16_t &maskAt(int32_t x, int32_t y) { return engine().mask.plane[size_t(y) * W + x]; }
};

}  // namespace mur::test
