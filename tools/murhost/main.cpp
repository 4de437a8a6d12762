// murhost: a small command-line host that drives the engine the way a paint
// program does.
//
//   murhost demo [out-dir]   builds a sample document and reports what it did
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "murlib.h"
#include "pictures.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: murhost demo [out-dir]\n");
  return 2;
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
      {5, "hidden grid", "Normal", 100, false, murhost::gridPicture},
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
    std::printf("layer %d %-13s %-9s %3d%% %s: read back %s, content (%d,%d)-(%d,%d)\n", l.slot, l.name, l.mode,
                l.opacity, l.visible ? "shown " : "hidden", back == pixels ? "identical" : "DIFFERENT", left, top,
                right, bottom);
  }
  MUR_SetLayer(3);
  std::printf("current layer %d of %d layers; pixel (320, 200) is 0x%08X\n", MUR_GetLayerNum(), MUR_GetLayerCount(),
              uint32_t(MUR_GetRGBAAtSurface(320, 200)));
  (void)outDir;
  MUR_DeleteImage();
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") != 0) return usage();
  return demo(argc > 2 ? argv[2] : "out");
}
