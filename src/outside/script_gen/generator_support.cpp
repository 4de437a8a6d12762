/*
 * Turns a seed into a repeatable number stream, wraps a byte plane in a cairo surface for drawing,
 * and blends a colour into an image with integer arithmetic. A canvas is used in a fixed order:
 * open, draw through its context, close to flush cairo's writes, then read the plane with its own
 * row stride. For each covered pixel layColour asks styled for the fully covered result and moves
 * the pixel toward it by the coverage.
 */
#include "outside/script_gen/generator_support.h"

#include <algorithm>
#include <cstdlib>

#include "core/parallel.h"

namespace mur::isl {
namespace {

// Product of two 0-255 values with 255 standing for one, rounded: mul(128, 128) is 16511 / 255 =
// 64, and mul(a, 255) is a.
uint32_t mul(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

uint32_t styled(int32_t style, uint32_t d, uint32_t s, uint32_t grey) {
  switch (style) {
    case 0: return mul(d, s);
    case 1: return 255 - mul(255 - d, 255 - s);
    case 2: return d < 128 ? std::min(255u, 2 * mul(d, s)) : 255 - std::min(255u, 2 * mul(255 - d, 255 - s));
    case 3: return std::min(d, s);
    case 4: return std::max(d, s);
    case 5: return d > s ? d - s : s - d;
    case 6: return std::min(255u, d + s);
    case 7: return d > s ? d - s : 0;
    case 8: {  // (1 - 2s) d^2 + 2 s d, on 0-1
      const uint32_t dd = mul(d, d);
      // The inner min keeps the unsigned subtraction from going below zero. For d 128 and s 255:
      // 64 + 256 - 128 = 192.
      return std::min(255u, dd + 2 * mul(s, d) - std::min(dd + 2 * mul(s, d), 2 * mul(s, dd)));
    }
    case 9: return s < 128 ? std::min(255u, 2 * mul(d, s)) : 255 - std::min(255u, 2 * mul(255 - d, 255 - s));
    // The test for 255 comes first because the divisor would be zero; burn below guards s 0 for
    // the same reason.
    case 10: return s == 255 ? 255 : std::min(255u, d * 255 / (255 - s));
    case 11: return s == 0 ? 0 : 255 - std::min(255u, (255 - d) * 255 / s);
    case 13: return d + s - 2 * mul(d, s);
    case 14: return (d + s) / 2;
    case 15: return 255 - d;
    case 16: return mul(grey, s);
    default: return s;
  }
}

}  // namespace

// Shifting the seed leaves the low 16 bits to the effect number, so different seed and effect
// pairs start from different states while effect numbers stay below 65536.
Random::Random(int32_t seed, int32_t effect)
    : state_((uint64_t(uint32_t(seed)) << 16) ^ uint64_t(uint32_t(effect)) ^ 0x5DEECE66Dull) {}

uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

CoverageCanvas::~CoverageCanvas() {
  // Both pointers stay null if open stopped early. The surface draws into plane_, which is
  // released only after this body has run.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

bool CoverageCanvas::open(int32_t width, int32_t height, bool hardEdges) {
  // Cairo may pad rows, so the plane is sized by the stride and readers must step by rowBytes, not
  // by the width.
  stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
  if (stride_ <= 0 || !plane_.tryAllocate(size_t(stride_) * size_t(height))) return false;
  plane_.zero();
  surface_ = cairo_image_surface_create_for_data(plane_.data(), CAIRO_FORMAT_A8, width, height, stride_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return false;
  cairo_set_antialias(cr_, hardEdges ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  return true;
}

bool CoverageCanvas::close() {
  if (!cr_) return false;
  // A cairo context keeps its first error, so this one check covers every drawing call made since
  // open.
  const bool ok = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_flush(surface_);
  return ok;
}

double shapeOpacity(Random &random, int32_t variationPercent) {
  return 1.0 - random.unit() * std::clamp(variationPercent, 0, 100) / 100.0;
}

void colourFromSlots(const int32_t *values, int32_t redSlot, int32_t colour[3]) {
  for (int c = 0; c < 3; ++c) colour[c] = std::clamp(values[redSlot + c], 0, 255);
}

void layColour(uint8_t *bgra, int32_t width, int32_t height, const uint8_t *coverage, size_t coverageRow,
               int32_t style, const int32_t colour[3]) {
  if (style < 0 || style >= kStyleCount) style = kNormalStyle;
  const uint32_t s[3] = {uint32_t(colour[2]), uint32_t(colour[1]), uint32_t(colour[0])};  // blue first
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *cov = coverage + size_t(y) * coverageRow;
      uint8_t *p = bgra + size_t(y) * size_t(width) * 4;
      for (int32_t x = 0; x < width; ++x, p += 4) {
        const uint32_t c = cov[x];
        if (c == 0) continue;
        if (style == 17) {
          p[3] = uint8_t((p[3] * (255 - c) + 127) / 255);
          continue;
        }
        // The weights add up to 256, so the shift keeps grey within 0-255. It is taken before the
        // loop below overwrites the channels.
        const uint32_t grey = (29u * p[0] + 150u * p[1] + 77u * p[2]) >> 8;
        for (int k = 0; k < 3; ++k) {
          const int32_t d = p[k], t = int32_t(styled(style, uint32_t(d), s[k], grey));
          // The rounding term follows the sign of the change, so rises and falls round alike: at
          // coverage 128, 100 toward 200 and 200 toward 100 both give 150.
          p[k] = uint8_t(d + ((t - d) * int32_t(c) + (t >= d ? 127 : -127)) / 255);
        }
        p[3] = uint8_t(p[3] + ((255 - p[3]) * c + 127) / 255);
      }
    }
  });
}

}  // namespace mur::isl
