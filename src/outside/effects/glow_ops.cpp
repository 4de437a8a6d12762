/*
 * Both glows share one path: arguments are packed into a Glow, a distance map is built from the
 * alpha channel, and a paint callback is run on pixels on the wanted side of the edge. The map is
 * finished before painting starts, so the alpha that the outer glow writes cannot move the edge it
 * is measured from.
 */
#include "outside/effects/glow_ops.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "core/parallel.h"
#include "outside/effects/effect_support.h"
#include "outside/opencv_threads.h"

namespace mur::effects {
namespace {

constexpr uint8_t kShapeAlpha = 128;

// Settings after clamping, with 0 <= spread <= size; alphaAt depends on that order.
struct Glow {
  int32_t size, spread;
  uint32_t opacity;  // 1/65536ths
  uint8_t colour[3];
  // The glow's alpha at distance d from the edge.
  uint8_t alphaAt(float d) const {
    if (d >= float(size)) return 0;
    // When spread equals size, any distance that gets here takes the first branch, so the division
    // by zero is never reached. Size 10, spread 4 and distance 7 give 1 - 3/6 = 0.5, which at full
    // opacity rounds to alpha 128.
    const double fall = d <= float(spread) ? 1.0 : 1.0 - (double(d) - spread) / double(size - spread);
    return uint8_t((uint64_t(std::llround(255.0 * fall * 65536.0)) * opacity + (uint64_t(1) << 31)) >> 32);
  }
};

bool glowArguments(const ImageView &image, int32_t size, double opacity, uint32_t colour, int32_t spread,
                   int32_t options, Glow &glow) {
  if (!image.valid() || image.channels != 4 || std::isnan(opacity) || colour > 0xFFFFFFu || options != 0) return false;
  glow.size = clampRadius(size, image, INT32_MAX);
  glow.spread = std::clamp(spread, 0, glow.size);
  glow.opacity = weight16(opacity);
  // The lowest byte is red: 0x0080FF gives 255, 128, 0.
  for (int k = 0; k < 3; ++k) glow.colour[k] = uint8_t(colour >> (8 * k));
  return true;
}

// Distance of every pixel with `inside` alpha to the nearest pixel without.
cv::Mat distanceToEdge(const ImageView &image, bool inside) {
  // OpenCV measures from nonzero pixels to the nearest zero one, so the side to be painted is
  // marked 1. A pixel right beside the edge therefore gets distance 1, not 0.
  cv::Mat from(image.height, image.width, CV_8UC1), distance;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t *row = from.ptr<uint8_t>(y);
    for (int32_t x = 0; x < image.width; ++x) row[x] = (image.at(x, y)[3] >= kShapeAlpha) == inside ? 1 : 0;
  }
  OpenCvThreads threads;
  cv::distanceTransform(from, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F);
  return distance;
}

template <class Paint>
bool paintGlow(const ImageView &image, const Glow &glow, bool inside, Paint paint) {
  if (glow.size == 0) return true;
  return guarded([&] {
    const cv::Mat distance = distanceToEdge(image, inside);
    parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        const float *d = distance.ptr<float>(int(y));
        for (int32_t x = 0; x < image.width; ++x) {
          uint8_t *p = image.at(x, int32_t(y));
          // The other side has distance 0 in the map and would get the strongest glow if it were
          // not skipped.
          if ((p[3] >= kShapeAlpha) != inside) continue;
          // Skipping alpha 0 also protects the outer glow's division: a fully transparent pixel
          // with no glow would make its total 0.
          if (const uint8_t a = glow.alphaAt(d[x]); a) paint(p, a);
        }
      }
    });
    return true;
  });
}

}  // namespace

bool outerGlow(const ImageView &image, int32_t size, double opacity, uint32_t colour, int32_t spread,
               int32_t options) {
  Glow glow;
  if (!glowArguments(image, size, opacity, colour, spread, options, glow)) return false;
  return paintGlow(image, glow, false, [&](uint8_t *p, uint8_t ga) {
    // Straight-alpha "over" with the pixel on top, in 255ths of 255ths.
    const uint32_t sa = p[3], under = uint32_t(ga) * (255u - sa), total = sa * 255u + under;
    // Colours are weighted by the alpha each layer contributes. A transparent pixel under glow
    // alpha 100 has total 25500 and takes the pure glow colour, and its alpha becomes 25500 / 255
    // = 100.
    for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * sa * 255u + glow.colour[k] * under + total / 2) / total);
    p[3] = uint8_t((total + 127u) / 255u);
  });
}

bool innerGlow(const ImageView &image, int32_t size, double opacity, uint32_t colour, int32_t spread,
               int32_t options) {
  Glow glow;
  if (!glowArguments(image, size, opacity, colour, spread, options, glow)) return false;
  return paintGlow(image, glow, true, [&](uint8_t *p, uint8_t ga) {
    // A plain rounded blend is enough here because alpha does not change: ga 255 gives the glow
    // colour, and small values leave the pixel nearly as it was.
    for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * (255u - ga) + glow.colour[k] * ga + 127u) / 255u);
  });
}

}  // namespace mur::effects
