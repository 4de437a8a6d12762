#include "demo_title.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "murlib.h"

namespace murhost {
namespace {

// Gradients cover the whole document: the mask keeps each to its box.
void selectOnly(int width, int height, int left, int top, int right, int bottom) {
  std::vector<uint16_t> mask(size_t(width) * height, 0);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) mask[size_t(y) * width + x] = 65535;
  MUR_SetMaskData16(mask.data());
  MUR_EnableMask(1);
}

void selectAll(int width, int height) {
  const std::vector<uint16_t> mask(size_t(width) * height, 65535);
  MUR_SetMaskData16(mask.data());
  MUR_EnableMask(0);
}

// The font is pinned so the demo draws the same on every run.
void useFont(int height, int weight) {
  MUR_FontRecord font{};
  std::strncpy(font.family, "DejaVu Sans", sizeof font.family - 1);
  font.height = height;
  font.weight = weight;
  MUR_SetFontRecord(&font);
}

}  // namespace

void drawDemoTitle(int slot, int width, int height, int top) {
  constexpr int kLeft = 20, kBannerHeight = 56;
  const int right = width - 20, bottom = top + kBannerHeight;
  if (MUR_CreateLayer(slot, width, height) != 1) return;
  MUR_SetLayerOptions(slot, 1, 0, 100, "Normal");
  MUR_SetLayer(slot);

  // A soft shadow, then the banner: dusk blue through violet to amber.
  MUR_IPLRectangle(0, 0, 0, kLeft + 4, top + 4, right + 4, bottom + 4, 40);
  selectOnly(width, height, kLeft, top, right, bottom);
  MUR_IPLGradient(24, 40, 110, 120, 50, 140, 240, 160, 60, 0, 0, 0, 3, kLeft, top, right, top, "Linear");
  // A glow behind the badge: amber fading out from its centre.
  const int badgeX = right - 44, badgeY = top + kBannerHeight / 2;
  selectOnly(width, height, badgeX - 40, top, right, bottom);
  MUR_IPLGradient(255, 220, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, badgeX, badgeY, badgeX + 40, badgeY, "Radial");
  selectAll(width, height);
  MUR_IPLEllipse(255, 240, 200, badgeX - 18, badgeY - 18, badgeX + 18, badgeY + 18, 100);
  MUR_IPLEllipse(200, 60, 40, badgeX - 8, badgeY - 8, badgeX + 8, badgeY + 8, 100);

  // Text goes through the source work buffer, made from this layer.
  MUR_IPLAllocSrcBuffer32();
  useFont(34, 700);
  MUR_IPLText(255, 255, 255, kLeft + 14, top + 8, 0, 0, 0, 0, "murlib", 1);
  useFont(14, 400);
  MUR_IPLText(255, 236, 200, kLeft + 150, top + 22, 0, 0, 0, 0, "layers \xC2\xB7 brushes \xC2\xB7 effects", 0);
  MUR_IPLFreeSrcBuffer32();
  MUR_SetFontRecord(nullptr);

  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  MUR_GetRGBA32Layer(pixels.data(), width * 4, slot);
  long white = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = kLeft; x < right; ++x) {
      const uint8_t *p = &pixels[(size_t(y) * width + x) * 4];
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
  std::printf("title layer %d: banner (%d,%d)-(%d,%d), %ld white text pixels, pixel (%d, %d) 0x%08X\n", slot, kLeft,
              top, right, bottom, white, kLeft + 2, top + 2,
              uint32_t(MUR_GetRGBAAtSurface(kLeft + 2, top + 2)));
}

}  // namespace murhost
