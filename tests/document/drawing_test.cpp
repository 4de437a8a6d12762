// Text, rectangles, ellipses and gradients drawn into the current layer.
#include <cstdlib>
#include <cstring>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// Draws into slot 2 and reads it back in 8 bits. Tests call SetUp() again in mid-test to get a
// blank layer, since what earlier calls drew would otherwise stay and could satisfy a later check.
class Drawing : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);  // transparent
  }
  // The 8-bit view of a layer pixel.
  std::vector<int> at(int32_t x, int32_t y) {
    const uint16_t *p = px(2, x, y);
    return {p[0] >> 8, p[1] >> 8, p[2] >> 8, p[3] >> 8};
  }
  int alpha(int32_t x, int32_t y) { return at(x, y)[3]; }
};

const std::vector<int> kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255};

// Columns run from x0 towards x1 without reaching it, while rows include both ends. From 10 to 20
// that is columns 10 to 19; from 20 to 10 it is 20 down to 11. Rows are 10 to 20 both ways.
TEST_F(Drawing, RectanglesLeaveOutTheEndColumn) {
  struct Case {
    int32_t x0, y0, x1, y1, left, right, top, bottom;
  };
  for (const Case c : {Case{10, 10, 20, 20, 10, 19, 10, 20}, Case{20, 20, 10, 10, 11, 20, 10, 20}}) {
    SetUp();
    MUR_IPLRectangle(255, 0, 0, c.x0, c.y0, c.x1, c.y1, 100);
    EXPECT_EQ(at(c.left, c.top), kRed);
    EXPECT_EQ(at(c.right, c.bottom), kRed);
    EXPECT_EQ(alpha(c.left - 1, c.top), 0);
    EXPECT_EQ(alpha(c.right + 1, c.top), 0);
    EXPECT_EQ(alpha(c.left, c.bottom + 1), 0);
  }
  // Pure colours come out as the host gave them; opacity in percent, clamped.
  for (auto [r, g, b, want] : {std::tuple{0, 255, 0, kGreen}, std::tuple{0, 0, 255, kBlue}}) {
    MUR_IPLRectangle(r, g, b, 0, 0, 5, 5, 100);
    EXPECT_EQ(at(2, 2), want);
  }
  SetUp();
  MUR_IPLRectangle(0, 0, 255, 0, 0, 5, 5, 50);
  // Half of 255 is 127.5, which shows as 127 and not 128.
  EXPECT_EQ(alpha(1, 1), 127);
  // The opacity cases use separate columns, so none of them blends with an earlier rectangle.
  MUR_IPLRectangle(0, 0, 255, 30, 0, 35, 5, 150);  // above 100: full
  EXPECT_EQ(alpha(31, 1), 255);
  MUR_IPLRectangle(0, 0, 255, 40, 0, 45, 5, -20);  // below 0: nothing
  EXPECT_EQ(alpha(41, 1), 0);
  // The difference between these corners does not fit in an int32_t, so the clipping must not
  // depend on a plain width.
  MUR_IPLRectangle(300, -5, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 100);  // clamped, clipped
  EXPECT_EQ(at(W - 1, H - 1), kRed);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

TEST_F(Drawing, EllipsesHaveRadiiOfAtLeastTwo) {
  MUR_IPLEllipse(0, 0, 255, 10, 10, 10, 10, 100);  // left 11: centre (13, 12), radii 2
  EXPECT_EQ(at(13, 12), kBlue);
  EXPECT_EQ(at(15, 12), kBlue);
  // Both points lie 3 from the centre (13, 12), one step beyond the radius of 2.
  EXPECT_EQ(alpha(16, 12), 0);
  EXPECT_EQ(alpha(13, 15), 0);
  // Columns 20 to 39 span 19 steps, and half of that in whole numbers is 9; rows 0 to 20 give 10.
  MUR_IPLEllipse(255, 0, 0, 20, 0, 40, 20, 100);  // radii 9 and 10 about (29, 10)
  EXPECT_EQ(at(29, 10), kRed);
  EXPECT_EQ(alpha(20, 0), 0);
}

// A mask value of 0 keeps drawing out. Both calls span the full width, so the boundary between
// columns W / 2 - 1 and W / 2 comes from the mask alone.
TEST_F(Drawing, ShapesStayOutsideTheSelection) {
  MUR_EnableMask(1);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W / 2; ++x) maskAt(x, y) = 0;  // the left half masked
  MUR_IPLRectangle(255, 0, 0, 0, 0, W, H, 100);
  MUR_IPLGradient(0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, W, 0, "Linear");
  EXPECT_EQ(alpha(W / 2 - 1, 5), 0);
  EXPECT_EQ(alpha(W / 2, 5), 255);
}

TEST_F(Drawing, GradientStopsAndDirections) {
  // One colour: transparent to opaque (0 stops) or the other way (1 stop).
  MUR_IPLGradient(255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, W - 1, 0, "Linear");
  EXPECT_EQ(alpha(0, 3), 0);
  EXPECT_EQ(at(W - 1, 3), kRed);
  SetUp();
  MUR_IPLGradient(0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, W - 1, 0, "Linear");
  EXPECT_EQ(at(0, 3), kGreen);
  EXPECT_EQ(alpha(W - 1, 3), 0);
  // Four stops at 0, 33, 66 and 99 along 100 columns of a wider document.
  MUR_NewSize(nullptr, 101, 4, 32, 0);
  ASSERT_EQ(MUR_CreateLayer(2, 101, 4), 1);
  // The axis is 100 long, so a column number is also the percentage along it. Column 100 lies past
  // the last stop at 99 and keeps that stop's colour.
  MUR_IPLGradient(255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 4, 0, 0, 100, 0, "Linear");
  const LayerSlot &s = engine().layers.slots[2];
  auto pixel = [&](int32_t x) {
    const uint16_t *p = s.px() + size_t(x) * 4;
    return std::vector<int>{p[0] >> 8, p[1] >> 8, p[2] >> 8, p[3] >> 8};
  };
  EXPECT_EQ(pixel(0), kRed);
  EXPECT_EQ(pixel(33), kGreen);
  EXPECT_EQ(pixel(66), kBlue);
  EXPECT_EQ(pixel(99), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(pixel(100), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(Drawing, RadialGradientsAndDegenerateOnes) {
  // Any kind but "Linear" is radial, of the truncated distance (here 10.63 -> 10).
  MUR_IPLGradient(0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 20, 20, 30, 24, "Radial");
  EXPECT_EQ(at(20, 20), kBlue);
  // This point is 10 from the centre, exactly on the truncated radius. With the untruncated
  // distance it would still have a little alpha.
  EXPECT_EQ(alpha(30, 20), 0);
  EXPECT_GT(alpha(25, 20), 0);
  // A zero-length axis and a radius of 0 give the first stop everywhere; counts are limited.
  for (const char *kind : {"Linear", "Radial"}) {
    SetUp();
    // The second stop is red, so a pixel that took any stop but the first would differ from green.
    MUR_IPLGradient(0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 99, 7, 7, 7, 7, kind);
    EXPECT_EQ(at(0, 0), kGreen) << kind;
    EXPECT_EQ(at(W - 1, H - 1), kGreen) << kind;
  }
}

TEST_F(Drawing, TextGoesThroughTheSourceBuffer) {
  // Fontconfig reads this variable when it loads its configuration, so it has to be set before the
  // first text is drawn.
  setenv("FONTCONFIG_FILE", MURLIB_TEST_FONTS_CONF, 1);
  MUR_IPLText(255, 0, 0, 2, 2, 0, 0, 0, 0, "Hi", 0);  // no source buffer: nothing
  EXPECT_EQ(alpha(5, 10), 0);
  MUR_IPLAllocSrcBuffer32();
  MUR_FontRecord font{};
  std::strcpy(font.family, "DejaVu Sans");
  font.height = 24;
  MUR_SetFontRecord(&font);
  for (auto [r, g, b, want] : {std::tuple{255, 0, 0, kRed}, std::tuple{0, 255, 0, kGreen}, std::tuple{0, 0, 255, kBlue}}) {
    // After each SetUp() the source buffer and font record are supplied again; without the buffer
    // the text would draw nothing, as the first call above shows.
    SetUp();
    MUR_IPLAllocSrcBuffer32();
    MUR_SetFontRecord(&font);
    MUR_IPLText(r, g, b, 2, 2, 0, 0, 0, 0, "HH", 0);
    int inked = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const int a = alpha(x, y);
        // The glyphs have hard edges: a pixel is fully inked or untouched, and none lies left of
        // or above the start point (2, 2).
        ASSERT_TRUE(a == 0 || a == 255);
        if (!a) continue;
        ASSERT_EQ(at(x, y), want);
        ASSERT_GE(x, 2);
        ASSERT_GE(y, 2);
        ++inked;
      }
    // Without this count the loop would also pass on a layer with no text at all.
    EXPECT_GT(inked, 20);
  }
  MUR_IPLText(255, 255, 255, 2, 2, 0, 0, 0, 0, "\xFF\xFE", 1);  // not UTF-8: nothing new
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
}

struct Chooser {
  int32_t firstError = 0, calls = 0, lastFlags = 0;
  static int32_t choose(void *user, MUR_FontRecord *record, int32_t flags, int32_t *error) {
    auto *c = static_cast<Chooser *>(user);
    ++c->calls;
    c->lastFlags = flags;
    if (c->calls == 1) {
      *error = c->firstError;
      return 0;
    }
    std::strcpy(record->family, "DejaVu Serif");
    return 7;
  }
};

// A cancelled dialog ends after one call with no text. An error code sets the text, clears the
// font record and asks once more with the flag 0x40 dropped, and the second answer is what the
// caller gets. An unlisted code such as 77 gives "Other Error".
TEST_F(Drawing, TheFontChooserAndItsErrors) {
  EXPECT_EQ(MUR_ChooseFont(), 0);  // no chooser
  Chooser cancel;
  MUR_SetFontChooser(Chooser::choose, &cancel);
  EXPECT_EQ(MUR_ChooseFont(), 0);
  EXPECT_EQ(cancel.calls, 1);
  EXPECT_EQ(cancel.lastFlags, 0x41);
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
  struct Case {
    int32_t code;
    const char *text;
  };
  for (const Case c : {Case{9, "Font Err: CDERR_MEMALLOCFAILURE"}, Case{0x2001, "Font Err: CFERR_NOFONTS"},
                       Case{0xFFFF, "Font Err: CDERR_DIALOGFAILURE"}, Case{77, "Font Err: Other Error"}}) {
    Chooser failing;
    failing.firstError = c.code;
    MUR_SetFontChooser(Chooser::choose, &failing);
    MUR_FontRecord before{};
    before.height = 40;
    MUR_SetFontRecord(&before);
    EXPECT_EQ(MUR_ChooseFont(), 7);  // the retry's result
    EXPECT_STREQ(MUR_GetLastError(), c.text);
    EXPECT_EQ(failing.lastFlags, 0x01);
    MUR_FontRecord after;
    MUR_GetFontRecord(&after);
    EXPECT_EQ(after.height, 0);  // cleared before the retry
    EXPECT_STREQ(after.family, "DejaVu Serif");
  }
  // The registered pointer refers to a Chooser local to the loop, so it has to be taken out before
  // anything asks for a font again.
  MUR_SetFontChooser(nullptr, nullptr);
}

}  // namespace
}  // namespace mur::test
