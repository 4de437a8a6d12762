/*
 * Draws filled shapes into the mask by way of a temporary grey image of the whole plane. If the
 * drawing fails, the plane is not written. Otherwise all of it is reloaded from 8-bit grey, so
 * values outside the shape lose their low byte too: 0xABCD returns as 0xAB00.
 */
#include "mask/shape_masks.h"

#include <algorithm>

#include "core/engine_state.h"
#include "mask/fill_scales.h"
#include "mask/mask_plane.h"
#include "outside/image_shapes.h"

namespace mur {
namespace {

// The plane as a grey image, the shape drawn on it in the strength's grey,
// and the image loaded back.
template <class Draw>
void maskShape(int32_t strength, Draw &&draw) {
  if (!maskPlane()) return;
  const auto &d = engine().doc;
  // Strength 50 becomes grey 127, which loads back as 0x8000.
  const uint32_t s = uint32_t(strengthForPercent(strength));
  Buffer<uint8_t> grey;
  grey.allocate(d.pixelCount() * 3);
  saveMask(grey.data(), d.width * 3);
  if (draw(packedView(grey.data(), d.width, d.height, 3), packColour(s, s, s)))
    loadMask(grey.data(), d.width * 3, d.width, d.height);
}

}  // namespace

void maskEllipse(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t strength) {
  const int64_t left = std::min(x0, x1), top = std::min(y0, y1);
  // Radii are at least 2 and the centre is counted from the left and top edges: x from 10 to 11
  // gives radius 2 and centre 12.
  const int64_t rx = std::max<int64_t>((int64_t(std::max(x0, x1)) - left) / 2, 2);
  const int64_t ry = std::max<int64_t>((int64_t(std::max(y0, y1)) - top) / 2, 2);
  maskShape(strength, [&](const ImageView &image, uint32_t grey) {
    return fillEllipseOnImage(image, grey, left + rx, top + ry, rx, ry);
  });
}

void maskRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t strength) {
  maskShape(strength, [&](const ImageView &image, uint32_t grey) {
    return fillRectOnImage(image, grey, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
  });
}

}  // namespace mur
