/*
 * Blends a source rectangle onto a destination with row functions compiled separately for each
 * mode. blendRect checks the job, picks the function by mode and by whether a mask or opacity
 * matters, and splits the rows over threads only when no row reads what another writes. Within a
 * row, pixels that need the float blend are gathered in a batch and written back after it, unless
 * overlapping memory calls for pixel-by-pixel work. The two merges widen 8-bit pixels into a
 * temporary 16-bit image and hand that to blendRect.
 */
#include "core/blend.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/blend_batch.h"
#include "core/blend_kernel.h"
#include "core/engine_state.h"
#include "core/parallel.h"
#include "core/pixel_formats.h"

namespace mur {
namespace {

using blend::Dst16;
using blend::FloatBatch;
using blend::Params;

// A 16-bit destination pixel whose float blend waits in the row's batch.
struct BatchedDst16 : Dst16 {
  FloatBatch &batch;
  int32_t col;

  // Hides the base's template, so the choice is made at compile time. Modes that switch per pixel
  // blend at once, because a batch is blended by a single mode.
  template <int M>
  void floatBlend(int32_t mode, const blend::Pixel &s) {
    if constexpr (blend::switchesMode(M))
      Dst16::floatBlend<M>(mode, s);
    else
      batch.addOnto16(col, s, p);
  }
};

bool overlaps(const uint16_t *a, const uint16_t *b, size_t values) {
  // Compared as integers, since ordering pointers into different arrays is unspecified. Ranges
  // that merely touch do not overlap.
  const auto x = uintptr_t(a), y = uintptr_t(b), bytes = values * sizeof(uint16_t);
  return x < y + bytes && y < x + bytes;
}

// The batch writes its pixels after the rest of the row segment, so a row
// whose source or mask overlaps the destination elsewhere than in place would
// read pixels written out of order; such rows blend pixel by pixel.
bool canBatch(const uint16_t *d, const uint16_t *s, const uint16_t *m, int32_t width) {
  const size_t values = size_t(width) * 4;
  return (d == s || !overlaps(d, s, values)) && (!m || d == m || !overlaps(d, m, values));
}

// The one loop over a rectangle, instantiated per mode so that the mode's
// rules inline into it; plain blends (no layer mask, full opacity) get their
// own instantiation so those tests leave the loop.
template <int M, bool Plain>
void blendRowsAs(const BlendJob &j, const Params &frame, int32_t firstRow, int32_t lastRow) {
  // Opacity 255 also counts as plain, so here it becomes 256.
  const Params p{Plain ? 256u : frame.opacity, frame.ao, frame.sameMode};
  const bool masked = !Plain && j.mask && j.maskMode == kModeLayerMask;
  const blend::BatchBlender blendBatch = blend::batchKernels().onto16[M];
  FloatBatch batch;
  for (int32_t row = firstRow; row < lastRow; ++row) {
    // Strides count 16-bit values and x counts pixels, so srcX = 3 adds 12. The mask shares this
    // offset.
    const size_t srcOff = size_t(j.srcY + row) * j.srcStride + size_t(j.srcX) * 4;
    const uint16_t *s = j.src + srcOff;
    const uint16_t *m = masked ? j.mask + srcOff : nullptr;
    uint16_t *d = j.dst + size_t(j.dstY + row) * j.dstStride + size_t(j.dstX) * 4;
    if (!canBatch(d, s, m, j.width)) {
      for (int32_t col = 0; col < j.width; ++col) {
        Dst16 dst{d + size_t(col) * 4, j.alphaLock};
        blend::blendPixel<M>(blend::load(s + size_t(col) * 4), m ? m + size_t(col) * 4 : nullptr, p, dst);
      }
      continue;
    }
    // A width of 600 runs as 256, 256 and 88 pixels, so the batch, emptied each time, cannot
    // overflow.
    for (int32_t c0 = 0; c0 < j.width; c0 += FloatBatch::kCapacity) {
      const int32_t c1 = std::min<int32_t>(j.width, c0 + FloatBatch::kCapacity);
      batch.count = 0;
      for (int32_t col = c0; col < c1; ++col) {
        const size_t at = size_t(col) * 4;
        BatchedDst16 dst{{d + at, j.alphaLock}, batch, col};
        blend::blendPixel<M>(blend::load(s + at), Plain ? nullptr : (m ? m + at : nullptr), p, dst);
      }
      blendBatch(batch);
      for (int k = 0; k < batch.count; ++k) {
        // The batch may hold fewer entries than the segment has pixels; index[k] is the column
        // within the whole row, not within the segment.
        uint16_t *q = d + size_t(batch.index[k]) * 4;
        q[0] = blend::colourOf(batch.result(0, k)), q[1] = blend::colourOf(batch.result(1, k));
        q[2] = blend::colourOf(batch.result(2, k));
        if (!j.alphaLock) q[3] = blend::alphaOf(batch.result(3, k));
      }
    }
  }
}

using RectBlender = void (*)(const BlendJob &, const Params &, int32_t, int32_t);

template <bool Plain, size_t... I>
constexpr std::array<RectBlender, sizeof...(I)> rectBlenders(std::index_sequence<I...>) {
  return {&blendRowsAs<int(I), Plain>...};
}
// The first index is the plain flag: 0 for the general functions, 1 for the plain ones.
constexpr std::array<RectBlender, kBlendModeCount> kRectBlenders[2] = {
    rectBlenders<false>(std::make_index_sequence<kBlendModeCount>()),
    rectBlenders<true>(std::make_index_sequence<kBlendModeCount>()),
};

// The span of values a rectangle covers in an image.
struct Span {
  const uint16_t *begin, *end;
};
Span spanOf(const uint16_t *image, int32_t x, int32_t y, int32_t width, int32_t height, size_t stride) {
  const uint16_t *first = image + size_t(y) * stride + size_t(x) * 4;
  // The last row ends at its width, not its stride: 2 x 3 pixels at stride 40 span 2 * 40 + 8 = 88
  // values. The height must be at least 1, which blendRect checks beforehand.
  return Span{first, first + size_t(height - 1) * stride + size_t(width) * 4};
}
bool apart(Span a, Span b) { return a.end <= b.begin || b.end <= a.begin; }

// Rows may be blended in any order, on any thread, when no row reads what
// another row writes: the source (and mask) lie apart from the destination,
// or are the destination itself in place.
bool rowsAreIndependent(const BlendJob &j) {
  const Span d = spanOf(j.dst, j.dstX, j.dstY, j.width, j.height, j.dstStride);
  const auto fits = [&](const uint16_t *image) {
    if (!image) return true;
    // The strides must match too, or row n of the source would lie on a different destination row.
    if (image == j.dst && j.srcX == j.dstX && j.srcY == j.dstY && j.srcStride == j.dstStride) return true;
    // Spans include the gaps between rows, so two side-by-side rectangles of one image count as
    // overlapping and are blended in order.
    return apart(spanOf(image, j.srcX, j.srcY, j.width, j.height, j.srcStride), d);
  };
  return fits(j.src) && fits(j.mask);
}

}  // namespace

void blendRect(const BlendJob &job) {
  if (!job.src || !job.dst || job.width <= 0 || job.height <= 0) return;
  // The mode indexes the function table, so it is checked before the lookup.
  if (job.mode < 0 || job.mode >= kBlendModeCount) return;
  const Params p{job.opacity, engine().layers.alphaLayerOpacity, job.sameMode};
  const bool plain = job.opacity >= 255 && !(job.mask && job.maskMode == kModeLayerMask);
  const RectBlender rows = kRectBlenders[plain][size_t(job.mode)];
  if (rowsAreIndependent(job))
    parallel::forRows(job.height, job.width, [&](int64_t first, int64_t last) {
      rows(job, p, int32_t(first), int32_t(last));
    });
  else
    rows(job, p, 0, job.height);
}

const LayerSlot *findLayerMaskAbove(int32_t slot) {
  const auto &l = engine().layers;
  // Keeps the scan inside the slot array when topSlot is past its end.
  const int32_t top = l.topSlot < kLayerSlotCount ? l.topSlot : kLayerSlotCount - 1;
  if (slot < 0 || slot >= top) return nullptr;
  for (int32_t s = slot + 1; s <= top; ++s) {
    const LayerSlot &above = l.slots[s];
    // The first visible slot with pixels settles the answer: a mask above a visible normal layer
    // is not found, while hidden or empty slots in between are passed over.
    if (above.hasPixels() && above.visible) return above.mode == kModeLayerMask ? &above : nullptr;
  }
  return nullptr;
}

bool mergeRGBA32IntoLayer(const uint8_t *rgba32, uint16_t *layerPixels, int32_t mode, int32_t layerMaskMode,
                          uint32_t opacity, bool alphaLock) {
  const auto &doc = engine().doc;
  if (!rgba32 || !layerPixels) return false;
  Buffer<uint16_t> wide;
  if (!wide.tryAllocate(doc.pixelCount() * 4)) return false;
  const size_t w = size_t(doc.width);
  // Each range of rows writes its own part of the temporary image, so the threads never share a
  // pixel.
  parallel::forRows(doc.height, doc.width, [&](int64_t first, int64_t last) {
    expandRGBA32ToRGBA64(rgba32 + size_t(first) * w * 4, wide.data() + size_t(first) * w * 4, size_t(last - first) * w);
  });
  BlendJob job;
  job.src = wide.data();
  job.width = doc.width;
  job.height = doc.height;
  // The temporary image is packed at four values per pixel, so this relies on doc.stride being
  // width * 4.
  job.srcStride = job.dstStride = size_t(doc.stride);
  // job.mask stays null, so this mode alone brings no mask into play.
  job.maskMode = layerMaskMode;
  job.dst = layerPixels;
  job.mode = mode;
  job.opacity = opacity;
  job.alphaLock = alphaLock;
  blendRect(job);
  return true;
}

bool mergeRGBA32IntoSlot(const uint8_t *rgba32, LayerSlot &layer, int32_t mode, uint32_t opacity, bool alphaLock) {
  const auto &doc = engine().doc;
  if (!rgba32 || !layer.hasPixels()) return false;
  // A 100 x 80 document and a 60 x 120 layer share 60 x 80 pixels.
  const int32_t width = std::min(doc.width, layer.width), height = std::min(doc.height, layer.height);
  // Having nothing in common counts as success; false is kept for missing pixels and a failed
  // allocation.
  if (width <= 0 || height <= 0) return true;
  Buffer<uint16_t> wide;
  if (!wide.tryAllocate(size_t(width) * size_t(height) * 4)) return false;
  const size_t docRow = size_t(doc.width) * 4, row = size_t(width) * 4;
  parallel::forRows(height, width, [&](int64_t first, int64_t last) {
    // Expanded row by row, because the source steps by the document's width and the temporary
    // image by the shared width.
    for (int64_t y = first; y < last; ++y)
      expandRGBA32ToRGBA64(rgba32 + size_t(y) * docRow, wide.data() + size_t(y) * row, size_t(width));
  });
  BlendJob job;
  job.src = wide.data();
  job.width = width;
  job.height = height;
  job.srcStride = row;
  job.dst = layer.px();
  job.dstStride = size_t(layer.stride);
  job.mode = mode;
  job.opacity = opacity;
  job.alphaLock = alphaLock;
  blendRect(job);
  return true;
}

}  // namespace mur
