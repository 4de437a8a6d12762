// Masked loads and clears follow a mask plane built through the mask exports.
#include "core/pixel_formats.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

class MaskedLoads : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
  }
};

TEST_F(MaskedLoads, SelectionBuiltFromAColourMasksTheLoad) {
  // Mask the left half fully (strength 255 gives value 0), the rest stays selected.
  std::vector<uint8_t> picker(size_t(W) * H * 4, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W / 2; ++x) picker[(size_t(y) * W + x) * 4] = 7;
  MUR_CreateMaskFromRGBAImageColor(picker.data(), 7, 0, 0, 255);
  std::vector<uint8_t> src(size_t(W) * H * 4, 200);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{0, 0, 0, 0}));
  EXPECT_EQ(pxv(2, W - 1, 0), (std::vector<uint16_t>{51200, 51200, 51200, 51200}));
  MUR_LoadRGBA32(src.data(), W * 4, 0);  // unmasked load ignores the plane
  EXPECT_EQ(pxv(2, 0, 0)[3], 51200);
}

TEST_F(MaskedLoads, PartialSelectionFromAPlaneCopyMixes) {
  std::vector<uint16_t> plane(size_t(W) * H, 0x80FF);
  EXPECT_EQ(MUR_SetMaskData16(plane.data()), W * H * 2);
  setPx(2, 0, 0, 1000, 1000, 1000, 40000);
  std::vector<uint8_t> src(size_t(W) * H * 4, 100);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  const uint32_t c = 33023;  // (129 * 65535) >> 8
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{weightedMix(100, 1000, c), weightedMix(100, 1000, c),
                                                 weightedMix(100, 1000, c), weightedMix(100, 40000, c)}));
  // Inverting the mask (0x7F00: high byte 127) changes the coverage the next load sees.
  MUR_InvertMask();
  MUR_Clear(0, 0, 0, 0);
  MUR_ClearMasked(255, 255, 255, 255);
  EXPECT_EQ(pxv(2, 1, 1), (std::vector<uint16_t>{weightedMix(255, 0, 0x7F00), weightedMix(255, 0, 0x7F00),
                                                 weightedMix(255, 0, 0x7F00), 65535}));
}

TEST_F(MaskedLoads, ClearedMaskSelectsEverythingAgain) {
  MUR_ClearMask(65280, 65280, 65280);  // fully masked
  std::vector<uint8_t> src(size_t(W) * H * 4, 100);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  EXPECT_EQ(pxv(2, 3, 3)[3], 0);
  MUR_ClearMask(0, 0, 0);
  MUR_LoadRGBA32(src.data(), W * 4, 1);
  EXPECT_EQ(pxv(2, 3, 3)[3], 25600);
}

}  // namespace
}  // namespace mur::test
