/*
 * Describes each merge as a BlendJob over the area where source and destination overlap, then
 * hands it to blendRect. Flattening clears a host buffer, copies slot 1 into it and blends the
 * visible slots above in rising order; merge and colorAtMerged are that same pass over the whole
 * document and over one pixel. Layers may differ in size from the document and each other, so each
 * path clips before it forms a pixel address.
 */
#include "core/merge.h"

#include <algorithm>
#include <cstring>

#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/pixel_formats.h"

namespace mur {
namespace {

// The part of the rectangle (x, y, width, height) that lies inside a
// width x height image; empty when they do not meet.
struct Clip {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Works in 64 bits so that x + width cannot overflow. With an image 100 wide, x = -10 and width 30
// give columns 0 to 20, the end exclusive; x = 120 clamps both ends to 100, which empty() reports.
Clip clipTo(int64_t x, int64_t y, int64_t width, int64_t height, int64_t imageW, int64_t imageH) {
  Clip c;
  if (width <= 0 || height <= 0) return c;
  c.x0 = int32_t(std::clamp<int64_t>(x, 0, imageW));
  c.y0 = int32_t(std::clamp<int64_t>(y, 0, imageH));
  c.x1 = int32_t(std::clamp<int64_t>(x + width, 0, imageW));
  c.y1 = int32_t(std::clamp<int64_t>(y + height, 0, imageH));
  return c;
}

// A mask is read at its layer's coordinates with its layer's stride, so one
// of another size cannot be used.
const uint16_t *usableMask(const LayerSlot &layer, int32_t slot) {
  const LayerSlot *mask = findLayerMaskAbove(slot);
  if (!mask || mask->width != layer.width || mask->height != layer.height) return nullptr;
  return mask->px();
}

bool packedSizeFits(int32_t width, int32_t height) {
  // A packed pixel takes 8 bytes, so this keeps the byte counts computed later within size_t.
  // Dividing the limit avoids overflowing in the test itself.
  return width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= SIZE_MAX / 8;
}

}  // namespace

void mergeLayer(int32_t srcSlot, int32_t dstSlot) {
  const LayerSlot *src = slotWithPixels(srcSlot);
  LayerSlot *dst = slotWithPixels(dstSlot);
  if (!src || !dst) return;
  BlendJob job;
  job.src = src->px();
  // Layers are document-sized; one left at another size by a re-size is
  // merged only where the two overlap.
  job.width = std::min(src->width, dst->width);
  job.height = std::min(src->height, dst->height);
  job.srcStride = size_t(src->stride);
  job.mask = usableMask(*src, srcSlot);
  job.maskMode = kModeLayerMask;
  job.dst = dst->px();
  job.dstStride = size_t(dst->stride);
  job.mode = src->mode;
  job.opacity = src->opacity;
  // Set only here, where the destination is a layer with a mode of its own; the merges into host
  // buffers leave the job's default.
  job.sameMode = src->mode == dst->mode && src->mode > kModeUnnamed20;
  blendRect(job);
}

void mergeLayerIntoRect(int32_t slot, uint16_t *buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
  const LayerSlot *src = slotWithPixels(slot);
  if (!src || !buffer || !packedSizeFits(width, height)) return;
  const Clip c = clipTo(x, y, width, height, src->width, src->height);
  if (c.empty()) return;
  BlendJob job;
  job.src = src->px();
  job.srcX = c.x0;
  job.srcY = c.y0;
  job.width = c.x1 - c.x0;
  job.height = c.y1 - c.y0;
  job.srcStride = size_t(src->stride);
  job.mask = usableMask(*src, slot);
  job.maskMode = kModeLayerMask;
  job.dst = buffer;
  // The buffer's first pixel stands for (x, y), so the clipped corner moves by that much: x = -10
  // clips to column 0 and lands in buffer column 10.
  job.dstX = int32_t(int64_t(c.x0) - x);
  job.dstY = int32_t(int64_t(c.y0) - y);
  job.dstStride = size_t(width) * 4;
  job.mode = src->mode;
  job.opacity = src->opacity;
  blendRect(job);
}

void mergeLayerInto(int32_t slot, uint16_t *buffer) {
  mergeLayerIntoRect(slot, buffer, 0, 0, engine().doc.width, engine().doc.height);
}

void mergeRect(uint16_t *buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!buffer || !packedSizeFits(width, height)) return;
  const size_t rowValues = size_t(width) * 4;
  // Must come before any merging: areas no layer covers stay transparent black, and the blends
  // read what is already in the buffer. The final 2 is the bytes per value.
  std::memset(buffer, 0, rowValues * size_t(height) * 2);
  // The background is copied as it is: its mode and opacity do not apply.
  const LayerSlot &bg = engine().layers.slots[1];
  if (bg.hasPixels() && bg.visible == 1) {
    const Clip c = clipTo(x, y, width, height, bg.width, bg.height);
    // Rows can overlap while columns do not, so emptiness is tested as well; otherwise the column
    // offset could point outside the buffer.
    for (int32_t row = c.y0; !c.empty() && row < c.y1; ++row)
      std::memcpy(buffer + size_t(row - int64_t(y)) * rowValues + size_t(c.x0 - int64_t(x)) * 4,
                  bg.px() + size_t(row) * size_t(bg.stride) + size_t(c.x0) * 4, size_t(c.x1 - c.x0) * 8);
  }
  // Rising slot order is the stacking order, each layer blending over the result of those below.
  // Slot 0, the trace layer, is never part of the flattened picture.
  for (int32_t s = 2; s < kLayerSlotCount; ++s) {
    const LayerSlot &layer = engine().layers.slots[s];
    if (layer.hasPixels() && layer.visible) mergeLayerIntoRect(s, buffer, x, y, width, height);
  }
}

void merge(uint16_t *buffer) { mergeRect(buffer, 0, 0, engine().doc.width, engine().doc.height); }

void blendPaintLayerInto(int32_t slot) {
  LayerSlot *dst = slotWithPixels(slot);
  const LayerSlot &paint = engine().layers.paint;
  if (!dst || !paint.hasPixels()) return;
  const Rect &r = paint.rect;
  // The paint rectangle's right and bottom are exclusive, so plain differences give its size.
  // Clipping to the smaller of the two layers lets one set of coordinates serve both source and
  // destination.
  const Clip c = clipTo(r.left, r.top, int64_t(r.right) - r.left, int64_t(r.bottom) - r.top,
                        std::min(paint.width, dst->width), std::min(paint.height, dst->height));
  if (!c.empty()) {
    BlendJob job;
    job.src = paint.px();
    job.srcX = job.dstX = c.x0;
    job.srcY = job.dstY = c.y0;
    job.width = c.x1 - c.x0;
    job.height = c.y1 - c.y0;
    job.srcStride = size_t(paint.stride);
    job.dst = dst->px();
    job.dstStride = size_t(dst->stride);
    job.mode = paint.mode;
    job.opacity = paint.opacity;
    blendRect(job);
  }
}

int32_t colorAtMerged(int32_t x, int32_t y) {
  if (!engine().doc.contains(x, y)) return 0xFFFFFF;
  Buffer<uint16_t> pixel;
  // Four 16-bit values hold the single RGBA64 pixel that mergeRect clears and fills.
  pixel.allocate(4);
  mergeRect(pixel.data(), x, y, 1, 1);
  return packARGB(pixel.data());
}

}  // namespace mur
