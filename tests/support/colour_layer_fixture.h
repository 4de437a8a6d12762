// A document with a current layer in slot 2 filled with one colour, pixels
// set in 8 bits, for the fill and wand tests.
#pragma once

#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {

struct RGBA {
  uint8_t r, g, b, a;
};

class ColourLayer : public Document {
 protected:
  virtual RGBA background() const { return {0, 0, 255, 255}; }
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    fillLayer(background());
  }
  void fillLayer(RGBA c) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) set(x, y, c);
  }
  void set(int32_t x, int32_t y, RGBA c) {
    setPx(engine().layers.currentNumber, x, y, uint16_t(c.r << 8), uint16_t(c.g << 8), uint16_t(c.b << 8),
          uint16_t(c.a << 8));
  }
  std::vector<uint16_t> current(int32_t x, int32_t y) { return pxv(engine().layers.currentNumber, x, y); }
  std::vector<uint16_t> layerCopy() {
    const uint16_t *p = engine().layers.current->px();
    return std::vector<uint16_t>(p, p + size_t(W) * H * 4);
  }
  // Document indices whose mask value is not 0xFFFF.
  std::vector<size_t> selected() {
    std::vector<size_t> out;
    for (size_t i = 0; i < size_t(W) * H; ++i)
      if (engine().mask.plane[i] != 0xFFFF) out.push_back(i);
    return out;
  }
  static size_t at(int32_t x, int32_t y) { return size_t(y) * W + x; }
};

using Indices = std::vector<size_t>;

}  // namespace mur::test
