// The image brush at the brush size, and turned.
#include <cstring>

#include "brush/brush_settings.h"
#include "brush/image_brush.h"
#include "core/engine_state.h"
#include "core/pixel_formats.h"
#include "outside/channel_ops.h"
#include "outside/image_script.h"
#include "outside/imaging_ops.h"

namespace mur {
namespace {

ImageBrushState &brush() { return engine().imageBrush; }

constexpr int32_t kRotationEffect = 51;
constexpr int32_t kRed = 0, kAlpha = 3;

// The image-script library's rotation of a packed side x side picture in
// place; false (the picture as it was) when the library does not do it.
bool turnByScript(uint8_t *rgba32, int32_t side, int32_t degrees) {
  if (!isl::initialize()) return false;
  const bool done = isl::addEffect(kRotationEffect, 1) && isl::setEffectValue(0, 3, degrees) &&
                    isl::setEffectValue(0, 4, 100) && isl::executeScriptOnImage(rgba32, side, side);
  isl::finish();
  return done;
}

// 360 - degrees, brought back into 32 bits by whole turns when it is not.
int32_t scriptAngle(int32_t degrees) {
  int64_t a = 360 - int64_t(degrees);
  if (a > INT32_MAX || a < INT32_MIN) a %= 360;
  return int32_t(a);
}

// Both rotation buffers side x side (zeroed when new) and the reduced copy
// made; false when one cannot be had.
bool prepareRotationBuffers(ImageBrushState &b, int32_t side) {
  const size_t bytes = size_t(side) * size_t(side) * 4;
  if (b.rotationWidth != side || b.rotationHeight != side) {
    b.reduced.release();
    b.rotated.release();
    b.rotationWidth = b.rotationHeight = 0;
  }
  for (Buffer<uint8_t> *buffer : {&b.reduced, &b.rotated}) {
    if (*buffer) continue;
    if (!buffer->tryAllocate(bytes)) return false;
    buffer->zero();
  }
  b.rotationWidth = b.rotationHeight = side;
  reduceRGBA64ToRGBA32(b.sized.data(), b.reduced.data(), size_t(side) * size_t(side));
  return true;
}

}  // namespace

void sizeImageBrush() {
  ImageBrushState &b = brush();
  const int32_t n = brushSizeInUse();
  if (!b.source || n <= 0) return;
  if (!b.sized || b.sizedSide != n) {
    b.sized.release();
    b.sizedSide = 0;
    b.sized.allocate(size_t(n) * size_t(n) * 4);
    b.sizedSide = n;
  }
  b.rotationValid = false;
  if (b.width == n && b.height == n) {
    std::memcpy(b.sized.data(), b.source.data(), size_t(n) * size_t(n) * 8);
    return;
  }
  // Only the width chooses; a source that is not square is squeezed square.
  resampleRGBA64(b.source.data(), b.width, b.height, b.width * 8, b.sized.data(), n, n, n * 8, n < b.width);
}

void rotateImageBrush(int32_t degrees) {
  ImageBrushState &b = brush();
  const int32_t n = b.sizedSide;
  if (!b.sized || n <= 0) return;
  if (!b.rotationValid || !b.reduced || !b.rotated) {
    b.rotationValid = prepareRotationBuffers(b, n);
    if (!b.rotationValid) return;
  }
  const int32_t row = n * 4, angle = scriptAngle(degrees);
  Buffer<uint8_t> plane;
  plane.allocate(size_t(n) * size_t(n));
  // The alpha is turned on its own, carried in the red channel.
  splitChannel(b.reduced.data(), n, n, 4, row, kAlpha, plane.data(), n);
  combineChannel(b.rotated.data(), n, n, 4, row, kRed, plane.data(), n);
  if (turnByScript(b.rotated.data(), n, angle)) splitChannel(b.rotated.data(), n, n, 4, row, kRed, plane.data(), n);
  std::memcpy(b.rotated.data(), b.reduced.data(), size_t(n) * size_t(n) * 4);
  if (turnByScript(b.rotated.data(), n, angle)) combineChannel(b.rotated.data(), n, n, 4, row, kAlpha, plane.data(), n);
}

}  // namespace mur
