#include "brush/brush_shape.h"

#include <cmath>
#include <cstring>

#include "brush/brush_settings.h"
#include "core/engine_state.h"
#include "core/fault.h"
#include "core/numeric.h"
#include "imaging/own_filters.h"
#include "outside/image_source.h"
#include "outside/imaging_ops.h"

namespace mur {
namespace {

bool sameName(const ShapeSourceCache &cache, const char *name) {
  return std::strncmp(cache.name, name, kShapeNameSize) == 0;
}

// The source image for (name, effect): the cached one when both match,
// otherwise loaded afresh and given the rotation effect once. Null when none
// can be had.
const ShapeSourceCache *shapeSource(const char *name, int32_t effect, ShapeGenerator generator) {
  ShapeSourceCache &cache = engine().brush.shapeSource;
  if (cache.image && sameName(cache, name) && cache.effect == effect) return &cache;
  cache.image.release();
  cache.width = cache.height = 0;

  Rgba32Image loaded;
  loadImageSource(name, generator == ShapeGenerator::Current, loaded);
  if (!loaded.pixels) return nullptr;
  // A name too long for the cache is used once and never matched again.
  const size_t length = strnlen(name, kShapeNameSize);
  if (length < kShapeNameSize)
    std::memcpy(cache.name, name, length + 1);
  else
    cache.name[0] = '\0';
  rotateByScriptEffect(loaded, effect);
  cache.image = std::move(loaded.pixels);
  cache.width = loaded.width;
  cache.height = loaded.height;
  cache.effect = effect;
  return &cache;
}

// Softening of image shapes: the own filter "Value Blur" in place on the
// copy, spreading the lighter of each pair by level2 = (100 - amount) / 100.
// In place, the filter reads only the copy, so it serves as both buffers.
void blurShapeSource(uint8_t *copy, int32_t w, int32_t h, int32_t amount) {
  ApplyNamedFilterToBuffers(copy, copy, w, h, "Value Blur", 1, 0, (100 - amount) * 10, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0);
}

// Coverage from a grey byte: (grey * 256) * strength, truncated, in 16 bits.
// Both factors are exact in double, so is the product.
uint16_t coverage(double value, float strength) { return truncToU16(value * double(strength)); }

// The image path: resample the source to n x n, convert to grey and scale by
// the strength. False leaves the plane untouched (the round shape follows).
bool drawImageShape(const ShapeSourceCache &source, int32_t n, ShapeGenerator generator) {
  auto &e = engine();
  Buffer<uint8_t> work, grey;
  if (!work.tryAllocate(size_t(n) * size_t(n) * 4) || !grey.tryAllocate(size_t(n) * size_t(n))) return false;

  const uint8_t *from = source.image.data();
  Buffer<uint8_t> blurred;
  const int32_t blur = e.brush.settings.shapeBlur;
  if (generator == ShapeGenerator::Current && blur > 0) {
    // Without room for the blurred copy the shape falls back to the round one.
    if (!blurred.tryAllocate(source.image.size())) return false;
    std::memcpy(blurred.data(), from, source.image.size());
    blurShapeSource(blurred.data(), source.width, source.height, blur);
    from = blurred.data();
  }
  const int32_t w = source.width, h = source.height;
  const bool resampled = resampleRGBA32(from, w, h, 4 * w, work.data(), n, n, 4 * n, n < w);
  e.brush.settings.drawingLength = e.brush.gritState.changeLength;
  if (!resampled) return false;

  greyFromRGBA32(work.data(), n, n, 4 * n, grey.data(), n);
  const int32_t stride = e.doc.maxBrushSize;
  const float strength = e.brush.profile.strength;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x)
      e.brush.shape[size_t(y) * stride + x] = coverage(double(grey[size_t(y) * n + x] * 256), strength);
  return true;
}

// The round shape of side n into a plane with rows of stride values.
void drawRoundShape(uint16_t *plane, int32_t stride, int32_t n, ShapeGenerator generator) {
  const ShapeProfile &p = engine().brush.profile;
  const int32_t c = n / 2;
  double R = n * 0.5;
  double s = p.rimSoftness * (1.0 / 255.0) * R;
  double r = R - s;
  if (generator == ShapeGenerator::Original) {
    R = float(R);
    s = float(p.rimSoftness * (1.0 / 255.0) * R);
    r = float(R - s);
  }
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      const int64_t dx = x - c, dy = y - c;
      const int64_t d = int64_t(std::sqrt(double(dx * dx + dy * dy)));
      uint16_t value = 0;
      if (!(double(d) > R)) {
        double v = 65535.0;
        if (p.rimSoftness > 0 && double(d) > r) {
          v = (s - (double(d) - r)) / s * 65535.0;
          v = v < 0 ? 0 : v > 65535.0 ? 65535.0 : v;
        }
        if (p.inverted) v = std::fabs(double(truncToInt(v)) - 65535.0);
        value = coverage(v, p.strength);
      }
      // Written column for row: the shape is symmetric about (c, c).
      plane[size_t(x) * stride + y] = value;
    }
}

}  // namespace

void setBrushShape(const char *name, int32_t effect, ShapeGenerator generator) {
  auto &e = engine();
  if (!e.brush.shape) raiseFault();
  e.brush.shape.zero();
  const int32_t n = brushSizeInUse();
  if (name && strnlen(name, 2) >= 2) {
    const ShapeSourceCache *source = shapeSource(name, effect, generator);
    if (source && drawImageShape(*source, n, generator)) return;
  }
  drawRoundShape(e.brush.shape.data(), e.doc.maxBrushSize, n, generator);
}

}  // namespace mur
