/*
 * Filters BGRA images in place, each effect turning its slots into the ranges its arithmetic or
 * the imaging routine it calls expects. The edge, emboss and bump effects first take a separate
 * grey plane, so the neighbours they read are not disturbed by the pixels they write. Maximum and
 * minimum pass the image to the rank filters as both source and destination. Colorize needs no
 * plane, since each pixel depends on itself alone.
 */
#include "outside/script_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/alloc.h"
#include "core/parallel.h"
#include "imaging/colour_models.h"
#include "outside/effects/edge_ops.h"
#include "outside/effects/rank_ops.h"
#include "outside/imaging_ops.h"

namespace mur::isl {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

ImageView viewOf(uint8_t *bgra, int32_t w, int32_t h) { return packedView(bgra, w, h, 4); }

// The grey of every pixel (blue, green, red order), into a new plane.
bool greyPlane(const uint8_t *bgra, int32_t w, int32_t h, Buffer<uint8_t> &plane) {
  if (!plane.tryAllocate(size_t(w) * size_t(h))) return false;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t *p = bgra + (size_t(y) * size_t(w) + size_t(x)) * 4;
        // greyOf takes red first while the image stores blue first, hence the reversed indices.
        plane[size_t(y) * size_t(w) + size_t(x)] = uint8_t(greyOf(p[2], p[1], p[0]));
      }
  });
  return true;
}

// Whole-number percentages: 256 gives 100, 128 gives 50, and 1 and 2 both give 0.
int32_t depthPercent(int32_t v) { return std::clamp(v, 1, 256) * 100 / 256; }

}  // namespace

bool edgeEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t values[10]) {
  if (!bgra || w <= 0 || h <= 0) return false;
  Buffer<uint8_t> grey;
  if (!greyPlane(bgra, w, h, grey)) return false;
  const int64_t strength = std::clamp(values[3], 0, 255), mix = std::clamp(values[5], 0, 100);
  // Brings the percentage to the 0..255 scale of the edge value: 50 becomes 127.
  const int64_t threshold = std::clamp(values[4], 0, 100) * 255 / 100;
  // Coordinates past a side repeat the nearest pixel, so the image's border does not show up as an
  // edge.
  const auto g = [&](int32_t x, int32_t y) {
    return int64_t(grey[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]);
  };
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int32_t y = int32_t(first); y < int32_t(last); ++y)
      for (int32_t x = 0; x < w; ++x) {
        const int64_t gx = g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1) - g(x - 1, y - 1) - 2 * g(x - 1, y) - g(x - 1, y + 1);
        const int64_t gy = g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1) - g(x - 1, y - 1) - 2 * g(x, y - 1) - g(x + 1, y - 1);
        // An upright step from black to white gives |gx| = 4 x 255 = 1020, so the result equals
        // the strength: 128 gives 128. Slanted edges add |gy| and can exceed that, hence the limit
        // of 255.
        int64_t e = std::min<int64_t>(255, (std::llabs(gx) + std::llabs(gy)) * strength / 1020);
        if (e < threshold) e = 0;
        uint8_t *p = bgra + (size_t(y) * size_t(w) + size_t(x)) * 4;
        // Starts from the edge value and moves toward the original by mix per cent: edge 100,
        // original 200 and mix 50 give 150. At 0 just the edge is left.
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(e + ((int64_t(p[c]) - e) * mix + 50) / 100);
      }
  });
  return true;
}

bool embossEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t values[10]) {
  if (!bgra || w <= 0 || h <= 0) return false;
  Buffer<uint8_t> grey;
  if (!greyPlane(bgra, w, h, grey)) return false;
  const ImageView image = viewOf(bgra, w, h);
  // Whole turns are removed before the conversion to float, so large azimuths lose no precision.
  const float azimuth = float((values[4] % 360) * kDegree), elevation = float(std::clamp(values[5], 0, 90) * kDegree);
  if (!embossRGB(packedView(grey.data(), w, h, 1), azimuth, elevation, depthPercent(values[3]), image, image))
    return false;
  // Toward the relief's own grey by the share of colour not kept.
  const int64_t colour = std::clamp(values[7], 0, 100);
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t *p = image.at(x, int32_t(y));
        // Read before the loop below overwrites the three channels it is computed from.
        const int64_t gr = greyOf(p[2], p[1], p[0]);
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(gr + ((int64_t(p[c]) - gr) * colour + 50) / 100);
      }
  });
  return true;
}

bool maximumEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t values[10]) {
  const ImageView v = viewOf(bgra, w, h);
  // Slot value 1 means reach 0. Raising the value to 1 before subtracting keeps the reach from
  // going negative and the subtraction from overflowing.
  return effects::maximumFilter(v, v, std::max(values[3], 1) - 1, 15);
}

bool minimumEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t values[10]) {
  // The same reach rule as in maximumEffect.
  const ImageView v = viewOf(bgra, w, h);
  return effects::minimumFilter(v, v, std::max(values[3], 1) - 1, 15);
}

bool bumpEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t values[10]) {
  if (!bgra || w <= 0 || h <= 0) return false;
  Buffer<uint8_t> grey;
  if (!greyPlane(bgra, w, h, grey)) return false;
  const ImageView image = viewOf(bgra, w, h);
  // 51 steps make 90 degrees, so 17 gives 30; the lower clamp keeps the light above the horizon.
  const double elevation = std::clamp(values[4], 1, 51) * 90.0 / 51.0 * kDegree;
  // 25 steps of 7.2 degrees are 180, so the range covers the full circle.
  const double azimuth = std::clamp(values[5], -25, 25) * 7.2 * kDegree;
  return embossRGB(packedView(grey.data(), w, h, 1), float(azimuth), float(elevation), depthPercent(values[3]), image,
                   image);
}

bool colorizeEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t values[10]) {
  if (!bgra || w <= 0 || h <= 0) return false;
  // Dividing by 256 rather than 255 keeps the top hue, about 358.6 degrees, distinct from hue 0.
  const double hue = std::clamp(values[3], 0, 255) * 360.0 / 256.0, saturation = std::clamp(values[4], 0, 255) / 255.0;
  const int64_t strength = std::clamp(values[5], 0, 255);
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t *p = bgra + (size_t(y) * size_t(w) + size_t(x)) * 4;
        // Half the sum of the extremes, over 255, is the lightness, hence 510 below: 200 and 55
        // give 0.5.
        const int32_t hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        uint8_t t[3];  // red, green, blue
        HSLToRGB(hue, saturation, (hi + lo) / 510.0, &t[0], &t[1], &t[2]);
        // Puts the colour into the image's blue, green, red order for the loop below.
        const uint8_t target[3] = {t[2], t[1], t[0]};
        // A strength of 0 adds 127 / 255, which truncates to 0, so the byte stays as it was.
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + ((int64_t(target[c]) - p[c]) * strength + 127) / 255);
      }
  });
  return true;
}

}  // namespace mur::isl
