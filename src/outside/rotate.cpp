/*
 * Rotates a packed RGBA32 image about its centre by walking the destination and mapping each pixel
 * back into the source, which leaves no holes. rotatedPixelSize gives the size that holds the
 * whole turned picture, and rotateRGBA32 fills a buffer of the given size. Destination pixels that
 * map outside the source are not written, so the caller has to fill dst beforehand.
 */
#include "outside/rotate.h"

#include <cmath>
#include <cstring>

#include "core/parallel.h"

namespace mur {
namespace {

constexpr double kMaxBytes = 2147483647.0;

int64_t sideOf(double v) { return int64_t(v + 0.5) < 1 ? 1 : int64_t(v + 0.5); }

struct Turn {
  double c, s;
  double srcCx, srcCy, dstCx, dstCy;
  // Source position (pixel-centre coordinates) of destination pixel (X, Y).
  void sourceOf(int64_t X, int64_t Y, double &px, double &py) const {
    // Offsets are taken from pixel centres, hence the halves. A quarter turn (c = 0, s = 1) of a 3
    // x 2 image into 2 x 3 reads source (2, 0) for destination (0, 0), so positive angles turn
    // anticlockwise.
    const double u = double(X) + 0.5 - dstCx, v = double(Y) + 0.5 - dstCy;
    px = u * c - v * s + srcCx - 0.5;
    py = u * s + v * c + srcCy - 0.5;
  }
};

void nearestRow(const uint8_t *src, int32_t w, int32_t h, uint8_t *row, int32_t rw, int64_t Y, const Turn &t) {
  for (int64_t X = 0; X < rw; ++X) {
    double px, py;
    t.sourceOf(X, Y, px, py);
    const double fx = std::floor(px + 0.5), fy = std::floor(py + 0.5);
    if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
    std::memcpy(row + X * 4, src + (size_t(fy) * size_t(w) + size_t(fx)) * 4, 4);
  }
}

void bilinearRow(const uint8_t *src, int32_t w, int32_t h, uint8_t *row, int32_t rw, int64_t Y, const Turn &t) {
  static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
  for (int64_t X = 0; X < rw; ++X) {
    double px, py;
    t.sourceOf(X, Y, px, py);
    const double bx = std::floor(px), by = std::floor(py);
    // Positions up to one pixel outside still blend with the border pixels, which fades the edge
    // into transparent black.
    if (bx < -1 || by < -1 || bx >= w || by >= h) continue;
    const int64_t x0 = int64_t(bx), y0 = int64_t(by);
    // Weights run from 0 to 256 inclusive, so each axis sums to 256 and the final shift by 16
    // removes both scales; 32768 rounds to nearest.
    const uint32_t wx = uint32_t((px - bx) * 256.0 + 0.5), wy = uint32_t((py - by) * 256.0 + 0.5);
    auto tap = [&](int64_t x, int64_t y) -> const uint8_t * {
      return (x < 0 || y < 0 || x >= w || y >= h) ? kClear : src + (size_t(y) * size_t(w) + size_t(x)) * 4;
    };
    const uint8_t *a = tap(x0, y0), *b = tap(x0 + 1, y0), *c = tap(x0, y0 + 1), *d = tap(x0 + 1, y0 + 1);
    uint8_t *out = row + X * 4;
    for (int k = 0; k < 4; ++k) {
      const uint32_t top = a[k] * (256 - wx) + b[k] * wx, bottom = c[k] * (256 - wx) + d[k] * wx;
      out[k] = uint8_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
  }
}

}  // namespace

bool rotatedPixelSize(int32_t w, int32_t h, float radians, int32_t &rw, int32_t &rh) {
  rw = rh = 0;
  if (w <= 0 || h <= 0 || !std::isfinite(radians)) return false;
  const double c = std::fabs(std::cos(double(radians))), s = std::fabs(std::sin(double(radians)));
  // 300 x 200 turned by 0.5 radians gives 359.16 by 319.34, so 359 x 319.
  const int64_t W = sideOf(w * c + h * s), H = sideOf(w * s + h * c);
  // Compared as double, because the product of two large sides could overflow 64 bits.
  if (double(W) * double(H) * 4.0 > kMaxBytes) return false;
  rw = int32_t(W), rh = int32_t(H);
  return true;
}

bool rotateRGBA32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, int32_t rw, int32_t rh, float radians,
                  int32_t quality) {
  if (!src || !dst || w <= 0 || h <= 0 || rw <= 0 || rh <= 0 || !std::isfinite(radians)) return false;
  // The two centres are matched, so a dst size other than the computed one crops the picture or
  // leaves a margin evenly around it.
  const Turn t{std::cos(double(radians)), std::sin(double(radians)), w / 2.0, h / 2.0, rw / 2.0, rh / 2.0};
  parallel::forRows(rh, rw, [&](int64_t first, int64_t last) {
    for (int64_t Y = first; Y < last; ++Y) {
      uint8_t *row = dst + size_t(Y) * size_t(rw) * 4;
      if (quality == 0)
        nearestRow(src, w, h, row, rw, Y, t);
      else
        bilinearRow(src, w, h, row, rw, Y, t);
    }
  });
  return true;
}

}  // namespace mur
