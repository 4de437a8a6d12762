// soak: paints, filters, merges, undoes, saves and reloads at random for a
// while, the thread count changing from step to step, and checks that each
// step leaves the same document as the same sequence run on one thread.
//
//   soak SECONDS [SEED]
//
// The sequence is drawn from SEED (default: the time); a failure prints the
// seed and the step, so the run can be repeated.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "murlib.h"

namespace {

constexpr int kW = 331, kH = 217;  // odd sizes: bands never split evenly
constexpr int kLayers = 4;

const char *const kEffects[] = {"Gaussian Blur", "Value Blur", "Unsharp Mask", "Median", "Brightness and Contrast",
                                "Add Gaussian Noise", "Emboss", "Levels", "Noise Reduction", "Oil Paint"};
const char *const kModes[] = {"Normal", "Multiply", "Screen", "Overlay", "Color Dodge", "Difference"};

uint64_t hashDocument() {
  std::vector<uint16_t> px(size_t(kW) * kH * 4);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const uint8_t *p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (int slot = 1; slot <= kLayers; ++slot) {
    MUR_GetRGBA64Layer(px.data(), kW * 8, slot);
    mix(reinterpret_cast<const uint8_t *>(px.data()), px.size() * 2);
  }
  std::vector<uint16_t> mask(size_t(kW) * kH);
  MUR_GetMaskData16(mask.data());
  mix(reinterpret_cast<const uint8_t *>(mask.data()), mask.size() * 2);
  return h;
}

void setUp() {
  MUR_CreateImage(nullptr, kW, kH, 128, 0);
  for (int slot = 1; slot <= kLayers; ++slot) MUR_CreateLayer(slot, kW, kH);
  for (int slot = 1; slot <= kLayers; ++slot) MUR_SetLayerOptions(slot, 1, 0, 100, "Normal");
  MUR_SetLayer(2);
  MUR_SetUndoLevels(20);
  MUR_SetUndoMB(64);
}

// One random step; the engine's thread count is set by the caller.
void step(std::mt19937 &rng, const std::string &scratch) {
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  switch (pick(6)) {
    case 0: {  // a stroke
      MUR_SetSize(8 + pick(80));
      MUR_SetTool(1.0f, 0, 0, 0, 128 + pick(128), 0, 0, pick(2) * 200, 0, pick(2), 0, 0, 0, "", "", 0);
      MUR_SetAlpha(20 + pick(80));
      MUR_CreatePaintLayer(100, kModes[pick(6)]);
      const int x0 = pick(kW), y0 = pick(kH), x1 = pick(kW), y1 = pick(kH);
      for (int i = 0; i <= 40; ++i)
        MUR_DrawDabGrit(x0 + (x1 - x0) * i / 40, y0 + (y1 - y0) * i / 40, pick(65536), pick(65536), pick(65536));
      MUR_MergePaintLayer(2 + pick(kLayers - 1));
      MUR_SaveUndoBuffer(1, 0);
      break;
    }
    case 1: {  // an effect on the current layer
      MUR_IPLAllocSrcBuffer32();
      MUR_IPLAllocDstBuffer32();
      MUR_IPLImageProcess(0, kEffects[pick(10)], pick(32768), pick(1001), pick(1001), pick(1001), pick(1001), 0, 0, 0,
                          0, 0, 0, 0, 0, 0, 0, 200, 100, 50, "");
      MUR_IPLFreeSrcBuffer32();
      MUR_IPLFreeDstBuffer32();
      MUR_SaveUndoBuffer(1, 0);
      break;
    }
    case 2:  // layer settings and the current layer
      MUR_SetLayerOptions(2 + pick(kLayers - 1), 1, pick(2), 30 + pick(71), kModes[pick(6)]);
      MUR_SetLayer(2 + pick(kLayers - 1));
      break;
    case 3:
      if (pick(2)) MUR_Undo();
      else MUR_Redo();
      break;
    case 4: {  // the flattened page out to a file and back into a layer
      const std::string path = scratch + "/murlib-soak-" + std::to_string(getpid()) + ".png";
      if (MUR_SavePageToFileRGB32(path.c_str(), ".png", 96) == 1 && MUR_ReadFromFile(path.c_str()) == 1)
        MUR_SetInNewRGBA();
      MUR_SaveUndoBuffer(1, 0);
      break;
    }
    default:  // a selection
      MUR_EnableMask(pick(2));
      MUR_IPLMaskEllipse(pick(kW), pick(kH), pick(kW), pick(kH), 40 + pick(61));
      break;
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak SECONDS [SEED]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10))
                                 : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string scratch = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::printf("soak: seed %u\n", seed);
  long rounds = 0, steps = 0;
  std::mt19937 threadsRng(seed ^ 0x9E3779B9u);
  while (std::chrono::steady_clock::now() < end) {
    // A sequence of 40 steps on varied thread counts, then the same on one.
    const uint32_t roundSeed = seed + uint32_t(rounds);
    std::vector<uint64_t> hashes;
    std::mt19937 rng(roundSeed);
    setUp();
    for (int i = 0; i < 40; ++i) {
      const int counts[] = {0, 2, 3, 5, 8};
      MUR_SetThreadCount(counts[threadsRng() % 5]);
      step(rng, scratch);
      hashes.push_back(hashDocument());
    }
    MUR_DeleteImage();
    MUR_SetThreadCount(1);
    rng.seed(roundSeed);
    setUp();
    for (int i = 0; i < 40; ++i) {
      step(rng, scratch);
      if (hashDocument() != hashes[size_t(i)]) {
        std::printf("soak: step %d of round seed %u differs from the one-thread run\n", i, roundSeed);
        return 1;
      }
      ++steps;
    }
    MUR_DeleteImage();
    MUR_SetThreadCount(0);
    ++rounds;
  }
  std::remove((scratch + "/murlib-soak-" + std::to_string(getpid()) + ".png").c_str());
  std::printf("soak: %ld rounds, %ld steps, every one the same on one thread\n", rounds, steps);
  return 0;
}
