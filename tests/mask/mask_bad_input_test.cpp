// Bad input to the mask exports: nothing changes and nothing crashes (the
// suite runs under AddressSanitizer and UndefinedBehaviorSanitizer), and
// extreme tolerances mean what their arithmetic says.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;
// Comparisons with NaN are false, so a check that only rejects distances above the tolerance would
// let every pixel through. The table below expects a NaN tolerance to pass none.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// kMin has no positive counterpart in 32 bits, so negating it or subtracting from it overflows
// unless the arithmetic is wider.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A document with a patterned plane, a patterned current layer and
// document-sized host images, so that any write shows.
class MaskBadInput : public Document {
 protected:
  // GoogleTest calls this once, and the table tests call it again before each case, so it rebuilds
  // the document and refills every buffer. The base must run first, because slot 2 needs its
  // pixels before they are filled here.
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    for (size_t i = 0; i < count(); ++i) {
      // Neighbouring pixels differ, so a shifted copy shows as well as a constant fill. No value
      // is 0 while count() stays at or below 0xF000, which lets a write of 0 be seen at each
      // pixel.
      engine().mask.plane[i] = uint16_t(0x1000 + i);
      uint16_t *p = engine().layers.slots[2].px() + 4 * i;
      // Four different multipliers keep the channels apart, so a write that mixes them up shows.
      p[0] = uint16_t(i), p[1] = uint16_t(3 * i), p[2] = uint16_t(5 * i), p[3] = uint16_t(7 * i);
    }
    rgba.resize(count() * 4);
    rgb.resize(count() * 3);
    flood.assign(count(), 1);
    // The step of 13 wraps at 256, and pixel 0 becomes (0, 13, 26, 39). Tests that need an exact
    // match take their reference from these bytes.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 13);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 11);
  }
  size_t count() const { return size_t(W) * H; }
  std::vector<uint16_t> plane() const {
    const auto &p = engine().mask.plane;
    return {p.data(), p.data() + count()};
  }
  // The size comes from the slot, not from W and H, because one test makes a layer of W - 1 by H +
  // 1. The slot must have pixels when this is called.
  std::vector<uint16_t> layer(int32_t slot) const {
    const auto &s = engine().layers.slots[slot];
    return {s.px(), s.px() + size_t(s.width) * s.height * 4};
  }
  // Counts pixels whose value changed since the snapshot. Writing the value already there goes
  // unseen, so the caller needs a plane that doesn't yet hold the result.
  size_t planeWrites(const std::vector<uint16_t> &before) const {
    size_t n = 0;
    for (size_t i = 0; i < count(); ++i) n += engine().mask.plane[i] != before[i];
    return n;
  }
  Bytes rgba, rgb, flood;
};

// One row of a table: the name appears in failure messages, and run makes the call. Closures that
// capture by reference read the buffers when run, not when the table is built, so they see what
// the latest SetUp put there.
struct Call {
  const char *name;
  std::function<int32_t()> run;
};

TEST_F(MaskBadInput, NullPointersAndEmptyRangesChangeNothing) {
  // Pixels outside a range keep their old mask value, so a call that passes no pixel must leave
  // the whole plane as it was. The Colour, Alpha and Hue rows at -1, and Replace at -1, take their
  // reference from pixel 0, so a difference of exactly 0 does occur and must still be refused.
  const Call calls[] = {
      {"GetMaskData16 null", [] { return MUR_GetMaskData16(nullptr); }},
      {"SetMaskData16 null", [] { return MUR_SetMaskData16(nullptr); }},
      {"SaveMask null", [] { return MUR_SaveMask(nullptr, W * 3); }},
      {"LoadMask null", [] { return MUR_LoadMask(nullptr, W * 3, W, H); }},
      {"LoadMask zero width", [&] { return MUR_LoadMask(rgb.data(), W * 3, 0, H); }},
      {"LoadMask negative size", [&] { return MUR_LoadMask(rgb.data(), W * 3, -5, kMin); }},
      {"Diff null A", [&] { return MUR_CreateMaskFromDiff_RGBA32(nullptr, rgba.data(), 7); }},
      {"Diff null B", [&] { return MUR_CreateMaskFromDiff_RGBA32(rgba.data(), nullptr, 7); }},
      {"Colour null", [] { return MUR_CreateMaskFromRGBAImageColor(nullptr, 0, 0, 0, 255); }},
      {"RGB24 colour null", [] { return MUR_CreateMaskFromRGB24ImageColor(nullptr, 0, 0, 0, 255); }},
      {"Flood null", [] { return MUR_CreateMaskFromFloodMask(nullptr, 255); }},
      {"Colour range null", [] { return MUR_CreateMaskFromRGBAImageColorRange(nullptr, 0, 0, 0, 100, 255); }},
      {"Alpha range null", [] { return MUR_CreateMaskFromRGBAImageAlphaRange(nullptr, 0, 100, 255); }},
      {"Luminance range null", [] { return MUR_CreateMaskFromRGBAImageLuminanceRange(nullptr, 0, 0, 0, 100, 255); }},
      {"Hue range null", [] { return MUR_CreateMaskFromRGBAImageHueRange(nullptr, 0, 0, 0, 100, 255); }},
      {"HSL range null", [] { return MUR_CreateMaskFromRGBAImageHSLRange(nullptr, 0, 0, 0, 1, 1, 1, 255); }},
      // Negative tolerances allow no difference at all, not even 0.
      {"Colour range -1", [&] { return MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), rgba[0], rgba[1], rgba[2], -1, 255); }},
      {"Colour range min", [&] { return MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), 0, 0, 0, kMin, 255); }},
      {"Alpha range -1", [&] { return MUR_CreateMaskFromRGBAImageAlphaRange(rgba.data(), rgba[3], -1, 255); }},
      {"Luminance range -1", [&] { return MUR_CreateMaskFromRGBAImageLuminanceRange(rgba.data(), 0, 0, 0, -1, 255); }},
      {"Hue range -1", [&] { return MUR_CreateMaskFromRGBAImageHueRange(rgba.data(), rgba[0], rgba[1], rgba[2], -1, 255); }},
      {"Hue range min", [&] { return MUR_CreateMaskFromRGBAImageHueRange(rgba.data(), 0, 0, 0, kMin, 255); }},
      {"HSL hue negative", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, -0.1, 1, 1, 255); }},
      {"HSL saturation negative", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, 1, -1e-9, 1, 255); }},
      {"HSL hue NaN", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, kNaN, 1, 1, 255); }},
      {"HSL saturation NaN", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, 1, kNaN, 1, 255); }},
      {"HSL lightness NaN", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, 1, 1, kNaN, 255); }},
      {"HSL hue -inf", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, -kInf, 1, 1, 255); }},
      // References far outside a byte: no overflow, nothing within 100%.
      {"Colour range min red", [&] { return MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), kMin, 0, 0, 100, 255); }},
      {"Alpha range max", [&] { return MUR_CreateMaskFromRGBAImageAlphaRange(rgba.data(), kMax, 100, 255); }},
      {"Luminance range max", [&] { return MUR_CreateMaskFromRGBAImageLuminanceRange(rgba.data(), kMax, kMax, kMax, 100, 255); }},
      {"Apply null", [] { return MUR_ApplyMaskToAlpha_RGBA32(nullptr); }},
      {"Apply rect null", [] { return MUR_ApplyMaskToAlphaRect_RGBA32(nullptr, W * 4, 0, 0, W - 1, H - 1); }},
      {"Replace null", [] { return MUR_ReplaceFromRGBAImageAlphaRange(nullptr, 0, 100, 1, 2, 3, 4); }},
      {"Replace -1", [&] { return MUR_ReplaceFromRGBAImageAlphaRange(rgba.data(), rgba[3], -1, 1, 2, 3, 4); }},
      {"RGBAlphaToRGB null", [&] { return MUR_RGBAlphaToRGB(rgb.data(), W, H, nullptr); }},
      {"RGBToRGBAlpha null", [&] { return MUR_RGBToRGBAlpha(nullptr, W, H, rgb.data()); }},
      {"RGBToRGBA null", [&] { return MUR_RGBToRGBA(rgba.data(), W, H, nullptr); }},
      {"RGBAToRGB null", [&] { return MUR_RGBAToRGB(nullptr, W, H, rgba.data()); }},
      {"RGBToRGBA negative", [&] { return MUR_RGBToRGBA(rgba.data(), -W, H, rgb.data()); }},
      {"RGBAToRGB zero", [&] { return MUR_RGBAToRGB(rgb.data(), W, 0, rgba.data()); }},
      {"RGBAlphaToRGB min", [&] { return MUR_RGBAlphaToRGB(rgb.data(), kMin, kMin, rgba.data()); }},
  };
  for (const auto &c : calls) {
    // Starts each case from the same state, so damage done by one call isn't blamed on the next.
    SetUp();
    const auto planeBefore = plane();
    const auto layerBefore = layer(2);
    const Bytes rgbaBefore = rgba, rgbBefore = rgb;
    // Calls that do their work return 0 as well, so this alone doesn't show a refusal; the
    // comparisons below do.
    EXPECT_EQ(c.run(), 0) << c.name;
    EXPECT_EQ(plane(), planeBefore) << c.name;
    EXPECT_EQ(layer(2), layerBefore) << c.name;
    EXPECT_EQ(rgba, rgbaBefore) << c.name;
    EXPECT_EQ(rgb, rgbBefore) << c.name;
  }
}

TEST_F(MaskBadInput, ExtremeTolerancesPassEveryPixel) {
  // A reference of kMin minus a byte above 0 no longer fits in 32 bits, so these rows also check
  // that a huge difference is measured without wrapping round to a small one.
  const Call calls[] = {
      {"Colour range max", [&] { return MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), 0, 0, 0, kMax, 255); }},
      {"Colour range max, far reference", [&] { return MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), kMax, kMin, 0, kMax, 255); }},
      {"Alpha range max", [&] { return MUR_CreateMaskFromRGBAImageAlphaRange(rgba.data(), kMin, kMax, 255); }},
      {"Luminance range max", [&] { return MUR_CreateMaskFromRGBAImageLuminanceRange(rgba.data(), kMax, kMax, kMax, kMax, 255); }},
      {"Hue range max", [&] { return MUR_CreateMaskFromRGBAImageHueRange(rgba.data(), 10, 200, 30, kMax, 255); }},
      {"HSL 1e308", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 10, 200, 30, 1e308, 1e308, 1e308, 255); }},
      {"HSL inf", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 10, 200, 30, kInf, kInf, kInf, 255); }},
  };
  for (const auto &c : calls) {
    // Without a new plane, the 0s left by the previous row would make planeWrites count nothing.
    SetUp();
    const auto before = plane();
    EXPECT_EQ(c.run(), 0);
    // Each pixel must have been written, and the strength of 255 must have written 0, as the next
    // line checks for the first one.
    EXPECT_EQ(planeWrites(before), count()) << c.name;
    EXPECT_EQ(engine().mask.plane[0], 0) << c.name;
  }
  // Replace's range passes every pixel too.
  MUR_ReplaceFromRGBAImageAlphaRange(rgba.data(), kMin, kMax, 1, 2, 3, 4);
  // The alpha bytes start as 13 * (4 * i + 3), which is odd even after wrapping, so a 4 can only
  // come from the replacement.
  for (size_t i = 0; i < count(); ++i) ASSERT_EQ(rgba[4 * i + 3], 4) << i;
}

TEST_F(MaskBadInput, HugeLevelsAndCoordinatesStayDefined) {
  // Three times kMax needs more than 32 bits, yet the mean must still be kMax. Its low 16 bits are
  // 0xFFFF, and 0xFF00 - 0xFFFF wraps to 0xFF01.
  MUR_ClearMask(kMax, kMax, kMax);  // mean kMax: 0xFF00 - 0x7FFFFFFF in 16 bits
  EXPECT_EQ(maskAt(0, 0), 0xFF01);
  // The low 16 bits of this mean are 0, so the level stays at 0xFF00.
  MUR_ClearMask(kMin, kMin, kMin);  // mean 0x80000000 taken as unsigned
  EXPECT_EQ(maskAt(W - 1, H - 1), 0xFF00);
  // One pair has a bad column, one a bad row and one both, so each bound is tested without help
  // from the other.
  for (auto [x, y] : {std::pair{kMin, 0}, {0, kMax}, {kMax, kMin}}) EXPECT_EQ(MUR_GetMask64(x, y), 0);
}

TEST_F(MaskBadInput, LayerConversionsNeedADocumentSizedCurrentLayer) {
  const std::function<int32_t()> conversions[] = {MUR_CreateImageFromMask, MUR_CreateAlphaFromMask,
                                                  MUR_CreateMaskFromAlpha, MUR_CreateMaskFromImage,
                                                  MUR_CreateMaskFromImageLuma};
  // The states are a null current pointer, a current slot whose layer has been deleted, and a
  // layer one column narrower and one row taller than the document. Each arrange runs on a freshly
  // built document.
  const struct { const char *name; std::function<void()> arrange; } states[] = {
      {"no current layer", [] { engine().layers.current = nullptr; }},
      {"current layer deleted", [] { MUR_DeleteLayer(2); }},
      {"current layer of another size", [] {
         ASSERT_EQ(MUR_CreateLayer(3, W - 1, H + 1), 1);
         MUR_SetLayer(3);
       }},
  };
  for (const auto &s : states) {
    for (const auto &convert : conversions) {
      // The previous arrange removed or replaced the current layer, so each of the 15 combinations
      // needs a new one.
      SetUp();
      s.arrange();
      // Taken after arrange, so that only the conversion's own changes count.
      const auto planeBefore = plane();
      // Slot 3 is read only when it has pixels. In the other states an empty vector stands in, and
      // the comparison below is skipped.
      const auto smallBefore = engine().layers.slots[3].hasPixels() ? layer(3) : std::vector<uint16_t>{};
      EXPECT_EQ(convert(), 0);
      EXPECT_EQ(plane(), planeBefore) << s.name;
      if (engine().layers.slots[3].hasPixels()) {
        EXPECT_EQ(layer(3), smallBefore) << s.name;
      }
    }
  }
}

TEST_F(MaskBadInput, OversizedLoadIsClippedToTheDocument) {
  const int32_t w = W + 10, h = H + 7, stride = w * 3;
  // The buffer covers the full enlarged size, so the reads stay in bounds and only writes past the
  // plane could go wrong.
  Bytes big(size_t(stride) * h, 255);
  EXPECT_EQ(MUR_LoadMask(big.data(), stride, w, h), 0);
  // Loading inverts: a byte of 255 becomes a mask of 0. The patterned plane held other values, so
  // a pixel the load missed would show.
  for (size_t i = 0; i < count(); ++i) ASSERT_EQ(engine().mask.plane[i], 0) << i;
}

TEST_F(MaskBadInput, RegionOutsideTheDocumentIsClippedKeepingItsOrigin) {
  // Buffer pixel (bx, by) is document pixel (bx - 5, by - 3).
  const int32_t x0 = -5, y0 = -3, w = W + 12, h = H + 9, stride = w * 4;
  Bytes buf(size_t(stride) * h, 200);
  // A mask of 0 clears any alpha it reaches, so 200 marks exactly the pixels that were left alone.
  for (size_t i = 0; i < count(); ++i) engine().mask.plane[i] = 0;
  EXPECT_EQ(MUR_ApplyMaskToAlphaRect_RGBA32(buf.data(), stride, x0, y0, x0 + w - 1, y0 + h - 1), 0);
  for (int32_t by = 0; by < h; ++by)
    for (int32_t bx = 0; bx < w; ++bx) {
      // With the origin at -5, buffer column 4 is document column -1 and outside, while column 5
      // is document column 0 and inside. Clipping must not move the first document pixel to the
      // buffer's corner.
      const bool inside = bx + x0 >= 0 && bx + x0 < W && by + y0 >= 0 && by + y0 < H;
      ASSERT_EQ(buf[size_t(by) * stride + size_t(bx) * 4 + 3], inside ? 0 : 200) << bx << "," << by;
    }
  // Wholly outside, or inverted: nothing.
  Bytes one(16, 200);
  // The buffer has only 4 pixels, so a region that wasn't dropped would clear its alpha or run
  // past its end. W + kMax / 2 keeps the test's own sum within 32 bits.
  MUR_ApplyMaskToAlphaRect_RGBA32(one.data(), 4, W, 0, W + kMax / 2, 0);
  MUR_ApplyMaskToAlphaRect_RGBA32(one.data(), 4, 3, 3, 2, 2);
  // Both corners are valid integers, but the inclusive width is -1 - kMin + 1 = 2^31, which
  // doesn't fit in 32 bits.
  MUR_ApplyMaskToAlphaRect_RGBA32(one.data(), 4, kMin, kMin, -1, -1);
  EXPECT_EQ(one, Bytes(16, 200));
}

TEST_F(MaskBadInput, ShortZeroAndNegativeStridesAreFollowed) {
  // Stride 0: every row lands on (or comes from) the same bytes.
  Bytes row(size_t(W) * 3, 9);
  MUR_SaveMask(row.data(), 0);
  // Saving writes 255 minus the high byte, so 0x1000 is saved as 255 - 16 = 239. Rows go out from
  // top to bottom, which leaves the last one in the shared bytes.
  EXPECT_EQ(row[0], 255 - (engine().mask.plane[size_t(H - 1) * W] >> 8)) << "the last row wins";
  MUR_LoadMask(row.data(), 0, W, H);
  // Both rows were loaded from the same bytes, so they must now be equal.
  EXPECT_EQ(maskAt(0, 0), maskAt(0, H - 1));

  // A negative stride walks a bottom-up image.
  Bytes img(count() * 3, 0);
  maskAt(0, 0) = 0;
  // The pointer is to the start of the last buffer row and each document row steps back by W * 3.
  // Document row 0 lands last and row H - 1 at offset 0, so the walk stays inside img.
  MUR_SaveMask(img.data() + size_t(H - 1) * W * 3, -W * 3);
  EXPECT_EQ(img[size_t(H - 1) * W * 3], 255);

  // Stride 0 for alpha: every document row scales the same buffer row.
  for (size_t i = 0; i < count(); ++i) engine().mask.plane[i] = 0xFFFF;
  // With 0xFFFF elsewhere leaving alpha unchanged, column 0 is never halved, column 1 once in the
  // last row, and column 2 twice in the first two rows.
  maskAt(1, H - 1) = 0x8000;
  maskAt(2, 0) = 0x8000;
  maskAt(2, 1) = 0x8000;
  Bytes alpha(size_t(W) * 4, 200);
  MUR_ApplyMaskToAlphaRect_RGBA32(alpha.data(), 0, 0, 0, W - 1, H - 1);
  EXPECT_EQ(alpha[0 * 4 + 3], 200);
  EXPECT_EQ(alpha[1 * 4 + 3], 100);
  // (200 * 129) >> 8 = 100, then (100 * 129) >> 8 = 50, since the second row scales what the first
  // one left.
  EXPECT_EQ(alpha[2 * 4 + 3], 50) << "halved once per row";
}

TEST_F(FreshEngine, WithoutADocumentTheMaskExportsDoNothing) {
  // FreshEngine makes no document, so the test sets its own small size.
  constexpr int32_t W = 8, H = 4;
  // The fill of 77 equals the reference in the Colour, RGB24 colour and Replace rows, so those
  // calls would have matching pixels to act on if they didn't stop for want of a document.
  Bytes rgba(W * H * 4, 77), rgb(W * H * 3, 77), flood(W * H, 1);
  std::vector<uint16_t> data(W * H, 0x5555);
  // Once with no document ever made, once after one was deleted (its size
  // is still recorded, its plane is gone).
  for (bool deleted : {false, true}) {
    // The second round makes a document and a current layer and then deletes the image, so the
    // calls meet state left by a real document, not just an engine that never had one.
    if (deleted) {
      MUR_CreateImage(nullptr, W, H, 4, 0);
      ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
      MUR_SetLayer(2);
      MUR_DeleteImage();
    }
    const Call calls[] = {
        {"SetMaskOptions", [] { return MUR_SetMaskOptions(1, 2, 3, 4, 5, 6, 0); }},
        {"InvertMask", [] { return MUR_InvertMask(); }},
        {"ClearMask", [] { return MUR_ClearMask(1, 2, 3); }},
        {"GetMaskData16", [&] { return MUR_GetMaskData16(data.data()); }},
        {"SetMaskData16", [&] { return MUR_SetMaskData16(data.data()); }},
        {"GetMask64", [] { return MUR_GetMask64(0, 0); }},
        {"SaveMask", [&] { return MUR_SaveMask(rgb.data(), W * 3); }},
        {"LoadMask", [&] { return MUR_LoadMask(rgb.data(), W * 3, W, H); }},
        {"CreateImageFromMask", [] { return MUR_CreateImageFromMask(); }},
        {"CreateAlphaFromMask", [] { return MUR_CreateAlphaFromMask(); }},
        {"CreateMaskFromAlpha", [] { return MUR_CreateMaskFromAlpha(); }},
        {"CreateMaskFromImage", [] { return MUR_CreateMaskFromImage(); }},
        {"CreateMaskFromImageLuma", [] { return MUR_CreateMaskFromImageLuma(); }},
        {"Diff", [&] { return MUR_CreateMaskFromDiff_RGBA32(rgba.data(), rgba.data(), 1); }},
        {"Colour", [&] { return MUR_CreateMaskFromRGBAImageColor(rgba.data(), 77, 77, 77, 255); }},
        {"RGB24 colour", [&] { return MUR_CreateMaskFromRGB24ImageColor(rgb.data(), 77, 77, 77, 255); }},
        {"Flood", [&] { return MUR_CreateMaskFromFloodMask(flood.data(), 255); }},
        {"Colour range", [&] { return MUR_CreateMaskFromRGBAImageColorRange(rgba.data(), 0, 0, 0, 100, 255); }},
        {"Alpha range", [&] { return MUR_CreateMaskFromRGBAImageAlphaRange(rgba.data(), 0, 100, 255); }},
        {"Luminance", [&] { return MUR_CreateMaskFromRGBAImageLuminanceRange(rgba.data(), 0, 0, 0, 100, 255); }},
        {"Hue", [&] { return MUR_CreateMaskFromRGBAImageHueRange(rgba.data(), 0, 0, 0, 100, 255); }},
        {"HSL", [&] { return MUR_CreateMaskFromRGBAImageHSLRange(rgba.data(), 0, 0, 0, 1, 1, 1, 255); }},
        {"Apply rect", [&] { return MUR_ApplyMaskToAlphaRect_RGBA32(rgba.data(), W * 4, 0, 0, W - 1, H - 1); }},
        {"Apply", [&] { return MUR_ApplyMaskToAlpha_RGBA32(rgba.data()); }},
        {"Replace", [&] { return MUR_ReplaceFromRGBAImageAlphaRange(rgba.data(), 77, 100, 1, 2, 3, 4); }},
    };
    for (const auto &c : calls) {
      EXPECT_EQ(c.run(), 0) << c.name << (deleted ? " after deletion" : "");
      // Checked after each call, so an export that made a plane on demand would be named here.
      EXPECT_FALSE(engine().mask.plane) << c.name;
    }
    // The buffers are filled once, before both rounds, and not refilled, because no call may
    // change them.
    EXPECT_EQ(rgba, Bytes(W * H * 4, 77));
    EXPECT_EQ(rgb, Bytes(W * H * 3, 77));
    EXPECT_EQ(data, std::vector<uint16_t>(W * H, 0x5555));
    // Doing nothing for want of a document isn't reported as an error, so a host sees only the 0.
    EXPECT_STREQ(MUR_GetLastError(), "");
  }
}

}  // namespace
}  // namespace mur::test
