// The menu's composite effects: chains of own filters, library calls and
// merges, on flat colours, within the selection, and into layers of
// another size than the document.
#include "document/menu_fixture.h"

namespace mur::test {
namespace {

using Composites = Menu;

// The composites whose every step keeps a flat picture flat (the other two
// add noise or scribbles).
constexpr const char *kFlatKeeping[] = {
    "Charcoal", "Color Pencil", "Color Pencil 2", "Crayon",     "Contrast Mask", "Photo Pop",
    "Photo Detailer", "Radiant", "Radiant 2",   "Glow",       "Edge3",         "Emboss3",
    "Outliner 1", "Outliner 2", "Drop Shadow",
};

TEST_F(Composites, AFlatColourStaysFlat) {
  for (const char *name : kFlatKeeping)
    for (int32_t option1 : {0, 1}) {
      SetUp();
      paintFlat(120, 80, 200);
      MenuCall c;
      c.name = name;
      c.option1 = option1;
      ASSERT_EQ(run(c), 1) << name;
      EXPECT_TRUE(flat()) << name << " option1 " << option1;
      EXPECT_EQ(at(5, 5, 3), 255) << name;  // an opaque picture stays opaque
    }
}

TEST_F(Composites, ExactResultsOnAFlatColour) {
  // Glow: the inverted colour, unblurred on a flat picture, merged by
  // "Subtract" (s + d - 1): c + (1 - c) - 1 leaves black, alpha kept.
  paintFlat(200, 100, 60);
  MenuCall glow;
  glow.name = "Glow";
  run(glow);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(at(9, 9, k), 0) << k;
  EXPECT_EQ(at(9, 9, 3), 255);
  // Drop Shadow with no offset: the shadow lies wholly under the opaque
  // layer, which is laid back over it unchanged.
  SetUp();
  paintFlat(200, 100, 60);
  const auto before = layer();
  MenuCall shadow;
  shadow.name = "Drop Shadow";
  shadow.amount[3] = 1000;
  run(shadow);
  EXPECT_EQ(layer(), before);
}

TEST_F(Composites, DropShadowFallsAtItsOffset) {
  paintFlat(0, 0, 0, 0);
  for (int32_t y = 10; y < 20; ++y)
    for (int32_t x = 10; x < 20; ++x) set8(x, y, 250, 250, 250, 255);
  MenuCall c;
  c.name = "Drop Shadow";
  c.amount[0] = 600;  // 12 pixels right: 64 x 0.6 x 2 - 64
  c.amount[1] = 500;  // no vertical offset
  c.amount[2] = 0;    // the least blur
  c.amount[3] = 1000;
  run(c);
  EXPECT_EQ(at(15, 15, 0), 250);  // the shape laid back over its shadow
  EXPECT_EQ(at(15, 15, 3), 255);
  EXPECT_EQ(at(27, 15, 0), 0);  // the shadow beyond the shape: black
  EXPECT_GT(at(27, 15, 3), 200);
  EXPECT_EQ(at(5, 15, 3), 0);   // nothing to the left
  EXPECT_EQ(at(27, 40, 3), 0);  // nor below
}

TEST_F(Composites, NoisyCompositesRepeatAndKeepToTheSelection) {
  for (const char *name : {"Pointillism", "Watercolor and Ink"}) {
    SetUp();
    maskLeftHalf();
    const auto before = layer();
    MenuCall c;
    c.name = name;
    run(c);
    EXPECT_TRUE(leftHalfSame(before)) << name;
    EXPECT_NE(layer(), before) << name;
    const auto once = layer();
    SetUp();
    maskLeftHalf();
    run(c);
    EXPECT_EQ(layer(), once) << name;
  }
}

// A layer of another size than the document takes the merge where the two
// overlap; beyond the document it keeps its pixels.
TEST_F(Composites, MergesIntoALayerOfAnotherSizeCoverTheOverlap) {
  for (auto [w, h] : {std::pair{80, 60}, std::pair{40, 30}}) {
    SetUp();
    ASSERT_EQ(MUR_CreateLayer(5, w, h), 1);
    LayerSlot &slot = engine().layers.slots[5];
    for (size_t i = 0; i < size_t(w) * h * 4; ++i) slot.px()[i] = uint16_t((i % 4 == 3 ? 255 : 90 + i % 3 * 40) << 8);
    const std::vector<uint16_t> before(slot.px(), slot.px() + size_t(w) * h * 4);
    MUR_SetLayer(5);
    MenuCall c;
    c.name = "Glow";
    ASSERT_EQ(run(c), 1);
    bool changedInside = false, changedOutside = false;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k) {
          const size_t i = (size_t(y) * w + x) * 4 + k;
          (x < W && y < H ? changedInside : changedOutside) |= slot.px()[i] != before[i];
        }
    EXPECT_TRUE(changedInside) << w;
    EXPECT_FALSE(changedOutside) << w;
  }
}

}  // namespace
}  // namespace mur::test
