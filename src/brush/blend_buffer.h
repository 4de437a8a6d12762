// The blend buffer: the brush-sized paint a smudge, mix or colour-blend tool
// carries from dab to dab. Before a dab the host picks the canvas under the
// brush up into it (copy or mix) or tints it; the dab paints from it and
// writes back what it painted. Pickups, mixes and tints do nothing while the
// blend strength is 0; they clip the brush square to the document.
#pragma once

#include <cstdint>

namespace mur {

// Sources are document-sized RGBA64 images; a null source does nothing.
// weight is the current colour's share (0-256); keepColour set: where the
// canvas is transparent or the brush leaves the document, the buffer keeps
// its colour.
void copyPickup(int32_t x, int32_t y, const uint16_t *source, int32_t weight, int32_t keepColour) noexcept;
// Mask values into the buffer's mask layout, weighed against the current
// colour's mask grey.
void maskPickup(int32_t x, int32_t y, int32_t weight) noexcept;
// Mixes the canvas into the carried paint by the mix type; weight is the
// canvas's share (0-256).
void mixPickup(int32_t x, int32_t y, const uint16_t *source, int32_t weight) noexcept;
// Tints the buffer under the clipped square toward the 8-bit colour.
void tintBlendBuffer(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, int32_t weight) noexcept;

void clearBlendBuffer() noexcept;
// Sets the first quarter of the buffer's bytes to the low byte of the value
// third * 256 + fourth.
void fillBlendBuffer(int32_t third, int32_t fourth) noexcept;
// A colour filter (289 grey, 290 invert, 291 and 292 thresholds at level
// percent) on the used square, whatever the blend strength.
void filterBlendBuffer(int32_t kind, int32_t level) noexcept;

}  // namespace mur
