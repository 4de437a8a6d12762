/*
 * Drives the exported calls that create, resize and delete a document, then reads the engine's own
 * state through engine() to see what each call left behind. Creation sets up the view, mask, brush
 * and undo buffers and the random tables; deletion releases the buffers but keeps layer options,
 * random tables and the last error text. Several tests arm alloc_seam::failAllocation(n), which
 * makes the nth following allocation fail, to check what state survives a failure. The remaining
 * tests cover the error text, the host memory routines and the display flag.
 */
#include <cstring>
#include <string>

#include "core/random.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using DocumentLifecycle = FreshEngine;

// Each side is judged alone: 0 to 10000 is kept, and a negative value or 10001 becomes 100. So
// 20000 x 50 becomes 100 x 50, with a stride of 400 because a pixel has four channels.
TEST_F(DocumentLifecycle, SidesOutsideTheRangeBecome100SeparatelyAndZeroIsKept) {
  struct Case { int32_t w, h, ew, eh; } cases[] = {
      {-5, 20000, 100, 100}, {10000, 10000, 10000, 10000}, {0, 7, 0, 7}, {20000, 50, 100, 50}, {10001, -1, 100, 100}};
  for (const auto &c : cases) {
    MUR_CreateImage(nullptr, c.w, c.h, 4, 0);
    EXPECT_EQ(engine().doc.width, c.ew) << c.w;
    EXPECT_EQ(engine().doc.height, c.eh) << c.h;
    EXPECT_EQ(engine().doc.stride, 4 * c.ew);
    MUR_DeleteImage();
  }
}

TEST_F(DocumentLifecycle, CreationStartsEverythingFresh) {
  MUR_CreateImage(reinterpret_cast<void *>(0x1234), 30, 20, 16, 77);
  const auto &e = engine();
  EXPECT_EQ(e.doc.hostWindow, reinterpret_cast<void *>(0x1234));
  EXPECT_EQ(e.doc.maxBrushSize, 16);
  // The brush stride counts four channels per pixel, so a largest brush of 16 gives 64.
  EXPECT_EQ(e.doc.brushStride, 64);
  EXPECT_EQ(e.doc.reserved, 77);
  EXPECT_EQ(e.view.magnification, 1);
  EXPECT_EQ(e.view.reduction, 1.0f);
  EXPECT_EQ(e.view.offsetX, 0);
  EXPECT_EQ(MUR_GetLayerCount(), 0);
  EXPECT_TRUE(e.mask.enabled);
  EXPECT_FALSE(e.view.tracing);
  // The trace pointer refers to slot 0 from the start, although no layer exists yet.
  EXPECT_EQ(e.layers.trace, &e.layers.slots[0]);
  EXPECT_EQ(e.layers.current, nullptr);
  // 600 is 30 x 20, so this covers the whole mask plane.
  for (size_t i = 0; i < 600; ++i) ASSERT_EQ(e.mask.plane[i], 0xFFFF);
  for (const auto &tile : e.brush.grit) EXPECT_EQ(tile.size(), size_t(41 * 41));
  EXPECT_EQ(e.brush.blend.size(), size_t(16 * 16 * 4));
  EXPECT_EQ(e.undo.backPixels.size(), size_t(600 * 4));
  // Undo memory is counted as ten bytes per document pixel in whole KB: 6000 / 1024 gives 5.
  EXPECT_EQ(e.undo.memoryInUseKB, 600 * 10 / 1024);
  EXPECT_EQ(e.random.placement.length, 1000000);
  EXPECT_EQ(e.random.value.modulus, 254);
}

TEST_F(DocumentLifecycle, RandomTablesFollowTheGeneratorAndAreRemadeOnlyForANewSeed) {
  MUR_CreateImage(nullptr, 4, 4, 4, 0);
  auto &r = engine().random;
  // Re-seeding with 0 and drawing reproduces the first table, then the second.
  seedRandom(0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(r.placement.bytes[i], nextRandom() % 255) << i;
  for (int i = 0; i < kRandomTableLength - 1000; ++i) nextRandom();
  // The second table also starts from seed 0, so both tables come from the same draws and differ
  // by modulus: a draw of 254 is stored as 254 in the first and as 0 in the second.
  seedRandom(0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.value.bytes[i], nextRandom() % 254);
  for (int i = 0; i < kRandomTableLength; ++i) ASSERT_LT(r.value.bytes[i], 254);

  // Same modulus, length and seed: untouched, and the generator does not move.
  const uint8_t *before = r.placement.bytes.data();
  // An unchanged generator state shows that no number was drawn, which the buffer address alone
  // could not prove.
  const uint32_t state = r.state;
  makeRandomByteTable(r.placement, 255, kRandomTableLength);
  EXPECT_EQ(r.placement.bytes.data(), before);
  EXPECT_EQ(r.state, state);

  // A new seed makes new tables at the next document creation.
  std::vector<uint8_t> old(r.placement.bytes.data(), r.placement.bytes.data() + 64);
  // The table keeps the seed it was made with, so changing the engine's seed has no effect until
  // the next request compares the two.
  r.seed = 12345;
  MUR_CreateImage(nullptr, 4, 4, 4, 0);
  EXPECT_EQ(r.placement.seed, 12345);
  EXPECT_NE(std::memcmp(old.data(), r.placement.bytes.data(), 64), 0);
}

TEST_F(DocumentLifecycle, FailedRandomTableKeepsItsRecordSoTheNextRequestRemakesIt) {
  MUR_CreateImage(nullptr, 4, 4, 4, 0);
  auto &t = engine().random.placement;
  engine().random.seed = 9;
  // The failure hits only the next allocation, which is why the second request below can succeed
  // without disarming it.
  alloc_seam::failAllocation(1);
  makeRandomByteTable(t, 255, kRandomTableLength);
  EXPECT_STREQ(MUR_GetLastError(), "MakeRandArrayByte Excpt");
  EXPECT_FALSE(t.bytes);
  // The record still says seed 0 while the engine's seed is 9, so the next request sees a
  // difference and builds the table. Had 9 been recorded before the failure, a comparison of seeds
  // alone would have left the table empty.
  EXPECT_EQ(t.seed, 0);
  makeRandomByteTable(t, 255, kRandomTableLength);
  EXPECT_TRUE(t.bytes);
  EXPECT_EQ(t.seed, 9);
}

TEST_F(DocumentLifecycle, NewSizeReplacesBuffersAndKeepsLayersAtTheirOldSize) {
  MUR_CreateImage(nullptr, 800, 600, 16, 0);
  ASSERT_EQ(MUR_CreateLayer(1, 800, 600), 1);
  MUR_SetLayer(1);
  // The mask is altered and switched off first, so that both its refill and its re-enabling show
  // after the resize.
  engine().mask.plane[0] = 5;
  engine().mask.enabled = false;
  MUR_NewSize(nullptr, 1024, 768, 20, 0);
  const auto &e = engine();
  EXPECT_EQ(e.doc.width, 1024);
  EXPECT_EQ(e.layers.slots[1].width, 800);
  EXPECT_EQ(e.layers.slots[1].pixels.size(), size_t(800 * 600 * 4));
  EXPECT_EQ(e.layers.current, &e.layers.slots[1]);
  EXPECT_EQ(e.mask.plane.size(), size_t(1024 * 768));
  EXPECT_EQ(e.mask.plane[0], 0xFFFF);
  EXPECT_TRUE(e.mask.enabled);
  EXPECT_EQ(e.undo.redoCount, 0);
  // The brush shape is square: a largest brush of 20 needs 20 x 20 = 400 entries.
  EXPECT_EQ(e.brush.shape.size(), size_t(400));
  EXPECT_EQ(e.undo.memoryInUseKB, 1024 * 768 * 10 / 1024);
  // Whole-document copies refuse the stale slot rather than read past it.
  std::vector<uint16_t> buf(size_t(1024) * 768 * 4, 7);
  MUR_GetLayerData(buf.data(), 1);
  EXPECT_EQ(buf[0], 7);
}

TEST_F(DocumentLifecycle, DeleteReleasesEverythingAndIsHarmlessTwice) {
  MUR_CreateImage(nullptr, 16, 16, 8, 0);
  MUR_CreateLayer(1, 16, 16);
  MUR_CreateLayer(2, 16, 16);
  MUR_SetLayerOptions(2, 1, 0, 50, "Screen");
  // A text set beforehand would reveal either deletion writing or clearing it.
  MUR_SetLastError("kept");
  MUR_DeleteImage();
  MUR_DeleteImage();
  const auto &e = engine();
  EXPECT_EQ(MUR_GetLayerCount(), 0);
  EXPECT_FALSE(e.mask.plane);
  EXPECT_FALSE(e.undo.backPixels);
  EXPECT_FALSE(e.brush.grit[0]);
  EXPECT_EQ(e.undo.memoryInUseKB, 0);
  EXPECT_EQ(e.layers.slots[2].mode, 2);  // options survive
  // The random tables outlive the document, so a later creation with the same seed can use them
  // again.
  EXPECT_TRUE(e.random.placement.bytes);
  EXPECT_STREQ(MUR_GetLastError(), "kept");
}

// A failed allocation stops creation at that step: what was allocated stays,
// the rest stays absent, and deletion releases what there is.
TEST_F(DocumentLifecycle, FailedAllocationStopsCreationAtThatStep) {
  // failAt counts allocations from the start of creation. The grit tiles take 1 to 20, so failing
  // number 21 leaves tile 19 present and the shape absent. The random tables come after all these
  // steps and are absent in every case.
  struct Step { long failAt; bool grit19, shape, mask, back; } steps[] = {
      {1, false, false, false, false},   // first grit tile
      {21, true, false, false, false},   // brush shape plane
      {23, true, true, false, false},    // mask plane
      {24, true, true, true, false},     // undo back buffer
  };
  for (const auto &s : steps) {
    resetEngine();
    // Without clearing the text, the message left by the previous case would satisfy the check.
    MUR_SetLastError("");
    alloc_seam::failAllocation(s.failAt);
    MUR_CreateImage(nullptr, 32, 32, 8, 0);
    alloc_seam::failAllocation(0);
    const auto &e = engine();
    EXPECT_STREQ(MUR_GetLastError(), "CreateImage Excpt") << s.failAt;
    EXPECT_EQ(bool(e.brush.grit[19]), s.grit19) << s.failAt;
    EXPECT_EQ(bool(e.brush.shape), s.shape) << s.failAt;
    EXPECT_EQ(bool(e.mask.plane), s.mask) << s.failAt;
    EXPECT_EQ(bool(e.undo.backPixels), s.back) << s.failAt;
    EXPECT_FALSE(e.random.placement.bytes) << s.failAt;
    MUR_DeleteImage();
    EXPECT_FALSE(e.brush.grit[0]);
    EXPECT_FALSE(e.mask.plane);
  }
}

TEST_F(DocumentLifecycle, LastErrorKeepsAtMost511CharactersAndOnlyTheHostClearsIt) {
  std::string longText(600, 'x');
  // The marker sits at index 510, the last character kept, so a cut one character too early would
  // lose it.
  longText[510] = 'y';
  MUR_SetLastError(longText.c_str());
  EXPECT_EQ(std::string(MUR_GetLastError()), longText.substr(0, 511));
  const char *p = MUR_GetLastError();
  MUR_CreateImage(nullptr, 4, 4, 4, 0);  // success leaves the text
  EXPECT_EQ(MUR_GetLastError(), p);
  EXPECT_EQ(std::strlen(p), 511u);
  MUR_SetLastError("kept");
  MUR_SetLastError(nullptr);  // a null text changes nothing
  EXPECT_STREQ(MUR_GetLastError(), "kept");
  MUR_SetLastError("");
  EXPECT_STREQ(MUR_GetLastError(), "");
}

TEST_F(DocumentLifecycle, HostMemoryRoutines) {
  char src[4] = {1, 2, 3, 4}, dst[4] = {0, 0, 0, 0};
  // With either pointer null nothing is copied, so dst is still zero until the valid call.
  MUR_Memcpy(dst, nullptr, 4);
  MUR_Memcpy(nullptr, src, 4);
  EXPECT_EQ(dst[0], 0);
  MUR_Memcpy(dst, src, 4);
  EXPECT_EQ(std::memcmp(dst, src, 4), 0);
  MUR_Free(nullptr);
  void *block = MUR_Alloc(100);
  ASSERT_NE(block, nullptr);
  MUR_Free(block);
  EXPECT_EQ(MUR_Alloc(-1), nullptr);
  alloc_seam::failAllocation(1);
  EXPECT_EQ(MUR_Alloc(16), nullptr);
  int local = 0;
  EXPECT_EQ(BankAdrs(&local), &local);
}

// Reading the flag also resets it, so one notification is reported exactly once.
TEST_F(DocumentLifecycle, DisplayChangedFlagIsReadAndCleared) {
  EXPECT_EQ(MUR_IsDisplayChanged(), 0);
  MUR_NotifyDisplayChanged();
  EXPECT_EQ(MUR_IsDisplayChanged(), 1);
  EXPECT_EQ(MUR_IsDisplayChanged(), 0);
}

}  // namespace
}  // namespace mur::test
