/*
 * Draws four effects from fixed per-pixel formulas: cracked tiles, ring ridges, a blurred glow and
 * noise contours. Each entry point checks the two views first, then reads pixels through a
 * StableSource rather than src itself, and clamps its settings before any arithmetic. The pattern
 * value at a pixel depends only on its coordinates, the settings and constant seeds, so rows can
 * be handled in any order. The glow alone needs a whole blurred image before its pixel pass, and
 * it turns exceptions into false.
 */
#include "outside/effects/artistic_ops.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "outside/effects/lattice_noise.h"
#include "outside/effects/source_guard.h"
#include "outside/effects/stable_hash.h"
#include "outside/opencv_threads.h"

namespace mur {
namespace {

bool colourPair(const ImageView &src, const ImageView &dst) { return fx::pairFits(src, dst, 0) && src.channels >= 3; }

// Distance from p to the border of its tile: the tiles are the cells of
// points scattered one to each cellSize square (the Voronoi diagram).
float tileBorderDistance(uint64_t seed, float cell, float px, float py) {
  const int64_t cx = int64_t(std::floor(px / cell)), cy = int64_t(std::floor(py / cell));
  // Points of the pixel's own cell (k = 4) and its eight neighbours, with squared distances to
  // them. The 0.1 and 0.8 hold a point off its cell's edges for unitFloat values from 0 to 1.
  float fx[9], fy[9], d2[9];
  int32_t nearest = 0;
  for (int32_t k = 0; k < 9; ++k) {
    const int64_t i = cx - 1 + k % 3, j = cy - 1 + k / 3;
    const uint64_t bits = fx::hashXY(seed, i, j);
    fx[k] = (float(i) + 0.1f + 0.8f * fx::unitFloat(bits)) * cell;
    // One hash serves both coordinates; the shift brings other bits forward so that fy does not
    // simply repeat fx.
    fy[k] = (float(j) + 0.1f + 0.8f * fx::unitFloat(bits << 24)) * cell;
    d2[k] = (px - fx[k]) * (px - fx[k]) + (py - fy[k]) * (py - fy[k]);
    if (d2[k] < d2[nearest]) nearest = k;
  }
  float border = cell;
  for (int32_t k = 0; k < 9; ++k) {
    if (k == nearest) continue;
    const float gap = std::sqrt((fx[k] - fx[nearest]) * (fx[k] - fx[nearest]) + (fy[k] - fy[nearest]) * (fy[k] - fy[nearest]));
    // Distance to the line midway between the two points. With the nearest at 0, another at 10 and
    // the pixel at 3, (49 - 9) / 20 = 2, which is 5 - 3. Coinciding points have no such line and
    // would divide by zero.
    if (gap > 0) border = std::min(border, (d2[k] - d2[nearest]) / (2 * gap));
  }
  return border;
}

// Where in its band of contours a noise value lies: 0 on a contour, 0.5
// midway between two.
float contourDistance(float value, float contours) {
  // With 4 contours, 0.3 gives 1.2 and 0.7 gives 2.8; both lie 0.2 from a contour.
  const float f = value * contours - std::floor(value * contours);
  return std::min(f, 1 - f);
}

float scribbleField(uint64_t seed, int32_t x, int32_t y) {
  // Two layers of noise, the finer at half weight; dividing by 1.5, the sum of the weights,
  // restores the range of one layer.
  const double px = x + 0.5, py = y + 0.5;
  return (fx::valueNoiseAt(seed, px / 48, py / 48) + 0.5f * fx::valueNoiseAt(fx::variantSeed(seed, 1), px / 24, py / 24)) /
         1.5f;
}

}  // namespace

bool crackleRGB(const ImageView &src, const ImageView &dst, int32_t crackWidth, int32_t cellSize,
                int32_t raised) noexcept {
  if (!colourPair(src, dst)) return false;
  fx::StableSource source;
  if (!source.prepare(src, dst)) return false;
  const float cell = float(std::clamp(cellSize, 4, 256));
  const float half = float(std::clamp(crackWidth, 1, 16)) / 2;
  constexpr uint64_t kSeed = 0xCBBB9D5DC1059ED8ull;
  fx::forEachPixel(source.view(), dst, [&](int32_t x, int32_t y, const uint8_t *s, uint8_t *d) {
    const float border = tileBorderDistance(kSeed, cell, float(x) + 0.5f, float(y) + 0.5f);
    // Brightness in 256ths.
    int32_t f = 256;
    // A crack takes precedence over the glaze. The glaze reaches full brightness a quarter cell
    // from the border: with cell 40 and border 5, f = 160 + 48 = 208.
    if (border < half) f = 64;
    else if (raised) f = 160 + int32_t(96 * std::min(1.0f, border * 4 / cell));
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * f + 128) >> 8);
  });
  return true;
}

bool fingerprintPlane(const ImageView &src, const ImageView &dst, int32_t spacing, int32_t waviness,
                      int32_t invert) noexcept {
  if (!fx::pairFits(src, dst, 1)) return false;
  fx::StableSource source;
  if (!source.prepare(src, dst)) return false;
  const ImageView &in = source.view();
  const double period = std::clamp(spacing, 2, 256), bend = 0.15 * std::clamp(waviness, 0, 10);
  const double cx = (in.width - 1) / 2.0, cy = (in.height - 1) / 2.0;
  const uint8_t ink = invert ? 255 : 0;
  parallel::forRows(in.height, in.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *s = in.row(int32_t(y));
      uint8_t *d = dst.row(int32_t(y));
      for (int32_t x = 0; x < in.width; ++x) {
        const double dx = x - cx, dy = double(y) - cy, r = std::sqrt(dx * dx + dy * dy);
        // Measured in ridges, so bend shifts a ring by up to 1.5 spacings. The whole factor 3
        // keeps the sine seamless where atan2 jumps between pi and -pi.
        const double phase = r / period + bend * std::sin(3 * std::atan2(dy, dx) + r / (3 * period));
        const double darkness = (255 - s[x]) / 255.0;
        // The inked share of each ridge equals the darkness: a source value of 204 gives 0.2, or
        // about 2 pixels in a spacing of 10.
        d[x] = phase - std::floor(phase) < darkness ? ink : uint8_t(255 - ink);
      }
    }
  });
  return true;
}

bool gauzyRGB(const ImageView &src, const ImageView &dst, float softness, float glow, float mix,
              int32_t style) noexcept {
  if (!colourPair(src, dst) || !fx::finite(softness) || !fx::finite(glow) || !fx::finite(mix)) return false;
  const double sigma = 1 + 19 * double(std::clamp(softness, 0.0f, 1.0f));
  const int32_t gain = int32_t(std::lround((1 + std::clamp(glow, 0.0f, 4.0f)) * 256));
  const int32_t weight = int32_t(std::lround(std::clamp(mix, 0.0f, 1.0f) * 256));
  // OpenCV reports failures by throwing, and an exception leaving a noexcept function would end
  // the program.
  try {
    fx::StableSource source;
    if (!source.prepare(src, dst)) return false;
    const ImageView &in = source.view();
    cv::Mat blurred;
    {
      const cv::Mat m(in.height, in.width, CV_8UC(in.channels), in.data, in.rowBytes);
      // Three sigmas hold nearly all of the Gaussian's weight; sigma 20 gives reach 60 and a
      // 121-pixel kernel. The larger image side caps it for small pictures.
      const int32_t reach = std::min<int32_t>(int32_t(std::ceil(3 * sigma)), std::max(in.width, in.height));
      OpenCvThreads threads;
      cv::GaussianBlur(m, blurred, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma, cv::BORDER_REPLICATE);
    }
    fx::forEachPixel(in, dst, [&](int32_t x, int32_t y, const uint8_t *s, uint8_t *d) {
      const uint8_t *b = blurred.ptr<uint8_t>(y) + size_t(x) * size_t(in.channels);
      for (int c = 0; c < 3; ++c) {
        const int32_t g = std::min(255, (b[c] * gain + 128) >> 8);
        const int32_t top = style == 1 ? 255 - (255 - s[c]) * (255 - g) / 255 : style == 2 ? s[c] * g / 255 : g;
        // The shift rounds down for negative differences too, so weight 256 lands exactly on top
        // and weight 0 leaves s unchanged.
        d[c] = uint8_t(s[c] + (((top - s[c]) * weight + 128) >> 8));
      }
    });
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

bool scribbleRGB(const ImageView &src, const ImageView &dst, int32_t style, int32_t coloured,
                 int32_t density) noexcept {
  if (!colourPair(src, dst)) return false;
  fx::StableSource source;
  if (!source.prepare(src, dst)) return false;
  const float contours = 2 + float(std::clamp(density, 0, 100) / 4);
  constexpr uint64_t kFirst = 0x1F9D3A7B5C2E4D60ull, kSecond = 0x7E1A2B3C4D5E6F70ull;
  fx::forEachPixel(source.view(), dst, [&](int32_t x, int32_t y, const uint8_t *s, uint8_t *d) {
    const float darkness = float(255 - fx::greyOf(s)) / 255;
    // A contour is at most 0.5 away, so darkness / 2 runs from no ink at white to nearly solid at
    // black. Two crossing sets ink more, hence the smaller share.
    const float limit = style ? darkness / 3 : darkness / 2;
    bool ink = contourDistance(scribbleField(kFirst, x, y), contours) < limit;
    if (!ink && style) ink = contourDistance(scribbleField(kSecond, x, y), contours) < limit;
    for (int c = 0; c < 3; ++c) d[c] = !ink ? 255 : coloured ? s[c] : 0;
  });
  return true;
}

}  // namespace mur
