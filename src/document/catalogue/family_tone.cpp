// Tone and colour. Most effects reload the source, change it in place and
// commit it when the change succeeded.
#include <cstring>
#include <span>
#include <string_view>

#include "document/catalogue/families.h"
#include "imaging/adjustments.h"
#include "imaging/work_buffers.h"
#include "outside/effects/colour_ops.h"
#include "outside/effects/glow_ops.h"
#include "outside/effects/histogram_ops.h"
#include "outside/effects/tone_ops.h"
#include "outside/imaging_ops.h"
#include "outside/tone_ops.h"

namespace mur::catalogue {
namespace {

constexpr uint32_t kAllChannels = 15;

int32_t level(float p) { return Effect::trunc32(p * 2.559); }  // 0-100 to 0-255

// reload, the change of src32 in place, and commit on success.
template <class Change>
void inPlace(Effect &e, Change &&change) {
  // Reloading comes first so that the change works on the source and not on what an earlier run
  // left in src32.
  e.reload();
  // The change must return something that tests true on success; after a failure a half-changed
  // src32 is not committed.
  if (change(e.view32(e.src32))) e.commit(e.src32);
}

void brightnessContrast(Effect &e) {
  // Both amounts map 0-100 to -1..1, so 50 is the neutral 0 and 75 gives 0.5.
  inPlace(e, [&](auto v) { return effects::adjustBrightnessContrast(v, e.p[0] * 0.01 * 2 - 1, e.p[1] * 0.01 * 2 - 1, 1); });
}
void gamma(Effect &e) {
  // Amount 50 gives a gamma of 1, and 100 gives 2.
  inPlace(e, [&](auto v) { return effects::adjustGamma(v, e.p[0] * 0.01 * 2, 0); });
}
template <bool kBrightness>
void equalize(Effect &e) {
  inPlace(e, [&](auto v) {
    return kBrightness ? effects::equalizeBrightnessHistogram(v, level(e.p[0]), level(e.p[1]), kAllChannels)
                       : effects::equalizeHistogram(v, level(e.p[0]), level(e.p[1]), kAllChannels);
  });
}
void stretchBrightness(Effect &e) {
  // The amounts go in unscaled here, as they do in the other two stretches, whereas equalize
  // converts its own to 0-255 levels.
  inPlace(e, [&](auto v) { return effects::stretchBrightnessHistogram(v, e.p[0], e.p[1], 0, 0); });
}
void stretch(Effect &e) {
  inPlace(e, [&](auto v) { return effects::stretchHistogram(v, e.p[0], e.p[1], 0, kAllChannels); });
}
void stretchLightness(Effect &e) {
  inPlace(e, [&](auto v) { return effects::stretchLightnessHistogram(v, e.p[0], e.p[1], 0); });
}
void hyperSaturation(Effect &e) {
  const float p1 = e.p[0];
  // Two straight lines that meet at 1 when the amount is 50: the lower runs from -10 at 0, the
  // upper reaches 10 at 100. Changing one factor without its offset would make a jump in the
  // middle.
  const double s = p1 > 50 ? (p1 - 50) * 0.02 * 9 + 1 : p1 * 0.02 * 11 - 10;
  inPlace(e, [&](auto v) {
    return modifySaturation(std::span<uint8_t>(v.data, v.rowBytes * size_t(v.height)), v.width, v.height, 4,
                            v.rowBytes, s);
  });
}
void threshold(Effect &e) {
  inPlace(e, [&](auto v) {
    // The last digit of the factor matters: 100 times plain 2.55 falls just under 255 in double
    // arithmetic and would truncate to 254, while this factor gives 255.
    return effects::thresholdFilter(v, Effect::trunc32(e.p[0] * 2.5500000000000003),
                                    Effect::trunc32(e.p[1] * 2.5500000000000003), kAllChannels);
  });
}
void tint(Effect &e) {
  // Turns the amount into degrees from -180 to 180, with 0 at amount 50.
  inPlace(e, [&](auto v) { return effects::adjustTint(v, Effect::trunc32(e.p[0] * 0.01 * 360 - 180), 0); });
}
void duotone(Effect &e) {
  // Packs three levels into one word, the first amount in the lowest byte. Amounts must stay
  // within 0-100, or a level would spill into its neighbour's byte. Amounts 100, 0 and 50 give 255
  // + 0 + 127 * 65536.
  const uint32_t ink = uint32_t(level(e.p[0])) + uint32_t(level(e.p[1])) * 256u + uint32_t(level(e.p[2])) * 65536u;
  inPlace(e, [&](auto v) { return effects::duotone(v, ink, 0); });
}

void colourBalance(Effect &e) {
  e.reload();
  // One shift of -50 to 50 per amount, with 50 meaning no change. The same shift is offered to all
  // three ranges below, and each range whose switch is off gets the zero shift instead.
  const effects::BalanceShift shift{Effect::trunc32(e.p[0] - 50), Effect::trunc32(e.p[1] - 50),
                                    Effect::trunc32(e.p[2] - 50)};
  const effects::BalanceShift none{};
  if (effects::adjustColourBalance(e.view32(e.src32), e.switchIs1(1) ? shift : none, e.switchIs1(2) ? shift : none,
                                   e.switchIs1(3) ? shift : none, Effect::trunc32(e.p[3] - 50), 0))
    e.commit(e.src32);
}

template <bool kHSL>
void hslOrHsv(Effect &e) {
  e.reload();
  // Hue spans -180 to 180 and the other two -100 to 100, so 50 is neutral for all three.
  const int32_t hue = Effect::trunc32(e.p[0] * 3.6 - 180), sat = Effect::trunc32(e.p[1] * 2 - 100),
                third = Effect::trunc32(e.p[2] * 2 - 100);
  if (kHSL) adjustHSL(e.src32, e.w, e.h, hue, sat, third);
  else adjustHSV(e.src32, e.w, e.h, hue, sat, third);
  // No result is taken from either adjustment, so the commit is unconditional, unlike in inPlace.
  e.commit(e.src32);
}

void colorize(Effect &e) {
  e.reload();
  // The three levels go into script slots 3 to 5, and src32 is committed only when the script
  // reports success.
  if (e.script(28, true, {{3, level(e.p[0])}, {4, level(e.p[1])}, {5, level(e.p[2])}}, e.src32)) e.commit(e.src32);
}

// The 24-bit source changed in place and committed.
template <class Change>
void inPlace24(Effect &e, Change &&change) {
  // take24 must succeed before src24 is viewed, which the order of the condition ensures. The
  // change writes back into src24, so no destination is asked for; watercolourTint, which writes
  // dst24, passes true.
  if (e.take24(false) && change(e.view24(e.src24))) e.commit24(e.src24);
}
void negative(Effect &e) {
  inPlace24(e, [](auto v) { return effects::invertImage(v, 0); });
}
void posterize(Effect &e) {
  inPlace24(e, [](auto v) { return effects::posterize(v, 0); });
}
void solarize(Effect &e) {
  inPlace24(e, [](auto v) { return effects::solarize(v, 0); });
}

void watercolourTint(Effect &e) {
  // The switches act as two bits, giving style 0 to 3; both set give 3.
  const int32_t style = (e.switchIs1(1) ? 1 : 0) + (e.switchIs1(2) ? 2 : 0);
  if (e.take24(true) && effects::watercolourTint(e.view24(e.src24), e.view24(e.dst24), float(e.p[0] * 0.01), style))
    e.commit24(e.dst24);
}

// The tone family's grey: the source as it stands, through a grey plane.
void grayscale(Effect &e) {
  uint8_t *plane = e.plane();
  if (!plane) return;
  allocateWorkBuffer(WorkBuffer::Dest24);
  // take24 is not used here, so the destination is set up by hand, and its pointer is fetched only
  // after the allocation that may replace the buffer.
  e.dst24 = workBuffer(WorkBuffer::Dest24);
  greyFromRGBA32(e.src32, e.w, e.h, e.w * 4, plane, e.w);
  if (e.greyToRGB24(plane, e.dst24)) e.commit24(e.dst24);
}

template <bool kInner>
void glow(Effect &e) {
  e.refresh();
  const uint32_t colour = uint32_t(level(e.p[0])) + uint32_t(level(e.p[1])) * 256u + uint32_t(level(e.p[2])) * 65536u;
  // Both glows share one signature, so the flag only picks the function and the arguments below
  // serve either.
  const auto run = kInner ? effects::innerGlow : effects::outerGlow;
  if (run(e.view32(e.src32), Effect::trunc32(e.p[3]), e.p[4] * 0.01, colour, 0, 0)) e.commit(e.src32);
}

void hdri(Effect &e) {
  effects::ChannelStats mean, deviation;
  const ImageView src = e.view32(e.src32);
  // The mean and deviation of the whole image are inputs to the local enhancement, so both must be
  // found first; if either fails, nothing is committed.
  if (!effects::findImageMean(src, mean, kAllChannels) || !effects::findImageStandardDeviation(src, deviation, kAllChannels))
    return;
  if (effects::localHistogramEnhancement(src, e.view32(e.dst32), 3, mean, deviation, float(e.p[0] * 0.01),
                                         float(e.p[1] * 0.001), float(e.p[2] * 0.01), float(e.p[3] * 0.05), kAllChannels))
    e.commit(e.dst32);
}

// "Levels": an input table stretching lo..hi over the range in two halves,
// then an output table compressing it into olo..ohi, on the channels whose
// switch is set; stored as bytes, as the levels dialog keeps them.
void levels(Effect &e) {
  uint8_t table[256];
  const uint8_t *tables[4];
  // Every enabled channel points at the same array, so refilling it later changes the table for
  // all of them without setting the pointers again.
  for (int c = 0; c < 4; ++c) tables[c] = e.args.switches[c] ? table : nullptr;
  e.reload();
  const uint8_t lo = uint8_t(level(e.p[0])), hi = uint8_t(level(e.p[1]));
  // Halfway between the two inputs: lo 50 and hi 200 give 125.
  const uint8_t mid = uint8_t(lo + (int32_t(hi) - int32_t(lo)) / 2);
  std::memset(table, 0, sizeof table);
  double v = 0.0;
  int32_t i = lo;
  // v climbs from 0 at lo to about 127 at mid, then to about 254 at hi; i carries on from loop to
  // loop. When hi is not above lo, neither loop runs and every entry from lo up becomes 255, a
  // hard cut.
  for (; i < mid; ++i) {
    table[i] = uint8_t(Effect::trunc32(v));
    // The divisor cannot be zero, since the body runs only when mid is above lo; the second loop
    // is guarded likewise by hi.
    v += 127.0 / (mid - lo);
    if (!(v < 255)) v = 255;
  }
  for (; i < hi; ++i) {
    table[i] = uint8_t(Effect::trunc32(v));
    v += 127.0 / (hi - mid);
    if (!(v < 255)) v = 255;
  }
  for (; i < 256; ++i) table[i] = 255;
  // The input table has to be applied before the output table overwrites the shared array.
  effects::applyLuts(e.view32(e.src32), tables, 0);
  const uint8_t olo = uint8_t(level(e.p[2])), ohi = uint8_t(level(e.p[3]));
  const uint8_t range = uint8_t(ohi - olo);
  v = olo;
  for (int32_t k = 0; k < 256; ++k) {
    table[k] = uint8_t(Effect::trunc32(v));
    // The factor is 1/255, so v covers the range over the table: olo 51 and ohi 204 give a range
    // of 153 and a step of 0.6.
    v += range * 0.00392156862745098;
    if (!(v < 255)) v = 255;
  }
  effects::applyLuts(e.view32(e.src32), tables, 0);
  e.commit(e.src32);
}

// The names are lookup keys for findEffect and must match the requested name; entries sharing a
// template differ only in its flag.
constexpr NamedEffect kTone[] = {
    {"Brightness and Contrast", brightnessContrast},
    {"Levels", levels},
    {"Gamma", gamma},
    {"Histogram Equalize", equalize<true>},
    {"Histogram Stretch", stretchBrightness},
    {"Histogram Equalize PHASED OUT", equalize<false>},
    {"Histogram Stretch PHASED OUT", stretch},
    {"Brightness Histogram Stretch HSL", stretchLightness},
    {"Colorize", colorize},
    {"Adjust Color Balance", colourBalance},
    {"Adjust HSL", hslOrHsv<true>},
    {"Adjust HSV", hslOrHsv<false>},
    {"Duotone", duotone},
    {"Grayscale", grayscale},
    {"Hyper Saturation", hyperSaturation},
    {"Negative", negative},
    {"Posterize", posterize},
    {"Solarize", solarize},
    {"Threshold", threshold},
    {"Tint", tint},
    {"Watercolor Tint", watercolourTint},
    {"Glow Inner", glow<true>},
    {"Glow Outer", glow<false>},
    {"HDRI", hdri},
};

}  // namespace

EffectFn toneEffect(std::string_view name) { return findEffect(kTone, name); }

}  // namespace mur::catalogue
