/*
 * Exercises the table of layer slots through the exported calls that create, configure, select,
 * swap, copy and delete layers, and checks pixels and records directly. The current layer is a
 * pointer to a position in the table, so swapping or deleting changes what it refers to without
 * moving it. Setting options does more than store values: it also recomputes the top slot and
 * makes or releases the texture plane. Layer creation is tied to the undo history, which can give
 * up memory when an allocation fails.
 */
#include <cstring>
#include <string>

#include "core/layers.h"
#include "document/layer_ops.h"
#include "history/undo.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Layers = Document;

TEST_F(Layers, CreationFillsBackgroundWhiteOthersTransparentAndStartsAfresh) {
  ASSERT_EQ(MUR_CreateLayer(1, W, H), 1);
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  EXPECT_EQ(pxv(1, 5, 5), (std::vector<uint16_t>{65535, 65535, 65535, 65535}));
  EXPECT_EQ(pxv(2, W - 1, H - 1), (std::vector<uint16_t>{0, 0, 0, 0}));
  // A dirty pixel shows that creating the slot again clears it even though the buffer stays the
  // same.
  setPx(2, 3, 3, 1, 2, 3, 4);
  const uint16_t *before = engine().layers.slots[2].px();
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  EXPECT_EQ(engine().layers.slots[2].px(), before);  // same size: the buffer is re-used
  EXPECT_EQ(pxv(2, 3, 3), (std::vector<uint16_t>{0, 0, 0, 0}));
  // Another size replaces the buffer: the stride is 10 x 4 = 40 and 5 rows make 200 elements. The
  // slot was already in use, so the layer count stays at 2.
  ASSERT_EQ(MUR_CreateLayer(2, 10, 5), 1);
  EXPECT_EQ(engine().layers.slots[2].stride, 40);
  EXPECT_EQ(engine().layers.slots[2].pixels.size(), 200u);
  EXPECT_EQ(MUR_GetLayerCount(), 2);
}

TEST_F(Layers, SlotNumbersOutsideTheTableAndBadSizesCreateNothing) {
  // The first three cases have a bad slot number, the last two a valid slot with a negative side.
  for (auto [slot, w, h] : {std::tuple{64, W, H}, {-1, W, H}, {1000, W, H}, {3, -1, H}, {3, W, -7}}) {
    EXPECT_EQ(MUR_CreateLayer(slot, w, h), 0) << slot;
  }
  EXPECT_EQ(MUR_GetLayerCount(), 0);
  // Larger than any document: refused, the sizes are stored and the slot stays empty.
  EXPECT_EQ(MUR_CreateLayer(4, 20000, 20000), 0);
  EXPECT_FALSE(engine().layers.slots[4].hasPixels());
  // A stored width therefore does not prove that a slot has pixels; hasPixels() has to be asked.
  EXPECT_EQ(engine().layers.slots[4].width, 20000);
}

TEST_F(Layers, FailedAllocationGivesBackUndoMemoryAndTriesAgain) {
  // One recorded step of the whole document.
  ASSERT_EQ(MUR_CreateLayer(5, W, H), 1);
  MUR_SetLayer(5);
  // The history needs a memory limit and at least one level before the save can record a step that
  // the failed allocation can later give back.
  MUR_SetUndoMB(16);
  MUR_SetUndoLevels(1);
  MUR_SaveUndoBuffer(1, 0);
  ASSERT_EQ(MUR_GetUndoCount(), 1);
  const int32_t inUse = engine().undo.memoryInUseKB;
  alloc_seam::failAllocation(1);
  EXPECT_EQ(MUR_CreateLayer(2, W, H), 1);  // second try after the history gave memory back
  EXPECT_EQ(MUR_GetUndoCount(), 0);
  // The given-back step was charged at ten bytes per pixel of the whole document, in whole KB.
  EXPECT_EQ(engine().undo.memoryInUseKB, inUse - W * H * 10 / 1024);

  // Nothing left to give back: 0, the slot stays empty with the sizes stored.
  alloc_seam::failAllocation(1);
  // The armed failure strikes once, so a second try would have succeeded. The result 0 shows that
  // none is made when the history has nothing to release.
  EXPECT_EQ(MUR_CreateLayer(3, 7, 9), 0);
  EXPECT_FALSE(engine().layers.slots[3].hasPixels());
  EXPECT_EQ(engine().layers.slots[3].width, 7);
  EXPECT_EQ(engine().layers.slots[3].stride, 28);
}

TEST_F(Layers, OptionsResolveModesAndOpacity) {
  // Percent is scaled to 256 and cut to a whole number: 1 % is 2.56 and becomes 2. Mode names
  // match by exact case, so "multiply" resolves to mode 0, yet the text is stored as it was given.
  // A null name is stored as an empty one.
  struct Case { int32_t percent; const char *name; uint16_t opacity; int32_t mode; const char *stored; } cases[] = {
      {100, "Multiply", 256, 1, "Multiply"},
      {50, "multiply", 128, 0, "multiply"},
      {1, "Layer Mask", 2, 39, "Layer Mask"},
      {0, "Luminance Alpha Invert", 0, 41, "Luminance Alpha Invert"},
      {100, nullptr, 256, 0, ""},
      {100, "", 256, 0, ""},
  };
  for (const auto &c : cases) {
    MUR_SetLayerOptions(3, 1, 0, c.percent, c.name);
    const auto &s = engine().layers.slots[3];
    EXPECT_EQ(s.opacity, c.opacity) << c.percent;
    EXPECT_EQ(s.mode, c.mode) << (c.name ? c.name : "null");
    EXPECT_STREQ(s.modeName, c.stored);
  }
  // A name of up to 49 characters is stored even if no mode has it. From 50 characters on it is
  // dropped to an empty name, not shortened.
  const std::string sixty(60, 'a'), fortyNine(49, 'b'), fifty(50, 'c');
  MUR_SetLayerOptions(3, 1, 1, 100, sixty.c_str());
  EXPECT_STREQ(engine().layers.slots[3].modeName, "");
  MUR_SetLayerOptions(3, 1, 1, 100, fortyNine.c_str());
  EXPECT_EQ(std::string(engine().layers.slots[3].modeName), fortyNine);
  MUR_SetLayerOptions(3, 1, 1, 100, fifty.c_str());
  EXPECT_STREQ(engine().layers.slots[3].modeName, "");
  EXPECT_EQ(engine().layers.slots[3].alphaLocked, 1);
  // Both values have a low byte of 0. The lock was on before this call, so reading the full value
  // would have left it set.
  MUR_SetLayerOptions(3, 0x100, 0x200, 100, "Normal");  // flags are read from the low byte
  EXPECT_EQ(engine().layers.slots[3].visible, 0);
  EXPECT_EQ(engine().layers.slots[3].alphaLocked, 0);
}

TEST_F(Layers, TopSlotIsRecomputedOnlyBySettingOptions) {
  for (int s : {1, 2, 5}) MUR_CreateLayer(s, W, H);
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");
  EXPECT_EQ(engine().layers.topSlot, 5);
  // Deleting leaves topSlot at 5, now an empty slot, until the next options call looks for the
  // highest slot with pixels.
  MUR_DeleteLayer(5);
  EXPECT_EQ(engine().layers.topSlot, 5);
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");
  EXPECT_EQ(engine().layers.topSlot, 2);
  for (int s : {1, 2}) MUR_DeleteLayer(s);
  // With no layer left the search falls back to 1, even though slot 1 is empty too.
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");
  EXPECT_EQ(engine().layers.topSlot, 1);
}

TEST_F(Layers, SelectionRefusesEmptySlotsAndFillsTheBackBuffer) {
  makeCurrent(2);
  setPx(2, 1, 1, 10, 20, 30, 40);
  // An empty slot and numbers outside the table are refused, and the earlier selection stays.
  MUR_SetLayer(7);
  MUR_SetLayer(-3);
  MUR_SetLayer(64);
  EXPECT_EQ(MUR_GetLayerNum(), 2);
  // setPx writes straight into the slot, so the back buffer is refreshed only by selecting the
  // layer again.
  MUR_SetLayer(2);
  EXPECT_EQ(engine().undo.backPixels[(1 * W + 1) * 4 + 3], 40);
  // Deleting the current layer leaves it current; operations on it then do nothing.
  MUR_DeleteLayer(2);
  EXPECT_EQ(MUR_GetLayerNum(), 2);
  EXPECT_EQ(MUR_GetRed64(1, 1), 0);
  // Nothing is compared here: the call only has to return although the current slot has no pixels.
  MUR_Clear(1, 2, 3, 4);
}

TEST_F(Layers, PausedHistoryKeepsTheBackBuffer) {
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  setPx(2, 0, 0, 9, 9, 9, 9);
  // While the history is paused, selection skips the copy, so the back buffer's first alpha stays
  // 0 instead of becoming 9.
  engine().undo.paused = true;
  MUR_SetLayer(2);
  EXPECT_EQ(engine().undo.backPixels[3], 0);
}

TEST_F(Layers, SwapExchangesWholeRecordsAndTwiceRestores) {
  MUR_CreateLayer(2, W, H);
  MUR_CreateLayer(3, W, H);
  setPx(2, 0, 0, 1, 1, 1, 1);
  MUR_SetLayerOptions(2, 1, 0, 50, "Screen");
  MUR_SetLayerOptions(3, 0, 1, 100, "Darken");
  MUR_SetLayer(2);
  const uint16_t *p2 = engine().layers.slots[2].px();
  MUR_SwapLayers(2, 3);
  EXPECT_EQ(engine().layers.slots[3].px(), p2);
  EXPECT_EQ(engine().layers.slots[3].mode, 2);
  EXPECT_EQ(engine().layers.slots[2].mode, 3);
  EXPECT_EQ(engine().layers.current, &engine().layers.slots[2]);  // the position, now the other layer
  // Slot 2 now holds the blank layer that was in slot 3, so the current layer reads 0 instead of
  // 1.
  EXPECT_EQ(MUR_GetRed64(0, 0), 0);
  MUR_SwapLayers(2, 3);
  EXPECT_EQ(engine().layers.slots[2].px(), p2);
  EXPECT_EQ(engine().layers.slots[2].opacity, 128);
  // If either number lies outside the table, nothing is exchanged.
  MUR_SwapLayers(2, 64);
  MUR_SwapLayers(-1, 2);
  EXPECT_EQ(engine().layers.slots[2].px(), p2);
}

TEST_F(Layers, WholeLayerCopiesUseTheDocumentSize) {
  MUR_CreateLayer(2, W, H);
  MUR_CreateLayer(3, W, H);
  setPx(2, W - 1, H - 1, 1, 2, 3, 4);
  std::vector<uint16_t> buf(size_t(W) * H * 4, 0);
  MUR_GetLayerData(buf.data(), 2);
  // The last element is the alpha of the bottom right pixel, so the copy reached the end of the
  // document.
  EXPECT_EQ(buf[buf.size() - 1], 4);
  buf[0] = 77;
  MUR_SetLayerData(buf.data(), 3);
  EXPECT_EQ(pxv(3, 0, 0)[0], 77);
  EXPECT_EQ(pxv(3, W - 1, H - 1)[2], 3);
  // The source comes first and the destination second: slot 2 receives the 77 written to slot 3.
  MUR_CopyLayerData(3, 2);
  EXPECT_EQ(pxv(2, 0, 0)[0], 77);
  MUR_CopyLayerData(3, 9);  // empty destination
  MUR_GetLayerData(nullptr, 2);
  MUR_SetLayerData(nullptr, 2);
  MUR_GetLayerData(buf.data(), 9);
}

TEST_F(Layers, DataExtentsAreInclusiveAndUntouchedForEmptySlots) {
  MUR_CreateLayer(2, W, H);
  int32_t l = -9, t = -9, r = -9, b = -9;
  MUR_FindDataExtentsLayer(9, &l, &t, &r, &b);
  EXPECT_EQ(l, -9);
  MUR_FindDataExtentsLayer(2, &l, &t, &r, &b);
  // A layer without any alpha gives an inverted rectangle, with left beyond right, which callers
  // can tell from a single pixel, where left equals right.
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{W, H, 0, 0}));
  // Alpha alone decides: a black pixel with alpha 1 counts. The right and bottom values name the
  // last such pixel, so a width is right - left + 1.
  setPx(2, 10, 20, 0, 0, 0, 1);
  MUR_FindDataExtentsLayer(2, &l, &t, &r, &b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{10, 20, 10, 20}));
  setPx(2, 30, 4, 0, 0, 0, 1);
  MUR_FindDataExtentsLayer(2, &l, &t, &r, &b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{10, 4, 30, 20}));
  MUR_FindDataExtentsLayer(2, nullptr, &t, &r, &b);
}

TEST_F(Layers, AlphaLayerOpacityIsAPercentOf65535) {
  EXPECT_EQ(engine().layers.alphaLayerOpacity, 65535);
  MUR_SetAlphaLayerOpacity(50);
  // 50 % is 32767.5, cut down to 32767.
  EXPECT_EQ(engine().layers.alphaLayerOpacity, 32767);
  MUR_SetAlphaLayerOpacity(100);
  EXPECT_EQ(engine().layers.alphaLayerOpacity, 65535);
  MUR_SetAlphaLayerOpacity(0);
  EXPECT_EQ(engine().layers.alphaLayerOpacity, 0);
}

// The texture plane follows the texture layer: released while it is current
// or being reconfigured, made from it while it is visible and another is current.
TEST_F(Layers, TexturePlaneFollowsTheTextureLayer) {
  MUR_CreateLayer(2, W, H);
  MUR_CreateLayer(3, W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) setPx(3, x, y, 65535, 65535, 65535, 65535);
  // One black pixel among white ones lets the checks below tell the two limits, 4 and 250, apart.
  setPx(3, 0, 0, 0, 0, 0, 65535);
  MUR_SetLayer(2);
  MUR_SetLayerOptions(3, 1, 0, 100, "Texturize3");
  ASSERT_TRUE(engine().texture.plane);
  EXPECT_EQ(engine().texture.plane[0], 4);
  EXPECT_EQ(engine().texture.plane[1], 250);
  MUR_SetLayer(3);  // editing the texture layer
  EXPECT_FALSE(engine().texture.plane);
  MUR_SetLayer(2);  // leaving it makes the plane again
  EXPECT_TRUE(engine().texture.plane);
  MUR_SetLayerOptions(3, 0, 0, 100, "Texturize3");  // hidden
  EXPECT_FALSE(engine().texture.plane);
  MUR_SetLayerOptions(3, 1, 0, 100, "Texturize3");
  MUR_DeleteTexture();
  EXPECT_FALSE(engine().texture.plane);
  MUR_CreateTexture(3);
  EXPECT_TRUE(engine().texture.plane);
  // Deleting the plane allocates nothing, so the armed failure waits for MUR_CreateTexture.
  alloc_seam::failAllocation(1);
  MUR_DeleteTexture();
  MUR_CreateTexture(3);
  EXPECT_STREQ(MUR_GetLastError(), "CreateTexture Excpt");
  EXPECT_FALSE(engine().texture.plane);
}

TEST_F(Layers, TextureBytesAreTheGreyHighByteLimitedTo4Through250) {
  MUR_CreateLayer(3, W, H);
  // The three channels are averaged, the high byte is taken and then limited. For 30000, 30000,
  // 30001 the average is 30000 and 30000 >> 8 is 117; for 1000, 2000, 0 the high byte is 3 and is
  // raised to 4.
  struct Case { uint16_t r, g, b; uint8_t t; } cases[] = {
      {0, 0, 0, 4}, {65535, 65535, 65535, 250}, {30000, 30000, 30001, 117}, {1000, 2000, 0, 4}, {0, 0, 65535, 85}};
  for (size_t i = 0; i < std::size(cases); ++i) setPx(3, int(i), 0, cases[i].r, cases[i].g, cases[i].b, 65535);
  MUR_CreateTexture(3);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(engine().texture.plane[i], cases[i].t) << i;
}

}  // namespace
}  // namespace mur::test
