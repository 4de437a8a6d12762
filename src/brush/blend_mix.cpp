// Pickup by mixing: the canvas under the brush mixed into the paint the
// buffer carries, through the mix type's target.
#include <algorithm>

#include "brush/blend_buffer.h"
#include "brush/blend_square.h"
#include "brush/mix_channels.h"
#include "brush/mix_targets.h"
#include "core/engine_state.h"

namespace mur {
namespace {

// What the targets read besides the two colours.
struct MixInputs {
  const uint16_t (*banks)[4];
  int32_t mixShift;
};

// q is the canvas's share out of 65536. The target X is built with the
// canvas underneath (d) and the carried paint laid on it (c).
template <class T>
void mixSquare(const BlendSquare &sq, const uint16_t *source, uint32_t q, const MixInputs &in) {
  const uint32_t qc = 65536 - q;
  const PickupAlpha alpha;
  forEachPaired(sq, 4, [&](uint16_t *p, size_t at) {
    const uint16_t *s = source + 4 * at;
    const uint32_t sA = alpha(s[3], at);
    if (sA == 0) {
      p[3] = uint16_t((qc * p[3]) >> 16);  // the carried paint thins over bare canvas
      return;
    }
    if (q == 0) return;
    if (p[3] == 0) {
      for (int k = 0; k < 3; ++k) p[k] = pickupChannel(s[k]);
      p[3] = uint16_t(sA);
      return;
    }
    const uint32_t d[3] = {s[0], s[1], s[2]}, c[3] = {p[0], p[1], p[2]};
    mix::Target t;
    T::target(in, d, c, t);
    // Keep: the canvas colour with its own alpha.
    const uint32_t *x = t.kind == mix::TargetKind::Keep ? d : t.x;
    uint32_t alphaX = t.kind == mix::TargetKind::Keep ? sA : p[3];
    if constexpr (T::kGrey) alphaX = mix::greyLevel(c);
    for (int k = 0; k < 3; ++k) p[k] = pickupChannel(mix::covered(x[k], d[k], q) + 1);
    p[3] = uint16_t(mix::covered(alphaX, sA, q));
  });
}

}  // namespace

void mixPickup(int32_t x, int32_t y, const uint16_t *source, int32_t weight) noexcept {
  const BrushSettings &s = engine().brush.settings;
  BlendSquare sq;
  if (s.blendStrength == 0 || !source || !blendSquareAt(x, y, sq)) return;
  const uint32_t q = std::min<uint32_t>(uint32_t(limitWeight256(weight)) * 256, 65535);
  const MixInputs in{s.banks, s.mixShift};
  const auto run = [&]<class T>() { mixSquare<T>(sq, source, q, in); };
  // Multiply has a target here; the other types 33 and below carry the paint as it is.
  if (s.mixType == 33) run.template operator()<mix::ChannelTarget<mix::Multiply>>();
  else if (s.mixType < 33) run.template operator()<mix::PlainTarget>();
  else mix::visitTarget(s.mixType, run);
}

}  // namespace mur
