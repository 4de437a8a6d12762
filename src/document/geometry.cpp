/*
 * Re-makes layers at a new size, or shifts the current one. The flip, rotate, crop, resize and
 * carve entry points give forEachLayer a callback that fills one result from one 8-bit copy;
 * forEachLayer owns both buffers, steps through the slots, reports progress and swaps the new
 * pixels in. The document's width and height are read but not changed, so layers of a new size
 * stop counting as document-sized until the host follows. Panning instead works between the two
 * RGBA32 work buffers and merges into the current layer.
 */
#include "document/geometry.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "core/progress.h"
#include "imaging/mask_texture_weight.h"
#include "imaging/work_buffers.h"
#include "outside/imaging_ops.h"
#include "outside/resample_filters.h"
#include "outside/seam_carve.h"
#include "mask/mask_plane.h"

namespace mur {
namespace {

// One layer's work: from the document-sized RGBA32 copy into the result of
// the new size; false leaves the layer as it was.
template <class Op>
void forEachLayer(int32_t newWidth, int32_t newHeight, Op &&op) {
  auto &e = engine();
  const auto &doc = e.doc;
  if (newWidth < 1 || newHeight < 1 || newWidth > kMaxDocumentSide || newHeight > kMaxDocumentSide) return;
  if (doc.width < 1 || doc.height < 1) return;
  // The two buffers are made once and serve every layer.
  Buffer<uint8_t> copy, result;
  copy.allocate(doc.pixelCount() * 4);
  result.allocate(size_t(newWidth) * size_t(newHeight) * 4);
  // Slot 0, the trace layer, is not visited, and topSlot is held to the last valid index so the
  // loop cannot leave the slot array.
  const int32_t top = std::min(e.layers.topSlot, kLayerSlotCount - 1);
  bool replaced = false;
  for (int32_t s = 1; s <= top; ++s) {
    LayerSlot &slot = e.layers.slots[s];
    if (!isDocumentSized(slot)) continue;
    getLayer(slot, HostFormat::RGBA32, copy.data(), doc.width * 4);
    if (!op(s, copy.data(), result.data())) continue;
    // The host may stop the operation until the first layer is replaced;
    // after that every layer goes to the new size, so the document stays whole.
    const bool stop = progress::stopRequested(double(s) / (top + 1));
    // Tested before the flag is set, so a stop at the first finished layer leaves the document
    // untouched. With top at 3, the progress values are 0.25, 0.5 and 0.75.
    if (stop && !replaced) return;
    replaced = true;
    // The new pixels are had before the old ones go, so a failure keeps the layer.
    LayerSlot fresh;
    fresh.pixels.allocate(size_t(newWidth) * size_t(newHeight) * 4);
    fresh.width = newWidth, fresh.height = newHeight, fresh.stride = 4 * newWidth;
    // Written unmasked with the alpha lock off, so the result's alpha is kept.
    loadRGBA32(fresh, result.data(), newWidth * 4, 0, 0, newWidth, newHeight, false);
    // Only the pixels and the size are exchanged, so the slot keeps its mode, opacity and lock,
    // and a current-layer pointer to it stays valid.
    slot.pixels = std::move(fresh.pixels);
    slot.width = newWidth, slot.height = newHeight, slot.stride = 4 * newWidth;
  }
}

// The first letter places the picture vertically, the second horizontally; grow is new size minus
// old, so it is negative when the canvas shrinks. From 100 to 161 wide, "TC" gives 61 / 2 = 30 and
// "TR" gives 61; from 161 to 100, "TC" gives -30.
int32_t anchorOffset(std::string_view anchor, int32_t grow, bool horizontal) {
  static constexpr std::string_view kAnchors[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};
  // The whole name is matched before a letter is read, so an empty or one-letter anchor never
  // reaches anchor[1].
  if (std::find(std::begin(kAnchors), std::end(kAnchors), anchor) == std::end(kAnchors)) return 0;
  const char c = horizontal ? anchor[1] : anchor[0];
  if (c == 'C' || c == 'M') return grow / 2;
  if (c == 'R' || c == 'B') return grow;
  return 0;
}

}  // namespace

void flipLayers(bool horizontal) {
  const auto &d = engine().doc;
  forEachLayer(d.width, d.height, [&](int32_t, const uint8_t *copy, uint8_t *result) {
    flipRGBA32(copy, d.width, d.height, result, horizontal);
    return true;
  });
}

void rotateLayers(bool clockwise) {
  const auto &d = engine().doc;
  forEachLayer(d.height, d.width, [&](int32_t, const uint8_t *copy, uint8_t *result) {
    rotateQuarterRGBA32(copy, d.width, d.height, result, clockwise);
    return true;
  });
}

void cropLayers(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const auto &d = engine().doc;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Right and bottom are exclusive. On a 100 x 60 document, corners (50, 80) and (-10, 20) are
  // ordered to left -10, top 20, right 50, bottom 80, then clipped to 0, 20, 50, 60: a 50 x 40
  // result. A rectangle wholly outside fails the test below.
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, d.width), bottom = std::min(bottom, d.height);
  if (left >= right || top >= bottom) return;
  const int32_t w = right - left, h = bottom - top;
  forEachLayer(w, h, [&](int32_t, const uint8_t *copy, uint8_t *result) {
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(result + size_t(y) * w * 4, copy + (size_t(top + y) * d.width + size_t(left)) * 4, size_t(w) * 4);
    return true;
  });
}

void resizePage(int32_t newWidth, int32_t newHeight, const char *anchor) {
  const auto &d = engine().doc;
  const std::string_view a = anchor ? anchor : "";
  // forEachLayer refuses these too; the offsets below must not overflow first.
  if (newWidth < 1 || newHeight < 1 || newWidth > kMaxDocumentSide || newHeight > kMaxDocumentSide) return;
  const int32_t dx = anchorOffset(a, newWidth - d.width, true), dy = anchorOffset(a, newHeight - d.height, false);
  forEachLayer(newWidth, newHeight, [&](int32_t slot, const uint8_t *copy, uint8_t *result) {
    // Filled first because the old picture may cover only part of the canvas, and result still
    // holds the previous layer's pixels.
    std::memset(result, slot == 1 ? 0xFF : 0x00, size_t(newWidth) * size_t(newHeight) * 4);
    overlayBlockCopy(result, newWidth, newHeight, newWidth * 4, copy, d.width, d.height, d.width * 4, dx, dy, 4);
    return true;
  });
}

void resizeLayers(int32_t newWidth, int32_t newHeight, const char *filterName) {
  if (!filterName) return;
  static constexpr std::string_view kNamed[] = {"Box",      "Triangle", "Hamming", "Gaussian", "Bell",
                                                "B-Spline", "Cubic 1",  "Cubic 2", "Lanczos3", "Mitchell",
                                                "Sinc",     "Hermite",  "Hanning", "Catrom"};
  const std::string_view name = filterName;
  // The position in kNamed becomes the ResampleFilter value further down, so the two orders must
  // agree: "Box" gives 0, "Lanczos3" gives 8.
  const auto named = std::find(std::begin(kNamed), std::end(kNamed), name);
  const bool known = named != std::end(kNamed) || name == "Area Average" || name == "Nearest Neighbor" ||
                     name == "Bilinear" || name == "Bicubic";
  if (!known) return;
  const auto &d = engine().doc;
  forEachLayer(newWidth, newHeight, [&](int32_t, const uint8_t *copy, uint8_t *result) {
    if (name == "Area Average")
      return resampleRGBA32(copy, d.width, d.height, d.width * 4, result, newWidth, newHeight, newWidth * 4, true);
    if (name == "Bilinear")
      return resampleRGBA32(copy, d.width, d.height, d.width * 4, result, newWidth, newHeight, newWidth * 4, false);
    if (name == "Nearest Neighbor") return resampleNearest(copy, d.width, d.height, result, newWidth, newHeight);
    if (name == "Bicubic") return resampleBicubic(copy, d.width, d.height, result, newWidth, newHeight);
    const ResampleFilter f = ResampleFilter(int(named - std::begin(kNamed)));
    return resampleFiltered(copy, d.width, d.height, result, newWidth, newHeight, f);
  });
}

void seamCarveLayers(int32_t newWidth, int32_t newHeight) {
  const auto &e = engine();
  const auto &d = e.doc;
  // Only the width is carved; rows the new height lacks are dropped and rows
  // it adds keep what a fresh layer of that slot holds.
  const uint16_t *protect = e.mask.enabled ? maskPlane() : nullptr;
  const int32_t rows = std::min(newHeight, d.height);
  Buffer<uint8_t> carved;  // only when the result cannot hold every carved row
  forEachLayer(newWidth, newHeight, [&](int32_t slot, const uint8_t *copy, uint8_t *result) {
    const size_t rowBytes = size_t(newWidth) * 4;
    uint8_t *target = result;
    // The carver writes d.height rows whatever the new height is. From 800 x 600 to 700 x 500,
    // carved takes 700 x 600 and its first 500 rows are copied out; to 700 x 700, the 600 rows go
    // straight into result and the last 100 are filled.
    if (newHeight < d.height) {
      if (!carved) carved.allocate(rowBytes * size_t(d.height));
      target = carved.data();
    }
    if (!seamCarveRGBA32(copy, d.width, d.height, d.width * 4, protect, d.width, target, newWidth * 4,
                         newWidth - d.width, 1000, 1))
      return false;
    if (target != result) std::memcpy(result, target, rowBytes * size_t(rows));
    std::memset(result + rowBytes * size_t(rows), slot == 1 ? 0xFF : 0x00, rowBytes * size_t(newHeight - rows));
    return true;
  });
}

void panCurrentLayer(int32_t dx, int32_t dy, int32_t mode, int32_t r, int32_t g, int32_t b, int32_t a,
                     int32_t applyMaskAndTexture) {
  uint8_t *src = workBuffer(WorkBuffer::Source32), *dst = workBuffer(WorkBuffer::Dest32);
  LayerSlot *current = currentLayer();
  // The merge is given a bare pixel pointer with no size, so the layer has to match the document.
  if (!src || !dst || !current || !isDocumentSized(*current)) return;
  const auto &d = engine().doc;
  const int64_t w = d.width, h = d.height;
  if (mode == 0) {
    std::memset(dst, 0, size_t(w * h * 4));
    overlayBlockCopy(dst, d.width, d.height, d.width * 4, src, d.width, d.height, d.width * 4, dx, dy, 4);
  } else {
    const uint8_t fill[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x) {
        // Goes back from each destination pixel to its source, so the move leaves no gaps; 64-bit
        // arithmetic keeps x - dx from overflowing.
        int64_t sx = x - dx, sy = y - dy;
        // The % operator keeps the sign of its left side, hence the second step: with w = 100 and
        // dx = 30, x = 10 gives -20, then 80.
        if (mode == 2) sx = ((sx % w) + w) % w, sy = ((sy % h) + h) % h;
        const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
        std::memcpy(dst + (y * w + x) * 4, inside ? src + (sy * w + sx) * 4 : fill, 4);
      }
  }
  // Only the low byte counts as the flag, so 256 means off.
  if (applyMaskAndTexture & 0xFF) adjustRGBA32ByMaskAndTexture(dst, d.width, d.height);
  if (!mergeRGBA32IntoLayer(dst, current->px(), kModeNormal, kModeNormal, 255, current->alphaLocked != 0))
    throw std::bad_alloc();
}

}  // namespace mur
