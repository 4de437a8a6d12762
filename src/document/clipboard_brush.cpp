/*
 * Turns the clipboard's picture into a square image brush by way of the engine's single staging
 * image. The picture is read into staging, scaled until its longer side fits, centred on a
 * transparent square and loaded from there. Each step replaces the staging image, which is deleted
 * at the end.
 */
#include "document/clipboard_brush.h"

#include <algorithm>
#include <cmath>

#include "brush/image_brush.h"
#include "core/engine_state.h"
#include "imaging/pre_post_filters.h"
#include "io/clipboard.h"
#include "io/staging_image.h"
#include "outside/overlay.h"
#include "outside/resample_filters.h"

namespace mur {
namespace {

Buffer<uint8_t> zeroedPicture(int32_t w, int32_t h) {
  Buffer<uint8_t> b;
  b.allocate(size_t(w) * size_t(h) * 4);
  b.zero();
  return b;
}

struct StagingScope {
  ~StagingScope() { deleteStagingImage(); }
};

}  // namespace

void clipboardToImageBrush(int32_t side) {
  // A square larger than the maximum brush size could never be the brush.
  if (side <= 0 || side > engine().doc.maxBrushSize) return;
  if (!readClipboardToStaging()) return;
  StagingScope deleteAfter;
  StagingImage &s = engine().staging;
  // The longer side decides: 400 x 100 with side 200 gives 0.5 and so 200 x 50.
  const double x = double(side) / double(std::max(s.width, s.height));
  if (x != 1.0) {
    // At least one pixel remains, even when a very thin picture would truncate to 0.
    const int32_t w = int32_t(std::max(1.0, std::trunc(s.width * x)));
    const int32_t h = int32_t(std::max(1.0, std::trunc(s.height * x)));
    Buffer<uint8_t> resized = zeroedPicture(w, h);
    preFilterRGBA32(s.pixels.data(), s.width, s.height);
    if (!resampleBicubic(s.pixels.data(), s.width, s.height, resized.data(), w, h)) return;
    postFilterRGBA32(resized.data(), w, h);
    // s refers to the engine's staging image, so the code below sees the resized picture and its
    // new size.
    adoptStagingImage(std::move(resized), w, h);
  }
  Buffer<uint8_t> square = zeroedPicture(side, side);
  overlayAlphaRGBA32(square.data(), side, side, s.pixels.data(), s.width, s.height, (side - s.width) / 2,
                     (side - s.height) / 2);
  adoptStagingImage(std::move(square), side, side);
  // Must come before the return, where StagingScope deletes these pixels.
  loadImageBrushRGBA32(s.pixels.data(), side, side);
}

}  // namespace mur
