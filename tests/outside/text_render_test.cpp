// Text through pango: properties of what is drawn, not glyph pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "outside/text_render.h"

namespace mur {
namespace {

class TextRender : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the setting is in place before any text is drawn.
  // The final 1 replaces a value inherited from the environment.
  static void SetUpTestSuite() { setenv("FONTCONFIG_FILE", MURLIB_TEST_FONTS_CONF, 1); }
  static constexpr int32_t W = 120, H = 40;
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(W) * H * 4, 0);
  ImageView view() { return packedView(px.data(), W, H, 4); }
  FontRecord font() {
    FontRecord f{};
    std::strcpy(f.family, "DejaVu Sans");
    f.height = 20;
    return f;
  }
  // The ink's bounding box: columns and rows with any alpha.
  struct Box {
    // The box starts inside out, so the first inked pixel sets all four sides. With no ink x1
    // stays -1, which the tests use to detect an empty picture.
    int32_t x0 = W, y0 = H, x1 = -1, y1 = -1;
  };
  Box ink() const {
    Box b;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        if (px[(size_t(y) * W + x) * 4 + 3]) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    return b;
  }
};

TEST_F(TextRender, SolidTextIsOpaqueInTheExactColourInsideTheBox) {
  // Pure primaries expose swapped channels, since each has its 255 in a different byte.
  for (auto [r, g, b] : {std::tuple{255, 0, 0}, std::tuple{0, 255, 0}, std::tuple{0, 0, 255}}) {
    std::fill(px.begin(), px.end(), 0);
    ASSERT_TRUE(drawText(view(), font(), "Hello", 10, 5, W, H, uint8_t(r), uint8_t(g), uint8_t(b), TextMode::Solid));
    const Box box = ink();
    ASSERT_GE(box.x1, box.x0) << "nothing drawn";
    EXPECT_GE(box.x0, 10);
    EXPECT_GE(box.y0, 5);
    for (size_t i = 0; i < px.size(); i += 4) {
      if (!px[i + 3]) continue;
      ASSERT_EQ(px[i + 3], 255);
      ASSERT_EQ(px[i], r);
      ASSERT_EQ(px[i + 1], g);
      ASSERT_EQ(px[i + 2], b);
    }
  }
}

TEST_F(TextRender, SmoothTextHasEdgesAndStaysInItsBox) {
  ASSERT_TRUE(drawText(view(), font(), "Wolf", 0, 0, 30, 20, 255, 255, 255, TextMode::Smooth));
  const Box box = ink();
  // The right and bottom edges are exclusive: a box ending at 30 may ink column 29 at most.
  EXPECT_LT(box.x1, 30);
  EXPECT_LT(box.y1, 20);
  bool partial = false;
  for (size_t i = 3; i < px.size(); i += 4) partial |= px[i] > 0 && px[i] < 255;
  EXPECT_TRUE(partial);
}

TEST_F(TextRender, RefusesBadTextAndEmptyBoxes) {
  // In order: a two-byte lead without its second byte, an overlong slash, an encoded surrogate,
  // and a stray byte after good text.
  for (const char *bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "ok\xFF"})
    EXPECT_FALSE(drawText(view(), font(), bad, 0, 0, W, H, 1, 2, 3, TextMode::Solid)) << bad;
  EXPECT_FALSE(drawText(view(), font(), "x", W, 0, W + 50, H, 1, 2, 3, TextMode::Solid));  // box outside
  EXPECT_FALSE(drawText(view(), font(), "x", -100, -100, -50, -50, 1, 2, 3, TextMode::Solid));
  // Covers all the refused calls above: none of them left a pixel with alpha.
  EXPECT_EQ(ink().x1, -1);
  EXPECT_TRUE(drawText(view(), font(), "\xC3\xA9t\xC3\xA9", -5, -5, W, H, 9, 9, 9, TextMode::Solid));  // UTF-8, clipped
  FontRecord odd{};
  // Reading this family as a C string would run past the array, and negating INT32_MIN overflows
  // an int32_t, so the draw must cope with both and still succeed.
  std::memset(odd.family, 'x', sizeof odd.family);  // unterminated family, absurd size
  odd.height = INT32_MIN;
  EXPECT_TRUE(drawText(view(), odd, "x", 0, 0, W, H, 9, 9, 9, TextMode::Solid));
}

}  // namespace
}  // namespace mur
