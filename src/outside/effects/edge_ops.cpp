/*
 * Three effects that work from local slopes or border distance. The edge detector and the emboss
 * both take Sobel gradients through OpenCV with replicated borders, so the picture's rim makes no
 * false edge. The bevel uses no gradient: it works out four integer blends once and applies them
 * in place by nearest side. Settings are checked for finiteness and clamped before any pixel is
 * written.
 */
#include "outside/effects/edge_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/parallel.h"
#include "outside/effects/source_guard.h"
#include "outside/opencv_threads.h"

namespace mur {
namespace {

// The Sobel kernel weighs one side 1, 2, 1, so a full step gives 4 x 255 = 1020 along an axis, and
// both axes together at most sqrt 2 times that.
constexpr double kMaxGradient = 4 * 255 * 1.4142135623730951;

cv::Mat matOf(const ImageView &v) { return cv::Mat(v.height, v.width, CV_8UC(v.channels), v.data, v.rowBytes); }

bool finiteD(double v) { return std::isfinite(v); }

}  // namespace

bool cannyEdges(const ImageView &src, const ImageView &dst, float sigma, float lowRatio, float high) noexcept {
  if (!fx::pairFits(src, dst, 1) || !fx::finite(sigma) || !fx::finite(lowRatio) || !fx::finite(high)) return false;
  const double smooth = std::clamp(sigma, 0.0f, 20.0f);
  const double upper = std::clamp(high, 0.0f, 1.0f) * kMaxGradient;
  // The lower threshold is a share of the upper one, so it cannot exceed it: high 0.1 gives about
  // 144, and lowRatio 0.5 then gives about 72.
  const double lower = std::clamp(lowRatio, 0.0f, 1.0f) * upper;
  try {
    cv::Mat smoothed, edges;
    OpenCvThreads threads;
    if (smooth > 0) {
      // The kernel reaches three sigma each way, and 2 x reach + 1 keeps its size odd as OpenCV
      // requires: sigma 1.5 gives reach 5 and an 11 x 11 kernel. The cap at the larger side keeps
      // small images from paying for a huge kernel.
      const int32_t reach = std::min<int32_t>(int32_t(std::ceil(3 * smooth)), std::max(src.width, src.height));
      cv::GaussianBlur(matOf(src), smoothed, cv::Size(2 * reach + 1, 2 * reach + 1), smooth, smooth,
                       cv::BORDER_REPLICATE);
    } else {
      smoothed = matOf(src).clone();
    }
    // The final true selects the length sqrt(dx^2 + dy^2), the scale both thresholds are built on;
    // the default |dx| + |dy| would shift them.
    cv::Canny(smoothed, edges, lower, upper, 3, true);
    // The edges were found in a separate block, so dst is written only once OpenCV has succeeded.
    // Copying by rows respects the stride of each side.
    for (int32_t y = 0; y < dst.height; ++y) std::memcpy(dst.row(y), edges.ptr<uint8_t>(y), size_t(dst.width));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// Treats the grey plane as a surface whose normal is (-k dx, -k dy, 1) and scales each colour by
// that normal's cosine with the light. On flat ground the cosine is just sin(elevation), so at 30
// degrees a level of 200 becomes 100.
bool embossRGB(const ImageView &grey, float azimuth, float elevation, int32_t depth, const ImageView &src,
               const ImageView &dst) noexcept {
  if (!fx::pairFits(src, dst, 0) || src.channels < 3 || !grey.valid() || grey.channels != 1 ||
      !grey.sameSize(src) || !fx::finite(azimuth) || !fx::finite(elevation))
    return false;
  // Light direction with y pointing down the picture.
  const float lx = std::cos(azimuth) * std::cos(elevation), ly = -std::sin(azimuth) * std::cos(elevation);
  const float lz = std::sin(elevation);
  // A Sobel response is 8 times the slope in levels a pixel.
  const float k = float(std::clamp(depth, 0, 100)) / (255.0f * 8.0f);
  try {
    fx::StableSource source;
    if (!source.prepare(src, dst)) return false;
    const ImageView &in = source.view();
    cv::Mat gx, gy;
    {
      OpenCvThreads threads;
      // Responses are signed and reach 1020 either way, hence 16-bit output instead of the plane's
      // 8 bits.
      cv::Sobel(matOf(grey), gx, CV_16S, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
      cv::Sobel(matOf(grey), gy, CV_16S, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
    }
    const int32_t channels = in.channels;
    parallel::forRows(in.height, in.width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        const int16_t *dx = gx.ptr<int16_t>(int(y)), *dy = gy.ptr<int16_t>(int(y));
        const uint8_t *s = in.row(int32_t(y));
        uint8_t *d = dst.row(int32_t(y));
        for (int32_t x = 0; x < in.width; ++x, s += channels, d += channels) {
          const float nx = -k * dx[x], ny = -k * dy[x];
          // Dividing by the normal's length makes this a true cosine, and the floor at 0 leaves
          // slopes turned away from the light black instead of negative.
          const float shade = std::max(0.0f, (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1.0f));
          for (int32_t c = 0; c < 3; ++c) d[c] = uint8_t(std::min(255.0f, s[c] * shade + 0.5f));
          if (channels == 4) d[3] = s[3];
        }
      }
    });
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

bool shadeBevelEdge(const ImageView &image, int32_t width, int32_t sunken, double highlightLevel,
                    double highlightOpacity, double shadowLevel, double shadowOpacity, double lightAngle) noexcept {
  if (!image.valid() || image.channels < 3) return false;
  for (double v : {highlightLevel, highlightOpacity, shadowLevel, shadowOpacity, lightAngle})
    if (!finiteD(v)) return false;
  // Rounding up lets the band cover the middle line of an odd side: a side of 5 allows 3 pixels, a
  // side of 10 allows 5.
  const int32_t band = std::min(width, (std::min(image.width, image.height) + 1) / 2);
  if (band <= 0) return true;
  // Each chamfer's blend toward its level, by the side it faces: top,
  // bottom, left, right (image y points down).
  const double angle = std::fmod(lightAngle, 360.0) * (3.14159265358979323846 / 180.0);
  const double toLightX = std::cos(angle), toLightY = -std::sin(angle);
  const double faces[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  struct Chamfer {
    int32_t level, weight;
  } chamfers[4];
  for (int i = 0; i < 4; ++i) {
    // The cosine between the outward side and the light. At 90 degrees the light vector is (0,
    // -1), so the top gets 1, the bottom -1, and the left and right about 0.
    double lit = faces[i][0] * toLightX + faces[i][1] * toLightY;
    if (sunken) lit = -lit;
    const bool facing = lit > 0;
    const double opacity = std::clamp(facing ? highlightOpacity : shadowOpacity, 0.0, 255.0);
    chamfers[i].level = int32_t(std::lround(std::clamp(facing ? highlightLevel : shadowLevel, 0.0, 255.0)));
    // The weight stays within 0-255, which the blend below relies on to keep its result in a byte.
    chamfers[i].weight = int32_t(std::lround(std::abs(lit) * opacity));
  }
  const int32_t w = image.width, h = image.height;
  auto shade = [&](int32_t x, int32_t y) {
    // The nearest side owns the pixel; ties go to the first listed.
    const int32_t dist[4] = {y, h - 1 - y, x, w - 1 - x};
    const int32_t side = int32_t(std::min_element(dist, dist + 4) - dist);
    if (dist[side] >= band) return;
    const Chamfer &c = chamfers[side];
    uint8_t *p = image.at(x, y);
    // Adding 127 rounds to nearest: value 100 toward level 255 with weight 128 gives 45467 / 255 =
    // 178.
    for (int32_t i = 0; i < 3; ++i) p[i] = uint8_t((p[i] * (255 - c.weight) + c.level * c.weight + 127) / 255);
  };
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int32_t y = int32_t(first); y < int32_t(last); ++y) {
      // Rows away from the top and bottom have only their two ends to shade.
      const bool whole = std::min(y, h - 1 - y) < band;
      // The right run starts no earlier than the left one ends, because a pixel visited twice
      // would be blended twice. With w 5 and band 3 the runs are 0-2 and 3-4; on a whole row the
      // second run is empty.
      const int32_t leftEnd = whole ? w : band, rightStart = whole ? w : std::max(band, w - band);
      for (int32_t x = 0; x < leftEnd; ++x) shade(x, y);
      for (int32_t x = rightStart; x < w; ++x) shade(x, y);
    }
  });
  return true;
}

}  // namespace mur
