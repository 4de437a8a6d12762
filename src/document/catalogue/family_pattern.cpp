// Pattern tiling: a tile built from the layer or from a pattern script,
// post-processed by a fixed chain of tile effects and repeated over the
// layer, which it covers opaquely.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "document/catalogue/families.h"
#include "document/catalogue/tiles.h"
#include "outside/channel_ops.h"
#include "outside/image_script.h"
#include "outside/resample_filters.h"

namespace mur::catalogue {
namespace {

using Slots = std::initializer_list<std::pair<int32_t, int32_t>>;

constexpr int32_t kSeedRange = 32768;  // seeds are 0-32767
constexpr double kPerSeed = 0.00003051850947599719;  // 1 / 32767

int32_t t(double x) { return Effect::trunc32(x); }

// The chain each tile goes through, every step under its condition.
void postProcess(Effect &e, const Tile &tile) {
  const float *p = e.p;
  const int32_t w = tile.width, h = tile.height;
  const auto run = [&](int32_t number, Slots slots) { e.scriptOn(number, false, slots, tile.pixels, w, h); };
  if (p[3] != 50) run(51, {{3, t(p[3] * 7.2 - 360)}, {4, 100}});
  if (p[0] > 0 || p[1] > 0) run(16, {{3, t(p[0] * 10)}, {4, t(p[1])}, {6, 0}, {5, 1}});
  if (p[2] > 0) {
    const int32_t v = t(p[2] * float(0.2));
    run(13, {{3, v}, {4, v}, {5, 4}, {6, 4}, {7, 0}, {8, 0}, {9, 1}});
  }
  if (e.switchIs1(2)) run(6, {{3, 360}, {4, 3}, {5, 3}, {7, 1}});
  if (p[4] != 50) run(54, {{3, t(double(w / 50) * p[4] - w)}, {4, t(double(h / 50) * p[4] - h)}});
  // A seed outside 0-32767 is taken modulo the range, so the place stays
  // inside the tile.
  const int32_t seed = ((e.args.seed % kSeedRange) + kSeedRange) % kSeedRange;
  const int32_t q = t(seed * kPerSeed * w * h);
  run(49, {{3, q % w}, {4, q / h}, {5, e.args.switches[0] ? 2 : 1}, {6, 0}});
}

// The tile scaled to amount6 per cent of its size, each side at least 5,
// when amount6 is below 100 per cent; it keeps its size when the scaled
// copy cannot be had.
Tile scaled(Effect &e, const Tile &tile) {
  if (!(e.p[5] < 100)) return tile;
  const int32_t w = std::max(5, t(e.p[5] * 0.01 * tile.width)), h = std::max(5, t(e.p[5] * 0.01 * tile.height));
  uint8_t *to = e.temporary(size_t(w) * size_t(h) * 4);
  if (!to || !resampleBicubic(tile.pixels, tile.width, tile.height, to, w, h)) return tile;
  return {to, w, h};
}

void tileLayer(Effect &e, const Tile &tile) {
  repeatTile(e, tile, e.src32);
  makeOpaque(e, e.src32);
  e.commit(e.src32);
}

void patternizer(Effect &e) {
  e.refresh();
  uint8_t *copy = e.temporary(size_t(e.w) * size_t(e.h) * 4);
  if (!copy) return;
  std::memcpy(copy, e.src32, size_t(e.w) * size_t(e.h) * 4);
  const Tile tile = scaled(e, {copy, e.w, e.h});
  postProcess(e, tile);
  tileLayer(e, tile);
}

// The last pattern script rendered, for the whole process.
struct PatternCache {
  Buffer<uint8_t> pixels;  // RGBA32
  int32_t width = 0, height = 0;
  Buffer<char> path;  // terminated; empty when nothing is cached

  bool holds(const char *p) const { return path && std::strcmp(path.data(), p) == 0; }
  void clear() {
    pixels.release();
    path.release();
    width = height = 0;
  }
};

PatternCache g_pattern;

// Renders the script at path into the cache unless it holds it already. A
// script that does not load keeps the old pattern; once the old one is
// dropped, a failed allocation or render leaves the cache empty, so the
// next call tries the script again.
void cachePattern(const char *path) {
  if (g_pattern.holds(path)) return;
  struct Use {
    ~Use() { isl::finish(); }
  } use;
  int32_t header[isl::kHeaderValues];
  if (!isl::initialize() || !isl::loadScriptFromFile(path) || !isl::initBuffers() ||
      !isl::readScriptHeaderFromFile(path, header))
    return;
  const int32_t w = header[4], h = header[5];
  g_pattern.clear();
  if (w < 1 || h < 1 || w > isl::kMaxScriptSide || h > isl::kMaxScriptSide) return;
  const size_t bytes = size_t(w) * size_t(h) * 4, length = std::strlen(path);
  if (!g_pattern.pixels.tryAllocate(bytes) || !isl::executeScript(g_pattern.pixels.data(), bytes) ||
      !g_pattern.path.tryAllocate(length + 1)) {
    g_pattern.clear();
    return;
  }
  swapRedBlue(g_pattern.pixels.data(), w, h, 4, w * 4);
  std::memcpy(g_pattern.path.data(), path, length + 1);
  g_pattern.width = w, g_pattern.height = h;
}

void patternExplorer(Effect &e) {
  cachePattern(e.args.path ? e.args.path : "");
  if (!g_pattern.pixels) return;
  const size_t bytes = size_t(g_pattern.width) * size_t(g_pattern.height) * 4;
  uint8_t *copy = e.temporary(bytes);
  if (!copy) return;
  std::memcpy(copy, g_pattern.pixels.data(), bytes);
  const Tile tile{copy, g_pattern.width, g_pattern.height};
  postProcess(e, tile);
  tileLayer(e, scaled(e, tile));
}

struct Named {
  std::string_view name;
  EffectFn run;
};

constexpr Named kPatterns[] = {
    {"Patternizer", patternizer},
    {"Pattern Explorer", patternExplorer},
};

}  // namespace

EffectFn patternEffect(std::string_view name) {
  for (const Named &n : kPatterns)
    if (n.name == name) return n.run;
  return nullptr;
}

}  // namespace mur::catalogue
