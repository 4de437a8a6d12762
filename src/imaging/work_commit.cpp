/*
 * Moves pixels between document-sized packed buffers and the current layer, by overwriting,
 * blending or reading back. Without a current layer or a buffer nothing happens. The layer may
 * differ in size from the document, so the RGBA32 paths work on the smaller width and height of
 * the two.
 */
#include "imaging/work_commit.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/alloc.h"
#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/parallel.h"
#include "core/pixel_formats.h"
#include "core/pixel_transfer.h"

namespace mur {

void commitRGBA32ToCurrentLayer(const uint8_t *rgba32) {
  LayerSlot *current = currentLayer();
  if (!current || !rgba32) return;
  const auto &d = engine().doc;
  loadRGBA32(*current, rgba32, d.width * 4, 0, 0, std::min(current->width, d.width),
             std::min(current->height, d.height), true);
}

// True also covers having nothing to blend, so a caller can take false as lack of memory alone.
bool mergeRGBA32IntoCurrentLayer(const uint8_t *rgba32, int32_t mode, uint32_t opacity) {
  LayerSlot *current = currentLayer();
  if (!current || !rgba32) return true;
  const auto &d = engine().doc;
  const int32_t w = std::min(current->width, d.width), h = std::min(current->height, d.height);
  if (w <= 0 || h <= 0) return true;
  // Allocated before the layer is touched, so a failure leaves the layer unchanged.
  Buffer<uint16_t> wide;
  if (!wide.tryAllocate(size_t(w) * size_t(h) * 4)) return false;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      expandRGBA32ToRGBA64(rgba32 + size_t(y) * size_t(d.width) * 4, wide.data() + size_t(y) * size_t(w) * 4,
                           size_t(w));
  });
  BlendJob job;
  job.src = wide.data();
  job.width = w;
  job.height = h;
  // Strides here count 16-bit samples, four to a pixel, because both pointers are 16-bit.
  job.srcStride = size_t(w) * 4;
  job.maskMode = kModeNormal;
  job.dst = current->px();
  job.dstStride = size_t(current->stride);
  job.mode = mode;
  job.opacity = opacity;
  job.alphaLock = current->alphaLocked != 0;
  blendRect(job);
  return true;
}

void refillRGBA32FromCurrentLayer(uint8_t *rgba32) {
  const LayerSlot *current = currentLayer();
  if (!current || !rgba32) return;
  const auto &d = engine().doc;
  // The layer's stride counts 16-bit samples and this call takes bytes, hence the doubling.
  convertRGBA64Rows(reinterpret_cast<const uint8_t *>(current->px()), current->stride * 2, rgba32, d.width * 4,
                    std::min(current->width, d.width), std::min(current->height, d.height), HostFormat::RGBA32);
}

void commitRGB24ToCurrentLayer(const uint8_t *rgb24) {
  LayerSlot *current = currentLayer();
  if (!current || !rgb24) return;
  loadRGB24(*current, rgb24, engine().doc.width * 3, true);
}

}  // namespace mur
