/*
 * Pushes part of the source work buffer and writes the outcome into the destination buffer, then
 * into the current layer. PointPush supplies two boxes, the area it may change and the area it
 * reads. The read area is copied, pre-filtered, pushed into a second packed buffer and
 * post-filtered; the destination rows are then put together from the source and that buffer.
 */
#include "document/warp.h"

#include <cstring>

#include "core/alloc.h"
#include "core/engine_state.h"
#include "core/parallel.h"
#include "imaging/work_commit.h"
#include "imaging/pre_post_filters.h"
#include "imaging/work_buffers.h"
#include "outside/point_warp.h"

namespace mur {
namespace {

// The box of a packed w-wide RGBA32 picture into its own packed rows.
void copyOut(const uint8_t *picture, int32_t w, const PixelBox &box, uint8_t *out) {
  const size_t rowBytes = size_t(box.width()) * 4;
  for (int32_t j = 0; j < box.height(); ++j)
    std::memcpy(out + size_t(j) * rowBytes, picture + (size_t(box.top + j) * size_t(w) + size_t(box.left)) * 4,
                rowBytes);
}

}  // namespace

void warpPointToPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const uint8_t *src = workBuffer(WorkBuffer::Source32);
  uint8_t *dst = workBuffer(WorkBuffer::Dest32);
  if (!src || !dst) return;
  const int32_t w = engine().doc.width, h = engine().doc.height;
  const PointPush push(x1, y1, x2, y2);
  const PixelBox changed = push.changedBox(w, h), reach = push.readBox(w, h);
  if (changed.empty()) return;

  Buffer<uint8_t> copy, pushed;
  // Both copies are made before dst is touched, so a failed allocation or push leaves it as it
  // was.
  copy.allocate(reach.pixels() * 4);
  pushed.allocate(changed.pixels() * 4);
  copyOut(src, w, reach, copy.data());
  preFilterRGBA32(copy.data(), reach.width(), reach.height());
  const ImageView in = packedView(copy.data(), reach.width(), reach.height(), 4);
  if (!push.apply(in, reach, packedView(pushed.data(), changed.width(), changed.height(), 4), changed)) return;
  postFilterRGBA32(pushed.data(), changed.width(), changed.height());

  const size_t rowBytes = size_t(w) * 4;
  // Each row of dst is written from buffers that are only read here, so the rows can be done in
  // any order.
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      uint8_t *row = dst + size_t(y) * rowBytes;
      std::memcpy(row, src + size_t(y) * rowBytes, rowBytes);
      if (y < changed.top || y >= changed.bottom) continue;
      const uint8_t *from = pushed.data() + size_t(y - changed.top) * size_t(changed.width()) * 4;
      // Box pixels that the push does not displace keep their source bytes, not values that went
      // through the two filters.
      for (int32_t x = changed.left; x < changed.right; ++x)
        if (push.displaces(x, y)) std::memcpy(row + size_t(x) * 4, from + size_t(x - changed.left) * 4, 4);
    }
  });
  commitRGBA32ToCurrentLayer(dst);
}

}  // namespace mur
