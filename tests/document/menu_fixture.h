// A document with a current layer and both 32-bit work buffers, for the
// effects menu's tests: calls with every setting named, and the layer's
// pixels read back as 8-bit values.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {

struct MenuCall {
  const char *name = "";
  int32_t seed = 0;
  int32_t amount[6] = {500, 500, 500, 500, 500, 500};
  int32_t option1 = 0, option2 = 0;
  int32_t switches[6] = {};
  int32_t red = 200, green = 60, blue = 30;
  std::string path;
};

class Menu : public Document {
 protected:
  static constexpr int32_t kSlot = 2;
  void SetUp() override {
    Document::SetUp();
    makeCurrent(kSlot);
    paintPattern();
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
  }
  // Colour that varies across the layer, alpha 255 or 128 in stripes.
  void paintPattern() {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        set8(x, y, (x * 5 + y * 3) % 256, (x * y) % 256, ((x / 8 + y / 8) % 2) * 200 + 20, x % 16 < 12 ? 255 : 128);
  }
  void paintFlat(int32_t r, int32_t g, int32_t b, int32_t a = 255) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) set8(x, y, r, g, b, a);
  }
  void set8(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a) {
    setPx(kSlot, x, y, uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8), uint16_t(a << 8));
  }
  // The 8-bit value of channel c at (x, y).
  int32_t at(int32_t x, int32_t y, int c) { return px(kSlot, x, y)[c] >> 8; }
  int32_t run(const MenuCall &c) {
    return MUR_IPLImageProcess(0, c.name, c.seed, c.amount[0], c.amount[1], c.amount[2], c.amount[3], c.amount[4],
                               c.amount[5], c.option1, c.option2, c.switches[0], c.switches[1], c.switches[2],
                               c.switches[3], c.switches[4], c.switches[5], c.red, c.green, c.blue, c.path.c_str());
  }
  std::vector<uint16_t> layer() {
    const LayerSlot &s = engine().layers.slots[kSlot];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(s.width) * size_t(s.height) * 4);
  }
  // Every pixel of the layer the same.
  bool flat() {
    const auto l = layer();
    for (size_t i = 4; i < l.size(); ++i)
      if (l[i] != l[i % 4]) return false;
    return true;
  }
  // The left half of the document masked out.
  void maskLeftHalf() {
    MUR_EnableMask(1);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W / 2; ++x) maskAt(x, y) = 0;
  }
  bool leftHalfSame(const std::vector<uint16_t> &before) {
    const auto now = layer();
    for (int32_t y = 0; y < H; ++y)
      for (size_t i = 0; i < size_t(W / 2) * 4; ++i)
        if (now[size_t(y) * W * 4 + i] != before[size_t(y) * W * 4 + i]) return false;
    return true;
  }
  // An image script in the scratch folder.
  std::string script(const std::string &name, const std::string &body) {
    const std::string path = dir.file(name);
    std::ofstream(path) << "#murlib-image-script 1\n" << body;
    return path;
  }
  ScratchDir dir;
};

}  // namespace mur::test
