// Pickup by copy: the canvas under the brush, weighed against the current
// colour, and the same for mask values in the buffer's mask layout.
#include <algorithm>

#include "brush/blend_buffer.h"
#include "brush/blend_square.h"
#include "brush/mix_channels.h"
#include "core/engine_state.h"

namespace mur {

void copyPickup(int32_t x, int32_t y, const uint16_t *source, int32_t weight, int32_t keepColour) noexcept {
  const BrushSettings &s = engine().brush.settings;
  BlendSquare sq;
  if (s.blendStrength == 0 || !source || !blendSquareAt(x, y, sq)) return;
  const int32_t w = limitWeight256(weight), wc = 256 - w;
  const uint16_t *colour = s.colour;
  const bool keep = keepColour != 0;
  const auto alphaOf = [](int32_t weight256) { return uint16_t(std::min(weight256 * 256, 65535)); };
  const auto takeColour = [&](uint16_t *p) {
    for (int k = 0; k < 3; ++k) p[k] = pickupChannel(colour[k]);
  };
  // Where the brush leaves the document the buffer would keep stale paint:
  // the whole square starts from the current colour (or keeps its colour,
  // made opaque).
  if (sq.clipped) {
    const uint16_t prefillAlpha = keep ? 65535 : alphaOf(w);
    forEachInSquare(sq, 4, [&](uint16_t *p) {
      if (!keep) takeColour(p);
      p[3] = prefillAlpha;
    });
  }
  const uint16_t bareAlpha = alphaOf(keep ? wc : w);
  const PickupAlpha alpha;
  forEachPaired(sq, 4, [&](uint16_t *p, size_t at) {
    const uint16_t *canvas = source + 4 * at;
    const uint32_t a = alpha(canvas[3], at);
    if (a == 0) {
      takeColour(p);
      p[3] = bareAlpha;
      return;
    }
    for (int k = 0; k < 3; ++k) p[k] = pickupChannel(mix::weighted256(canvas[k], colour[k], w, wc) + 1);
    p[3] = uint16_t(mix::weighted256(a, colour[3], w, wc));
  });
}

void maskPickup(int32_t x, int32_t y, int32_t weight) noexcept {
  const auto &e = engine();
  const Buffer<uint16_t> &mask = e.mask.plane;
  BlendSquare sq;
  if (e.brush.settings.blendStrength == 0 || !mask || mask.size() < e.doc.pixelCount() || !blendSquareAt(x, y, sq))
    return;
  const int32_t w = limitWeight256(weight), wc = 256 - w;
  const uint32_t grey = mix::maskGrey(e.brush.settings.colour);
  if (sq.clipped) forEachInSquare(sq, 1, [&](uint16_t *v) { *v = uint16_t(grey); });
  forEachPaired(sq, 1, [&](uint16_t *v, size_t at) {
    *v = pickupChannel(mix::weighted256(mask[at], grey, w, wc) + 1);
  });
}

}  // namespace mur
