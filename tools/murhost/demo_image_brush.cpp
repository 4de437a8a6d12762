// The demo's image-brush strokes: a brush cut from the demo's own picture
// through the clipboard, and an animated brush whose frames turn as it goes.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "demo.h"
#include "murlib.h"
#include "stroke_path.h"
#include "tools.h"

namespace murhost {
namespace {

constexpr int kSide = 40;
constexpr int kFrames = 8;

// A strip of kFrames square frames: a bar turning through half a circle,
// its colour moving from orange to blue, on transparency.
std::vector<uint8_t> turningBarStrip() {
  std::vector<uint8_t> strip(size_t(kSide) * kFrames * kSide * 4, 0);
  for (int f = 0; f < kFrames; ++f) {
    const double a = std::numbers::pi * f / kFrames, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double u = x + 0.5 - kSide / 2.0, v = y + 0.5 - kSide / 2.0;
        const double along = u * c + v * s, across = -u * s + v * c;
        if (std::fabs(along) > kSide * 0.45 || std::fabs(across) > kSide * 0.12) continue;
        uint8_t *p = &strip[(size_t(y) * kFrames * kSide + size_t(f) * kSide + x) * 4];
        p[0] = uint8_t(240 - 25 * f), p[1] = uint8_t(140 - 8 * f), p[2] = uint8_t(30 + 25 * f), p[3] = 255;
      }
  }
  return strip;
}

// Dabs along a gentle arc; before each, frame(i) may change the source,
// then the sized picture goes into the blend buffer for the dab to stamp.
template <class Frame>
size_t stampImageBrush(int slot, double left, double right, double y, Frame frame) {
  MUR_CreatePaintLayer(100, "Normal");
  MUR_ClearBlendBuffer();
  DabSpacer spacer(kSide, 0.6);
  std::vector<PenPoint> dabs;
  for (int i = 0; i <= 100; ++i) {
    const double t = i / 100.0;
    spacer.moveTo({left + (right - left) * t, y - 14 * std::sin(std::numbers::pi * t), 1.0}, dabs);
  }
  for (size_t i = 0; i < dabs.size(); ++i) {
    frame(i);
    MUR_CopyFromImageBrush(0);
    MUR_SetScaleSize(kSide);
    MUR_SetAlpha(100);
    MUR_DrawDabGrit(int(std::floor(dabs[i].x + 0.5)), int(std::floor(dabs[i].y + 0.5)), 0, 0, 0);
  }
  MUR_MergePaintLayer(slot);
  return dabs.size();
}

}  // namespace

void paintImageBrushStrokes(int strokeSlot, int pictureSlot, int width, int top, const std::string &outDir) {
  applyTool(toolNamed("pen"), kSide);
  // Dabs take colour and alpha from the blend buffer, which each dab's copy
  // refills; nothing is written back into it.
  MUR_SetBlendStrength(256);
  MUR_SetBlendRemix(0);
  MUR_SetImageBrushMode(1);

  // A disc of the picture, copied to the clipboard and fitted into the brush.
  MUR_SetLayer(pictureSlot);
  MUR_ToClipboardRect(150, 40, 270, 160);
  MUR_FromClipboardToImageBrush(kSide);
  MUR_SetLayer(strokeSlot);
  const size_t cut = stampImageBrush(strokeSlot, 40, width - 40, top + 30, [](size_t) {});
  std::printf("stroke %-7s %4zu dabs, size %d: a part of the picture as the brush\n", "picture", cut, kSide);

  const std::vector<uint8_t> strip = turningBarStrip();
  const std::string stripPath = outDir + "/brush-strip.png";
  if (MUR_WriteToFileRGBA32(strip.data(), kSide * kFrames, kSide, stripPath.c_str(), ".png", 72) == 1) {
    MUR_LoadImageBrushArray(stripPath.c_str());
    const size_t turned = stampImageBrush(strokeSlot, 40, width - 40, top + 90, [](size_t i) {
      MUR_CopyFromImageBrushArray(float(i % kFrames) / kFrames);
    });
    std::printf("stroke %-7s %4zu dabs, size %d: %d frames of a strip, one a dab\n", "strip", turned, kSide, kFrames);
  }
  MUR_SetImageBrushMode(0);
  MUR_SetBlendStrength(0);
}

}  // namespace murhost
