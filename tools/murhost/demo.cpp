#include "demo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "convert.h"
#include "demo_title.h"
#include "murlib.h"
#include "pictures.h"
#include "render.h"

namespace murhost {
namespace {

struct LayerPlan {
  int slot;
  const char *name;
  const char *mode;
  int opacity;
  bool visible;
  std::vector<uint8_t> (*make)(int w, int h);
};

// The wand picks the middle disc of the discs layer by its colour and the
// bucket fills that selection with a new one. The wand masks what it picks,
// so the mask is inverted to leave only the disc open to the fill, and
// cleared afterwards for the strokes.
void fillWandSelection(int width, int height) {
  constexpr int kDiscSlot = 3, kX = 352, kY = 240;
  MUR_SetLayer(kDiscSlot);
  MUR_ClearMask(0, 0, 0);
  MUR_IPLMaskWand(kX, kY, 0, 100, "Connected");
  std::vector<uint16_t> mask(size_t(width) * height);
  MUR_GetMaskData16(mask.data());
  const long picked = std::count(mask.begin(), mask.end(), uint16_t(0));
  MUR_InvertMask();
  MUR_IPLFloodFill(60, 90, 220, kX, kY, 50000, "Paint Non-connected");
  MUR_ClearMask(0, 0, 0);
  std::printf("wand picked %ld pixels of the disc at (%d, %d), filled: pixel 0x%08X\n", picked, kX, kY,
              uint32_t(MUR_GetRGBAAtSurface(kX, kY)));
}

}  // namespace

int runDemo(const std::string &outDir, const std::string &picture) {
  // The layered picture fills the top W x H; the strokes get a band of
  // paper below it, where nothing else is drawn.
  constexpr int W = 640, H = 400, kStrokeBand = 560, kImageBrushBand = 120, DocH = H + kStrokeBand + kImageBrushBand;
  constexpr int kStrokeSlot = 7, kPaperSlot = 8;
  MUR_CreateImage(nullptr, W, DocH, 128, 0);
  std::printf("document %d x %d created\n", W, DocH);

  const LayerPlan plan[] = {
      {1, "background", "Normal", 100, true, paperPicture},
      {2, "sky gradient", "Multiply", 100, true, gradientPicture},
      {3, "discs", "Screen", 80, true, discsPicture},
      {4, "stripes", "Overlay", 60, true, stripesPicture},
      {5, "vignette", "Layer Mask", 100, true, vignettePicture},
      {6, "hidden grid", "Normal", 100, false, gridPicture},
  };
  for (const auto &l : plan) {
    if (MUR_CreateLayer(l.slot, W, DocH) != 1) {
      std::fprintf(stderr, "could not create layer %d: %s\n", l.slot, MUR_GetLastError());
      return 1;
    }
    // The background is paper all the way down; the others cover the top only.
    const int h = l.slot == 1 ? DocH : H;
    const std::vector<uint8_t> pixels = l.make(W, h);
    MUR_LoadRGBA32Layer(pixels.data(), W * 4, l.slot, 0, 0, W, h, 0);
    MUR_SetLayerOptions(l.slot, l.visible, 0, l.opacity, l.mode);
    std::vector<uint8_t> back(size_t(W) * DocH * 4);
    MUR_GetRGBA32Layer(back.data(), W * 4, l.slot);
    back.resize(pixels.size());
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    MUR_FindDataExtentsLayer(l.slot, &left, &top, &right, &bottom);
    std::printf("layer %d %-12s %-10s %3d%% %s: read back %s, content (%d,%d)-(%d,%d)\n", l.slot, l.name, l.mode,
                l.opacity, l.visible ? "shown " : "hidden", back == pixels ? "identical" : "DIFFERENT", left, top,
                right, bottom);
  }
  if (!picture.empty()) {
    constexpr int kPictureSlot = 9;
    if (MUR_CreateLayer(kPictureSlot, W, DocH) != 1) return 1;
    MUR_SetLayerOptions(kPictureSlot, 1, 0, 100, "Normal");
    if (!loadPictureIntoLayer(picture, kPictureSlot)) return 1;
  }
  fillWandSelection(W, DocH);
  constexpr int kTitleSlot = 10;
  drawDemoTitle(kTitleSlot, W, DocH, 14);
  MUR_SetLayer(3);
  std::printf("current layer %d of %d layers; pixel (320, 200) is 0x%08X\n", MUR_GetLayerNum(), MUR_GetLayerCount(),
              uint32_t(MUR_GetRGBAAtSurface(320, 200)));

  std::error_code ignored;
  std::filesystem::create_directories(outDir, ignored);
  paintDemoStrokes(kStrokeSlot, kPaperSlot, W, DocH, H, kStrokeBand);
  paintImageBrushStrokes(kStrokeSlot, 3, W, H + kStrokeBand, outDir);
  if (MUR_GetLastError()[0]) {
    std::fprintf(stderr, "painting failed: %s\n", MUR_GetLastError());
    return 1;
  }

  // The whole view one to one, then a quarter of the layered picture
  // magnified four times.
  MUR_SetViewSize(W, DocH);
  MUR_SetScale(1, 1.0f);
  const bool whole = renderToPNG(outDir + "/demo.png", 0, 0, W, DocH);
  if (whole) std::printf("rendered %d x %d view to %s/demo.png\n", W, DocH, outDir.c_str());
  MUR_SetScale(4, 1.0f);
  const bool zoom = renderToPNG(outDir + "/demo-zoom.png", W / 2 - W / 8, H / 2 - H / 8, W / 4, H / 4, 4);
  if (zoom) std::printf("rendered %d x %d view to %s/demo-zoom.png\n", W, H, outDir.c_str());
  std::printf("flattened colour at (320, 200): 0x%08X\n", uint32_t(MUR_GetColorAtMerged(320, 200)));
  MUR_DeleteImage();
  return whole && zoom ? 0 : 1;
}

}  // namespace murhost
