/*
 * Moves pixels between the current layer and 8-bit RGBA32 pictures, clipping where their sizes
 * differ. One way fills the source work buffer from the layer; the other widens a placed picture
 * to 16 bits and blends it through a BlendJob. Layer and job strides count 16-bit values, while
 * convertRGBA64Rows takes bytes, hence the doubling there.
 */
#include "document/layer_overlap.h"

#include <algorithm>

#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/pixel_formats.h"
#include "core/pixel_transfer.h"
#include "imaging/work_buffers.h"

namespace mur {

uint8_t *sourceBufferFromCurrentLayer() {
  allocateWorkBuffer(WorkBuffer::Source32);
  uint8_t *buffer = workBuffer(WorkBuffer::Source32);
  const LayerSlot *current = currentLayer();
  const auto &d = engine().doc;
  if (!buffer || !current || isDocumentSized(*current)) return buffer;  // a document-sized layer is in already
  const int32_t w = std::min(current->width, d.width), h = std::min(current->height, d.height);
  if (w > 0 && h > 0)
    convertRGBA64Rows(reinterpret_cast<const uint8_t *>(current->px()), current->stride * 2, buffer, d.width * 4, w,
                      h, HostFormat::RGBA32);
  return buffer;
}

void mergeRGBA32IntoCurrentLayer(const uint8_t *rgba32, int32_t width, int32_t height, int64_t x, int64_t y,
                                 uint32_t opacity) {
  LayerSlot *current = currentLayer();
  if (!current || !rgba32 || width <= 0 || height <= 0) return;
  // In 64 bits x + width cannot overflow for positions near the 32-bit limits. A 100 x 50 picture
  // at (-20, 10) on a 60 x 40 layer gives x from 0 to 60 and y from 10 to 40, read from the
  // picture's column 20, row 0.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(x + width, current->width), y1 = std::min<int64_t>(y + height, current->height);
  if (x0 >= x1 || y0 >= y1) return;
  const int32_t w = int32_t(x1 - x0), h = int32_t(y1 - y0);
  Buffer<uint16_t> wide;
  wide.allocate(size_t(w) * size_t(h) * 4);
  for (int32_t row = 0; row < h; ++row)
    expandRGBA32ToRGBA64(rgba32 + ((size_t(y0 - y) + size_t(row)) * size_t(width) + size_t(x0 - x)) * 4,
                         wide.data() + size_t(row) * size_t(w) * 4, size_t(w));
  BlendJob job;
  job.src = wide.data();
  job.width = w, job.height = h;
  job.srcStride = size_t(w) * 4;
  job.maskMode = kModeNormal;
  job.dst = current->px();
  job.dstX = int32_t(x0), job.dstY = int32_t(y0);
  job.dstStride = size_t(current->stride);
  job.mode = kModeNormal;
  job.opacity = opacity;
  job.alphaLock = current->alphaLocked != 0;
  blendRect(job);
}

WorkBufferScope::~WorkBufferScope() { freeWorkBuffer(which_); }

}  // namespace mur
