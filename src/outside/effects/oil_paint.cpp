#include <algorithm>
#include <cmath>

#include "core/parallel.h"
#include "outside/effects/artistic_ops.h"
#include "outside/effects/source_guard.h"

namespace mur {
namespace {

constexpr int32_t kMaxRadius = 32;

// Counts and channel sums of the brush's pixels, by class. With one shared
// class (the grey level's) every channel is summed in the classes of set
// 0; with a class per channel, channel c counts and sums in set c.
struct Histogram {
  int32_t count[3][256];
  int32_t sum[3][256];
};

class Brush {
 public:
  Brush(const ImageView &in, int32_t radius, int32_t levels, bool round, bool perChannel)
      : in_(in), radius_(radius), levels_(levels), perChannel_(perChannel) {
    for (int32_t dy = -radius; dy <= radius; ++dy)
      reach_[dy + radius] = round ? int32_t(std::sqrt(double(radius * radius - dy * dy))) : radius;
  }

  // The painted row y, written to out (red, green and blue of each pixel).
  void paintRow(int32_t y, uint8_t *out, int32_t outStep) {
    for (int32_t s = 0; s < 3; ++s) std::fill_n(hist_.count[s], levels_, 0), std::fill_n(hist_.sum[s], levels_, 0);
    for (int32_t dy = -radius_; dy <= radius_; ++dy)
      for (int32_t x = 0; x <= reach_[dy + radius_]; ++x) visit(x, y + dy, +1);
    for (int32_t x = 0; x < in_.width; ++x, out += outStep) {
      int32_t best = mostCommon(0);
      for (int32_t c = 0; c < 3; ++c) {
        if (perChannel_ && c > 0) best = mostCommon(c);
        out[c] = uint8_t(hist_.sum[c][best] / hist_.count[perChannel_ ? c : 0][best]);
      }
      // Slide the brush one pixel right.
      for (int32_t dy = -radius_; dy <= radius_; ++dy) {
        visit(x - reach_[dy + radius_], y + dy, -1);
        visit(x + 1 + reach_[dy + radius_], y + dy, +1);
      }
    }
  }

 private:
  int32_t mostCommon(int32_t set) const {
    const int32_t *count = hist_.count[set];
    return int32_t(std::max_element(count, count + levels_) - count);
  }

  void visit(int32_t x, int32_t y, int32_t sign) {
    if (x < 0 || y < 0 || x >= in_.width || y >= in_.height) return;
    const uint8_t *p = in_.at(x, y);
    if (perChannel_) {
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t k = p[c] * levels_ >> 8;
        hist_.count[c][k] += sign;
        hist_.sum[c][k] += sign * p[c];
      }
      return;
    }
    const int32_t k = fx::greyOf(p) * levels_ >> 8;
    hist_.count[0][k] += sign;
    for (int32_t c = 0; c < 3; ++c) hist_.sum[c][k] += sign * p[c];
  }

  const ImageView &in_;
  int32_t radius_, levels_;
  bool perChannel_;
  int32_t reach_[2 * kMaxRadius + 1];
  Histogram hist_;
};

}  // namespace

bool oilPaintRGB(const ImageView &src, const ImageView &dst, int32_t radius, int32_t levels, int32_t style) noexcept {
  if (!fx::pairFits(src, dst, 0) || src.channels < 3) return false;
  fx::StableSource source;
  if (!source.prepare(src, dst)) return false;
  const ImageView &in = source.view();
  const int32_t r = std::clamp(radius, 1, kMaxRadius), classes = std::clamp(levels, 1, 256);
  parallel::forRows(in.height, int64_t(in.width) * (2 * r + 1), [&](int64_t first, int64_t last) {
    Brush brush(in, r, classes, style & 1, style & 2);
    for (int32_t y = int32_t(first); y < int32_t(last); ++y) {
      brush.paintRow(y, dst.row(y), in.channels);
      if (in.channels == 4)
        for (int32_t x = 0; x < in.width; ++x) dst.at(x, y)[3] = in.at(x, y)[3];
    }
  });
  return true;
}

}  // namespace mur
