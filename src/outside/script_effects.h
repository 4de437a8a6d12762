// The image-script library's numbered effects: number -> function and the
// value slots it reads. Only numbers that callers use are here; any other
// number is refused when added. The filter effects (19, 23, 25-28), the
// generators (1-5, 11, 20, 21, 24, 37, 42, 43, 55, 58, 59) and the
// distortions (6, 13, 16-18, 22, 39, 49, 50, 52, 54, 56) are described with
// their functions.
//
// 51  rotation in place, at the same size, about the image centre.
//     slot 3: degrees, counter-clockwise as seen on screen (any integer,
//             taken modulo 360); default 0.
//     slot 4: scale in percent, 0..10000 (100: the same size; 0, no size
//             at all, leaves the image as it is); default 100.
//     Each destination pixel centre is mapped back into the source with
//     16.16 fixed-point sines of whole degrees and sampled bilinearly with
//     8-bit weights; what maps outside the source is transparent black
//     (0, 0, 0, 0), so the uncovered corners are transparent black. Quarter
//     turns of images whose sides have the same parity, and half turns of
//     any image, land on pixel centres and move pixels exactly; 0 (and 360)
//     at 100 percent leaves the image as it is.
#pragma once

#include <cstdint>

namespace mur::isl {

// Slot numbers run 0..kEffectSlots - 1; an effect reads at most kSpecSlots.
constexpr int kEffectSlots = 20;
constexpr int kSpecSlots = 16;

struct EffectSlot {
  int32_t slot, fallback, low, high;
};

struct EffectSpec {
  int32_t number;
  // Runs on a packed RGBA32 image; false leaves it unchanged.
  bool (*apply)(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[kEffectSlots]);
  EffectSlot slots[kSpecSlots];
  int slotCount;
};

// Null for a number the library does not have.
const EffectSpec *findEffect(int32_t number) noexcept;
// The slot's description, or null when the effect has no such slot.
const EffectSlot *findSlot(const EffectSpec &effect, int32_t slot) noexcept;

// Effect 51's work, for its tests: degrees any integer, scale 0..10000.
bool rotateRGBA32(uint8_t *rgba, int32_t width, int32_t height, int32_t degrees, int32_t scalePercent) noexcept;

}  // namespace mur::isl
