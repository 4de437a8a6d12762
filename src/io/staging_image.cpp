/*
 * Holds one RGBA32 picture in the engine state, which producers replace by copy or by move and the
 * host reads back, converts, scales or places into the current layer. Readers first check that the
 * buffer covers the stored size and do nothing, or report false, when it does not.
 */
#include "io/staging_image.h"

#include <cstring>
#include <new>

#include "core/engine_state.h"
#include "core/last_error.h"
#include "core/pixel_transfer.h"
#include "outside/imaging_ops.h"

namespace mur {
namespace {

StagingImage &staging() { return engine().staging; }

size_t stagingPixelCount() { return size_t(staging().width) * size_t(staging().height); }

// Deleting the image releases the pixels but leaves width and height, so the size alone does not
// tell whether there is a picture.
bool present() { return bool(staging().pixels) && staging().pixels.size() >= stagingPixelCount() * 4; }

}  // namespace

bool replaceStagingImage(int32_t width, int32_t height, const uint8_t *rgba32) {
  if (!rgba32 || width <= 0 || height <= 0) return false;
  Buffer<uint8_t> fresh;
  if (!fresh.tryAllocate(size_t(width) * size_t(height) * 4)) {
    setLastError("CreateNewRGBA Excpt");
    return false;
  }
  // Copied before the old pixels are dropped, so rgba32 may even point into the present staging
  // image.
  std::memcpy(fresh.data(), rgba32, fresh.size());
  staging().pixels = std::move(fresh);
  staging().width = width;
  staging().height = height;
  return true;
}

void adoptStagingImage(Buffer<uint8_t> &&pixels, int32_t width, int32_t height) noexcept {
  // Dividing avoids overflow in width * height * 4. A 100 x 50 picture needs 20,000 bytes: 20000 /
  // 4 / 100 = 50 rows, just enough; a larger buffer is also taken.
  if (!pixels || width <= 0 || height <= 0 || pixels.size() / 4 / size_t(width) < size_t(height)) return;
  staging().pixels = std::move(pixels);
  staging().width = width;
  staging().height = height;
}

bool hasStagingImage() { return present(); }

void deleteStagingImage() { staging().pixels.release(); }

bool stagingIsTransparent() {
  if (!present()) return false;
  const uint8_t *p = staging().pixels.data();
  for (size_t i = 0, n = stagingPixelCount(); i < n; ++i)
    if (p[4 * i + 3] < 255) return true;
  return false;
}

void placeStagingImage() {
  LayerSlot *current = currentLayer();
  if (!current || !present()) return;
  loadRGBA32(*current, staging().pixels.data(), staging().width * 4, 0, 0, staging().width, staging().height, true);
}

void copyStagingRGBA32(uint8_t *dst) {
  if (dst && present()) std::memcpy(dst, staging().pixels.data(), stagingPixelCount() * 4);
}

void copyStagingRGB24(uint8_t *dst) {
  if (!dst || !present()) return;
  const uint8_t *p = staging().pixels.data();
  for (size_t i = 0, n = stagingPixelCount(); i < n; ++i, p += 4, dst += 3) dst[0] = p[0], dst[1] = p[1], dst[2] = p[2];
}

void copyStagingResizedRGB24(uint8_t *dst, int32_t width, int32_t height) {
  if (!dst || !present() || width <= 0 || height <= 0) return;
  const StagingImage &s = staging();
  Buffer<uint8_t> resized;
  resized.allocate(size_t(width) * size_t(height) * 4);
  // Both sides must shrink: 100 x 100 to 50 x 100 does not count as smaller.
  const bool smaller = width < s.width && height < s.height;
  if (!resampleRGBA32(s.pixels.data(), s.width, s.height, s.width * 4, resized.data(), width, height, width * 4,
                      smaller))
    return;
  const uint8_t *p = resized.data();
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, p += 4, dst += 3)
    dst[0] = p[0], dst[1] = p[1], dst[2] = p[2];
}

}  // namespace mur
