// The targets of the mix types above 33, as one table shared by the dab and
// the blend-buffer mixing: d is the colour underneath (the destination, or
// the canvas a pickup reads), c the colour laid on it (the dab colour, or
// the paint the buffer carries). The context supplies the bank colours and
// the mix shift (fields banks and mixShift).
#pragma once

#include <cstdint>

#include "brush/mix_channels.h"
#include "core/random.h"

namespace mur::mix {

// Mixed: the caller weighs X by the mix value; Keep: the colour underneath
// stays, with its own alpha; Unmixed: X as it stands.
enum class TargetKind { Mixed, Keep, Unmixed };

struct Target {
  uint32_t x[3];
  TargetKind kind = TargetKind::Mixed;
};

inline uint32_t greyLevel(const uint32_t *c) { return (c[0] + c[1] + c[2]) / 3; }

inline void setTo(Target &t, const uint32_t *v) { t.x[0] = v[0], t.x[1] = v[1], t.x[2] = v[2]; }
inline void setTo(Target &t, const uint16_t *v) { t.x[0] = v[0], t.x[1] = v[1], t.x[2] = v[2]; }

// Per-channel targets: X(d, c) on each colour channel.
template <class F>
struct ChannelTarget {
  static constexpr bool kGrey = false;
  template <class Ctx>
  static void target(const Ctx &, const uint32_t *d, const uint32_t *c, Target &t) {
    for (int k = 0; k < 3; ++k) t.x[k] = F::x(d[k], c[k]);
  }
};

// The laid-on colour itself: mix types without a rule of their own.
struct PlainTarget {
  static constexpr bool kGrey = false;
  template <class Ctx>
  static void target(const Ctx &, const uint32_t *, const uint32_t *c, Target &t) { setTo(t, c); }
};

// Colour-bank and special types, by number; L is the laid-on colour's grey.
// kGrey: the grey level becomes the alpha (type 340).
template <int kType>
struct SpecialTarget {
  static constexpr bool kGrey = kType == 340;
  template <class Ctx>
  static void target(const Ctx &ctx, const uint32_t *d, const uint32_t *c, Target &t) {
    const uint32_t L = greyLevel(c);
    const auto bank = [&](int k) { setTo(t, ctx.banks[k]); };
    const auto keep = [&] { t.kind = TargetKind::Keep; };
    if constexpr (kType == 249) {
      bank(L < 32767 ? 0 : 1);
    } else if constexpr (kType == 250) {
      bank(L < 21845 ? 0 : L < 43690 ? 1 : 2);
    } else if constexpr (kType == 251) {
      bank(L < 16383 ? 0 : L < 32767 ? 1 : L < 49151 ? 2 : 3);
    } else if constexpr (kType == 252) {
      const int lo = L < 32767 ? 0 : 1;
      const uint32_t w = L < 32767 ? (2 * L) >> 8 : (2 * L - 65534) >> 8;
      for (int k = 0; k < 3; ++k) t.x[k] = (ctx.banks[lo][k] * (256 - w) + ctx.banks[lo + 1][k] * w) >> 8;
    } else if constexpr (kType == 253 || kType == 254) {
      nextRandom();  // drawn and discarded
      const bool useBank = kType == 253 ? L < 32767 : L > 32767;
      if (useBank) bank(0);
      else setTo(t, d);
    } else if constexpr (kType == 255) {
      if (L < 20479) bank(0);
      else if (L > 49151) bank(1);
      else setTo(t, c);
    } else if constexpr (kType == 256 || kType == 257 || kType == 258) {
      const bool kept = kType == 256 ? L < 20479 : kType == 257 ? L > 49151 : (L < 20479 || L > 49151);
      if (kept) keep();
      else setTo(t, c);
    } else if constexpr (kType == 259 || kType == 260) {
      if (kType == 259 ? L <= 12287 : L >= 57343) bank(0);
      else keep();
    } else if constexpr (kType == 261) {
      for (int k = 0; k < 3; ++k) t.x[k] = c[k] < 10922 ? 0 : c[k] < 32767 ? 21845 : c[k] < 54613 ? 43690 : 65535;
    } else if constexpr (kType == 262) {
      for (int k = 0; k < 3; ++k) t.x[k] = c[k] < 21845 ? 0 : c[k] < 43690 ? 32767 : 65535;
    } else if constexpr (kType == 295) {
      t.kind = TargetKind::Unmixed;
      const int32_t s = ctx.mixShift;
      for (int k = 0; k < 3; ++k) t.x[k] = (s >= 0 && s <= 15) ? (c[k] >> s) << s : 0;
    } else if constexpr (kType == 340) {
      t.kind = TargetKind::Unmixed;
      t.x[0] = t.x[1] = t.x[2] = 32767;
    } else if constexpr (kType == 387 || kType == 388) {
      const uint32_t lumD = (d[2] + 3 * d[0] + 4 * d[1]) >> 3, lumC = (c[2] + 3 * c[0] + 4 * c[1]) >> 3;
      if (kType == 387 ? lumD < lumC : lumD > lumC) setTo(t, d);
      else setTo(t, c);
    }
  }
};

// Calls visit.template operator()<T>() with the target T of a mix type above
// 33 (PlainTarget for a type without a rule) and returns what it returns.
template <class Visit>
decltype(auto) visitTarget(int32_t type, Visit &&visit) {
  switch (type) {
    case 34: return visit.template operator()<ChannelTarget<Screen>>();
    case 35: return visit.template operator()<ChannelTarget<Darken>>();
    case 36: return visit.template operator()<ChannelTarget<Lighten>>();
    case 37: return visit.template operator()<ChannelTarget<Difference>>();
    case 38: return visit.template operator()<ChannelTarget<Negation>>();
    case 39: return visit.template operator()<ChannelTarget<Exclusion>>();
    case 40: return visit.template operator()<ChannelTarget<Overlay>>();
    case 41: return visit.template operator()<ChannelTarget<HardLight>>();
    case 42: return visit.template operator()<ChannelTarget<SoftLight>>();
    case 43: return visit.template operator()<ChannelTarget<Dodge>>();
    case 44: return visit.template operator()<ChannelTarget<Burn>>();
    case 45: return visit.template operator()<ChannelTarget<Reflect>>();
    case 46: return visit.template operator()<ChannelTarget<Glow>>();
    case 47: return visit.template operator()<ChannelTarget<Add>>();
    case 48: return visit.template operator()<ChannelTarget<Subtract>>();
    case 249: return visit.template operator()<SpecialTarget<249>>();
    case 250: return visit.template operator()<SpecialTarget<250>>();
    case 251: return visit.template operator()<SpecialTarget<251>>();
    case 252: return visit.template operator()<SpecialTarget<252>>();
    case 253: return visit.template operator()<SpecialTarget<253>>();
    case 254: return visit.template operator()<SpecialTarget<254>>();
    case 255: return visit.template operator()<SpecialTarget<255>>();
    case 256: return visit.template operator()<SpecialTarget<256>>();
    case 257: return visit.template operator()<SpecialTarget<257>>();
    case 258: return visit.template operator()<SpecialTarget<258>>();
    case 259: return visit.template operator()<SpecialTarget<259>>();
    case 260: return visit.template operator()<SpecialTarget<260>>();
    case 261: return visit.template operator()<SpecialTarget<261>>();
    case 262: return visit.template operator()<SpecialTarget<262>>();
    case 295: return visit.template operator()<SpecialTarget<295>>();
    case 340: return visit.template operator()<SpecialTarget<340>>();
    case 387: return visit.template operator()<SpecialTarget<387>>();
    case 388: return visit.template operator()<SpecialTarget<388>>();
    default: return visit.template operator()<PlainTarget>();
  }
}

}  // namespace mur::mix
