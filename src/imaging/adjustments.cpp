/*
 * Rewrites packed pixel buffers in place. The two colour adjustments share one template loop that
 * converts a pixel to a hue model, moves its three components and converts it back, so they differ
 * only in the pair of conversions they pass. The blur writes to a separate copy, which replaces
 * the caller's pixels only when blurMore reports success.
 */
#include "imaging/adjustments.h"

#include <cstring>

#include "core/alloc.h"
#include "core/parallel.h"
#include "imaging/colour_models.h"
#include "imaging/host_buffer.h"
#include "outside/tone_ops.h"

namespace mur {
namespace {

using ToModel = void (*)(int32_t, int32_t, int32_t, double *, double *, double *);
using FromModel = void (*)(double, double, double, uint8_t *, uint8_t *, uint8_t *);

inline double clampUnit(double v) { return v > 1.0 ? 1.0 : v < 0.0 ? 0.0 : v; }

// One loop for both models: the hue shifted and wrapped once each way, the
// other two moved and clamped; a hue of -1 (a grey) keeps saturation 0.
template <ToModel To, FromModel From>
void adjustInModel(uint8_t *rgba32, int32_t width, int32_t height, int32_t hueShift, int32_t saturationShift,
                   int32_t thirdShift) {
  if (!rgba32 || !packedBufferFits(width, height, 4)) return;
  const double ds = saturationShift * 0.01, dt = thirdShift * 0.01;
  const size_t w = size_t(width);
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    uint8_t *p = rgba32 + size_t(first) * w * 4;
    uint8_t *const end = rgba32 + size_t(last) * w * 4;
    for (; p != end; p += 4) {
      double h, s, t;
      To(p[0], p[1], p[2], &h, &s, &t);
      // RGBToHSV marks a grey with -1, but RGBToHSL gives it hue 0, so in HSL a grey takes the
      // shifts like any colour: a saturation shift of 50 brings it to 0.5.
      if (h != -1.0) {
        h += hueShift;
        // 350 shifted by 30 gives 380 and wraps to 20. Exactly 360 stays, and both inverse
        // conversions read it as 0.
        if (h > 360.0) h -= 360.0;
        if (h < 0.0) h += 360.0;
        s = clampUnit(s + ds);
      } else {
        h = 0.0;
        s = 0.0;
      }
      t = clampUnit(t + dt);
      From(h, s, t, &p[0], &p[1], &p[2]);
    }
  });
}

}  // namespace

void adjustHSL(uint8_t *rgba32, int32_t width, int32_t height, int32_t hueShift, int32_t saturationShift,
               int32_t lightnessShift) {
  adjustInModel<RGBToHSL, HSLToRGB>(rgba32, width, height, hueShift, saturationShift, lightnessShift);
}

void adjustHSV(uint8_t *rgba32, int32_t width, int32_t height, int32_t hueShift, int32_t saturationShift,
               int32_t valueShift) {
  adjustInModel<RGBToHSV, HSVToRGB>(rgba32, width, height, hueShift, saturationShift, valueShift);
}

void blurMoreRGB24(uint8_t *rgb24, int32_t width, int32_t height, int32_t amount, int32_t strength) {
  if (!rgb24 || !packedBufferFits(width, height, 3)) return;
  const size_t rowBytes = size_t(width) * 3, bytes = rowBytes * size_t(height);
  Buffer<uint8_t> copy;
  copy.allocate(bytes);
  // The division is in integers, so amounts 10 to 14 all blur with size 2.
  if (blurMore(std::span<const uint8_t>(rgb24, bytes), width, height, 3, rowBytes,
               std::span<uint8_t>(copy.data(), bytes), rowBytes, amount / 5, float(strength * 0.01), 15))
    std::memcpy(rgb24, copy.data(), bytes);
}

}  // namespace mur
