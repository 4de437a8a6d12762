// murhost: a small command-line host that drives the engine the way a paint
// program does.
//
//   murhost demo [out-dir]   builds a sample document of several layers in
//                            different blend modes, renders the view and
//                            writes it to out-dir/demo.png (and a 4x zoom
//                            to out-dir/demo-zoom.png)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "murlib.h"
#include "pictures.h"
#include "png_writer.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: murhost demo [out-dir]\n");
  return 2;
}

// The renderer's blue, green, red rows as an RGB PNG.
bool savePicture(const std::string &path, std::vector<uint8_t> bgr, int w, int h) {
  for (size_t i = 0; i < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
  if (!murhost::writePNG(path, bgr.data(), w, h)) return false;
  std::printf("rendered %d x %d view to %s\n", w, h, path.c_str());
  return true;
}

struct LayerPlan {
  int slot;
  const char *name;
  const char *mode;
  int opacity;
  bool visible;
  std::vector<uint8_t> (*make)(int w, int h);
};

int demo(const std::string &outDir) {
  constexpr int W = 640, H = 400;
  MUR_CreateImage(nullptr, W, H, 128, 0);
  std::printf("document %d x %d created\n", W, H);

  const LayerPlan plan[] = {
      {1, "background", "Normal", 100, true, murhost::paperPicture},
      {2, "sky gradient", "Multiply", 100, true, murhost::gradientPicture},
      {3, "discs", "Screen", 80, true, murhost::discsPicture},
      {4, "stripes", "Overlay", 60, true, murhost::stripesPicture},
      {5, "vignette", "Layer Mask", 100, true, murhost::vignettePicture},
      {6, "hidden grid", "Normal", 100, false, murhost::gridPicture},
  };
  for (const auto &l : plan) {
    if (MUR_CreateLayer(l.slot, W, H) != 1) {
      std::fprintf(stderr, "could not create layer %d: %s\n", l.slot, MUR_GetLastError());
      return 1;
    }
    const std::vector<uint8_t> pixels = l.make(W, H);
    MUR_LoadRGBA32Layer(pixels.data(), W * 4, l.slot, 0, 0, W, H, 0);
    MUR_SetLayerOptions(l.slot, l.visible, 0, l.opacity, l.mode);
    std::vector<uint8_t> back(pixels.size());
    MUR_GetRGBA32Layer(back.data(), W * 4, l.slot);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    MUR_FindDataExtentsLayer(l.slot, &left, &top, &right, &bottom);
    std::printf("layer %d %-12s %-10s %3d%% %s: read back %s, content (%d,%d)-(%d,%d)\n", l.slot, l.name, l.mode,
                l.opacity, l.visible ? "shown " : "hidden", back == pixels ? "identical" : "DIFFERENT", left, top,
                right, bottom);
  }
  MUR_SetLayer(3);
  std::printf("current layer %d of %d layers; pixel (320, 200) is 0x%08X\n", MUR_GetLayerNum(), MUR_GetLayerCount(),
              uint32_t(MUR_GetRGBAAtSurface(320, 200)));

  std::error_code ignored;
  std::filesystem::create_directories(outDir, ignored);
  // The whole view one to one, then a quarter of it magnified four times.
  MUR_SetViewSize(W, H);
  MUR_SetScale(1, 1.0f);
  std::vector<uint8_t> bgr(size_t(W) * H * 3);
  MUR_Render(bgr.data(), W * 3, 0, 0, W, H);
  const bool whole = savePicture(outDir + "/demo.png", bgr, W, H);
  MUR_SetScale(4, 1.0f);
  std::fill(bgr.begin(), bgr.end(), 0);
  MUR_Render(bgr.data(), W * 3, W / 2 - W / 8, H / 2 - H / 8, W / 4, H / 4);
  const bool zoom = savePicture(outDir + "/demo-zoom.png", bgr, W, H);
  std::printf("flattened colour at (320, 200): 0x%08X\n", uint32_t(MUR_GetColorAtMerged(320, 200)));
  MUR_DeleteImage();
  return whole && zoom ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") != 0) return usage();
  return demo(argc > 2 ? argv[2] : "out");
}
