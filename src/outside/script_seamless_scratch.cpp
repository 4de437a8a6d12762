// The two script distortions that are not a smooth map: the seamless blend
// and the scratches.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/effects/distort_map.h"
#include "outside/effects/stable_hash.h"
#include "outside/script_distortions.h"

namespace mur::isl {
namespace {

// 256ths of the shifted image in the band: 256 at the edge, falling to 0
// band pixels in.
uint32_t edgeWeight(int64_t p, int64_t size, int64_t band) {
  const int64_t distance = std::min(p, size - 1 - p);
  // With size 100 and band 20, p = 0 and p = 99 give 256, p = 5 gives 15 * 256 / 20 = 192, and p =
  // 20 gives 0.
  return distance >= band ? 0u : uint32_t((band - distance) * 256 / band);
}

// One axis: out = in blended with in shifted by half the size, wrapped.
void blendAxis(const uint8_t *in, uint8_t *out, int32_t w, int32_t h, int64_t band, bool across) {
  const int64_t size = across ? w : h, half = size / 2;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int64_t x = 0; x < w; ++x) {
        // At size 100, p = 99 reads column 49 and p = 0 reads column 50. Those are neighbours in
        // the input, so the two edges join when the picture is tiled.
        const int64_t p = across ? x : y, q = (p + half) % size;
        const uint32_t k = edgeWeight(p, size, band);
        const uint8_t *a = in + (size_t(y) * size_t(w) + size_t(x)) * 4;
        const uint8_t *b = in + (across ? size_t(y) * size_t(w) + size_t(q) : size_t(q) * size_t(w) + size_t(x)) * 4;
        uint8_t *o = out + (size_t(y) * size_t(w) + size_t(x)) * 4;
        // The weights add up to 256 and 128 rounds to nearest, so the largest sum, 255 * 256 +
        // 128, still shifts down to 255.
        for (int c = 0; c < 4; ++c) o[c] = uint8_t((a[c] * (256 - k) + b[c] * k + 128) >> 8);
      }
  });
}

}  // namespace

bool seamlessEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!rgba || w <= 0 || h <= 0) return false;
  const int64_t band = v[3];
  if (band <= 0) return true;
  const size_t bytes = size_t(w) * size_t(h) * 4;
  Buffer<uint8_t> copy;
  // On failure the picture is unchanged.
  if (!copy.tryAllocate(bytes)) return false;
  std::memcpy(copy.data(), rgba, bytes);
  // Half the width is the widest band, so the left and right bands do not overlap; the 1 keeps the
  // divisor in edgeWeight above zero.
  blendAxis(copy.data(), rgba, w, h, std::min<int64_t>(band, std::max(w / 2, 1)), true);
  // The second pass must start from the result of the first, or the blend across would be lost.
  std::memcpy(copy.data(), rgba, bytes);
  blendAxis(copy.data(), rgba, w, h, std::min<int64_t>(band, std::max(h / 2, 1)), false);
  return true;
}

bool scratchEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t v[10]) {
  if (!rgba || w <= 0 || h <= 0) return false;
  const int32_t count = std::clamp(v[4], 0, 1000), length = std::clamp(v[5], 0, 10000);
  if (count == 0 || length == 0) return true;
  fx::BackwardMap map;
  if (!map.allocate(w, h)) return false;
  map.identity();
  const uint64_t seed = uint64_t(uint32_t(v[3]));
  // Angles are given in degrees. With jitter on, a unitFloat of 0.75 turns the scratch by 30 * 0.5
  // = 15 degrees.
  const double base = v[6] * 3.14159265358979323846 / 180.0, jitter = v[7] ? 30 * 3.14159265358979323846 / 180.0 : 0;
  // A reach of 1 makes the scratch three pixels wide.
  const int32_t reach = v[9] ? 1 : 0;
  float *xs = map.xs(), *ys = map.ys();
  // Scratches one after another: a later one lies over an earlier.
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t bits = fx::hashXY(seed, i, 0x5C), more = fx::hashXY(seed, i, 0x5D);
    // The two halves of one hash give the start, and the remainders keep it inside the picture.
    const int64_t x0 = int64_t(uint32_t(bits) % uint32_t(w)), y0 = int64_t(uint32_t(bits >> 32) % uint32_t(h));
    const double angle = base + jitter * (2.0 * fx::unitFloat(more) - 1.0);
    const double ux = std::cos(angle), uy = std::sin(angle);
    for (int32_t t = 0; t <= length; ++t)
      for (int32_t side = -reach; side <= reach; ++side) {
        const int64_t px = int64_t(std::lround(x0 + t * ux - side * uy)), py = int64_t(std::lround(y0 + t * uy + side * ux));
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        const size_t at = size_t(py) * size_t(w) + size_t(px);
        // Every pixel along the scratch reads from its start, moved sideways by side, so the start
        // colour is drawn out into a line. The clamp is needed because that sideways step can
        // leave the picture.
        xs[at] = float(std::clamp<double>(std::lround(x0 - side * uy), 0, w - 1));
        ys[at] = float(std::clamp<double>(std::lround(y0 + side * ux), 0, h - 1));
      }
  }
  const uint8_t clear[4] = {0, 0, 0, 0};
  // The loops above only change the map; the pixels move here, in one pass.
  return map.applyInPlace(packedView(rgba, w, h, 4), fx::Sampling::Nearest, fx::Outside::Edge, clear);
}

}  // namespace mur::isl
