// Noise, sharpening, edges and artistic effects. The 32-bit ones reload the
// source and change it in place; the 24-bit ones go through the RGB24 work
// buffers; each commits only what succeeded.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "document/catalogue/families.h"
#include "imaging/colour_models.h"
#include "imaging/work_buffers.h"
#include "mask/mask_construct.h"
#include "mask/mask_plane.h"
#include "outside/effects/artistic_ops.h"
#include "outside/effects/edge_ops.h"
#include "outside/effects/halftone_ops.h"
#include "outside/effects/noise_generators.h"
#include "outside/effects/noise_ops.h"
#include "outside/effects/sharpen_ops.h"
#include "outside/imaging_ops.h"
#include "outside/tone_ops.h"

namespace mur::catalogue {
namespace {

constexpr uint32_t kColour = 7;

// Maps a setting of 0-100 onto 0-255 by truncation: 50 gives 127 and 100 gives 255. The factor is
// a little over 2.55 so that rounding cannot drop 100 to 254.
int32_t level(float p) { return Effect::trunc32(p * 2.559); }

template <bool kGaussian>
void addNoise(Effect &e) {
  e.reload();
  const ImageView v = e.view32(e.src32);
  // A setting of 50 becomes an amount of 10000.
  const int32_t amount = Effect::trunc32(e.p[0] * 200);
  const bool ok = kGaussian ? addGaussianNoise(v, amount, 0, 0, e.switchByte(1), kColour)
                            : addUniformNoise(v, amount, 0, 0, e.switchByte(1), kColour);
  if (ok) e.commit(e.src32);
}

template <bool kExponential>
void addOneSidedNoise(Effect &e) {
  e.reload();
  const ImageView v = e.view32(e.src32);
  const int32_t amount = Effect::trunc32(e.p[0] * 200);
  const bool ok = kExponential ? addNegativeExpNoise(v, amount, e.switchByte(1), kColour)
                               : addRayleighNoise(v, amount, e.switchByte(1), kColour);
  if (ok) e.commit(e.src32);
}

void colourNoise(Effect &e) {
  // take24 must succeed before src24 is used, and the && keeps that order. Effects that edit src24
  // in place pass false; those that write their result to dst24 pass true.
  if (e.take24(false) && generateColoredNoise(e.view24(e.src24), e.colourWord, Effect::trunc32(e.p[0]), e.args.option1))
    e.commit24(e.src24);
}

// A generated grey plane into all three colour channels.
template <class Generate>
void generatedGrey(Effect &e, Generate &&generate) {
  uint8_t *plane = e.plane();
  if (!plane) return;
  // The picture is made without reading the source, so take24 is not called. The destination
  // buffer therefore has to be allocated and dst24 pointed at it here, before greyToRGB24 writes
  // there.
  allocateWorkBuffer(WorkBuffer::Dest24);
  e.dst24 = workBuffer(WorkBuffer::Dest24);
  if (generate(e.planeView(plane)) && e.greyToRGB24(plane, e.dst24)) e.commit24(e.dst24);
}

void hugoNoise(Effect &e) {
  generatedGrey(e, [&](auto plane) {
    // Over 0-100 the first value rises from 2 to 6, while the other two run backwards, from 10
    // down to 0 and from 1 down to 0.
    return generateHugoNoise(plane, Effect::trunc32(float(e.p[0] * 0.04 + 2)), float(10 - e.p[1] * 0.1),
                             float(1 - e.p[2] * 0.01));
  });
}

void perlinNoise(Effect &e) {
  generatedGrey(e, [&](auto plane) { return generatePerlinNoise(plane, float(1 - e.p[0] * 0.01)); });
}

void halftone(Effect &e) {
  int32_t cell = Effect::trunc32(e.p[0] * 0.5);
  // Settings below 2 truncate to 0, so the cell is raised to 1; a setting of 9 gives 4.
  if (cell <= 0) cell = 1;
  if (e.take24(false) && halftoneImage(e.view24(e.src24), cell, e.switchByte(1))) e.commit24(e.src24);
}

// src24 into dst24 by the operation, committed on success.
template <class Operation>
void through24(Effect &e, Operation &&operation) {
  if (e.take24(true) && operation(e.view24(e.src24), e.view24(e.dst24))) e.commit24(e.dst24);
}

void sharpen(Effect &e) {
  through24(e, [&](auto s, auto d) {
    const size_t bytes = s.rowBytes * size_t(s.height);
    // One byte count, taken from the source view, sizes both spans, so the destination needs the
    // same height and at least the same row length.
    return sharpenImage(std::span<const uint8_t>(s.data, bytes), s.width, s.height, 3, s.rowBytes,
                        std::span<uint8_t>(d.data, bytes), d.rowBytes, Effect::trunc32(e.p[0]), kColour);
  });
}

void sharpenMore(Effect &e) {
  through24(e, [&](auto s, auto d) {
    return boxSharpenImage(s, d, Effect::trunc32(e.p[0] * 0.1f), float(e.p[1] * 0.01), kColour);
  });
}

// Passes of the mask, each sharpening the last; the amount range 0-1000
// gives at most 10 passes, and any larger setting is held there.
void unsharpMask(Effect &e) {
  const int32_t amount = level(e.p[0]);
  // Over 0-100 the threshold runs from 0 to 1 and the radius from 0.2 to 4.2, so the radius does
  // not reach 0.
  const float threshold = float(e.p[1] * 0.01), radius = float(e.p[2] * 0.04f + 0.2);
  const int32_t passes = std::clamp(Effect::trunc32(e.p[3] * 0.1f), 1, 10);
  if (!e.take24(true)) return;
  // Three bytes per pixel with no padding between rows; widened to size_t before multiplying so
  // the product does not overflow 32 bits.
  const size_t bytes = size_t(e.w) * size_t(e.h) * 3;
  for (int32_t i = 0; i < passes; ++i) {
    // A failure in a later pass drops the whole effect: the earlier passes are in src24 but
    // nothing is committed.
    if (!unsharpMaskImage(e.view24(e.src24), e.view24(e.dst24), amount, threshold, radius, kColour)) return;
    // Feeds this result to the next pass; without the copy every pass would sharpen the same
    // source. At least one pass runs, so dst24 is filled by the time it is committed.
    std::memcpy(e.src24, e.dst24, bytes);
  }
  e.commit24(e.dst24);
}

void bevel(Effect &e) {
  // With switches[0] set, the width is a percentage of half the shorter side: 50 on 800 by 600
  // gives 150. Otherwise the setting is used as it is, so 50 gives 50.
  const int32_t width = e.args.switches[0] ? Effect::trunc32(e.p[0] * 0.01 * std::min(e.w, e.h) / 2)
                                           : Effect::trunc32(e.p[0]);
  if (e.take24(false) && shadeBevelEdge(e.view24(e.src24), width, 0, level(e.p[1]), level(e.p[2]), level(e.p[3]),
                                        level(e.p[4]), Effect::trunc32(e.p[5] * 5)))
    e.commit24(e.src24);
}

void crackle(Effect &e) {
  through24(e, [&](auto s, auto d) { return crackleRGB(s, d, e.args.option1, Effect::trunc32(e.p[0]), e.switchByte(1)); });
}

// The grey of src24 into a plane.
bool grey24(Effect &e, uint8_t *plane) {
  if (!plane) return false;
  // Reads src24, so take24 has to succeed first; emboss and edge2 order their checks that way.
  greyFromRGB24(e.src24, e.w, e.h, e.w * 3, plane, e.w);
  return true;
}

void emboss(Effect &e) {
  uint8_t *plane = e.plane();
  if (!plane || !e.take24(true) || !grey24(e, plane)) return;
  // The factors 3.6 and 1/360 reduce the setting to a fraction of 1, so 0-100 gives an azimuth of
  // 0 to 6.28, about a full turn in radians, and an elevation of 0 to 3.14, half a turn.
  const float azimuth = float(e.p[0] * 3.6 * 0.002777777777777778 * 6.28);
  const float elevation = float(e.p[1] * 3.6 * 0.002777777777777778 * 3.14);
  if (embossRGB(e.planeView(plane), azimuth, elevation, Effect::trunc32(e.p[2] * 0.5), e.view24(e.src24),
                e.view24(e.dst24)))
    e.commit24(e.dst24);
}

void fingerprint(Effect &e) {
  // Two planes are needed because the grey input is read while the ridges are written. The grey
  // comes straight from src32, with no take24, so dst24 is set up by hand as in generatedGrey.
  uint8_t *ridges = e.plane(), *grey = e.plane();
  if (!ridges || !grey) return;
  allocateWorkBuffer(WorkBuffer::Dest24);
  e.dst24 = workBuffer(WorkBuffer::Dest24);
  greyFromRGBA32(e.src32, e.w, e.h, e.w * 4, grey, e.w);
  if (fingerprintPlane(e.planeView(grey), e.planeView(ridges), Effect::trunc32(e.p[0]),
                       Effect::trunc32(e.p[1] * 0.1f), e.switchByte(1)) &&
      e.greyToRGB24(ridges, e.dst24))
    e.commit24(e.dst24);
}

void gauzy(Effect &e) {
  through24(e, [&](auto s, auto d) {
    return gauzyRGB(s, d, float(e.p[0] * 0.01), float(e.p[1] * 0.01), float(e.p[2] * 0.01), e.args.option1);
  });
}

void scribble(Effect &e) {
  through24(e, [&](auto s, auto d) { return scribbleRGB(s, d, e.args.option1, e.switchByte(1), Effect::trunc32(e.p[0])); });
}

void oilPaint(Effect &e) {
  // Packs the two switches into one number from 0 to 3: the first adds 1 and the second adds 2.
  const int32_t style = (e.switchIs1(1) ? 1 : 0) + (e.switchIs1(2) ? 2 : 0);
  through24(e, [&](auto s, auto d) {
    // Over 0-100 the first value runs from 2 to 12 and the second from 0 to 255.
    return oilPaintRGB(s, d, Effect::trunc32(e.p[0] * 0.01 * 10 + 2), Effect::trunc32(e.p[1] * 0.01 * 255), style);
  });
}

void stipple(Effect &e) {
  through24(e, [&](auto s, auto d) {
    return stippleImage(s, d, Effect::trunc32(e.p[0]), e.args.option1, e.args.option2);
  });
}

void edge2(Effect &e) {
  uint8_t *grey = e.plane(), *edges = e.plane();
  if (!grey || !edges || !e.take24(true) || !grey24(e, grey)) return;
  // Over 0-100 the three values run from 0.6 to 2.4, from 0.2 to 0.5 and from 0 to 0.18, so the
  // third stays below the second at any pair of settings.
  if (cannyEdges(e.planeView(grey), e.planeView(edges), float(e.p[0] * 1.8 * 0.01 + 0.6),
                 float(e.p[1] * 0.3 * 0.01 + 0.2), float(e.p[2] * 0.3 * 0.01 * 0.6)) &&
      e.greyToRGB24(edges, e.dst24))
    e.commit24(e.dst24);
}

// A script effect of the image-script library on the reloaded source.
template <int32_t kNumber>
void scriptOnSource(Effect &e, std::initializer_list<std::pair<int32_t, int32_t>> slots) {
  e.reload();
  if (e.script(kNumber, true, slots, e.src32)) e.commit(e.src32);
}

void edge(Effect &e) {
  scriptOnSource<19>(e, {{3, level(e.p[0])}, {4, Effect::trunc32(e.p[1])}, {5, Effect::trunc32(e.p[2])}});
}
void bump(Effect &e) {
  // The added 1 keeps the first two slots at 1 or more. The last is centred: 0 gives -25, 50 gives
  // 0 and 100 gives 25.
  scriptOnSource<27>(e, {{3, Effect::trunc32(e.p[0] * 2.559 + 1)}, {4, Effect::trunc32(e.p[1] * 0.5 + 1)},
                         {5, Effect::trunc32(e.p[2] * 0.5 - 25)}});
}
void emboss2(Effect &e) {
  scriptOnSource<23>(e, {{3, Effect::trunc32(e.p[0] * 2.559 + 1)}, {4, Effect::trunc32(e.p[1] * 3.6)},
                         {5, Effect::trunc32(e.p[2] * 1.8)}, {7, Effect::trunc32(e.p[3])}});
}
// The setting 0-100 becomes 1 to 26.
void maximum(Effect &e) { scriptOnSource<25>(e, {{3, Effect::trunc32(e.p[0] * 0.25 + 1)}}); }

// Unlike maximum, this runs on premultiplied colour, so post has to divide the alpha out again
// before the commit. If the script fails, src32 is left premultiplied and is not committed.
void minimum(Effect &e) {
  e.refresh();
  e.pre(e.src32);
  if (!e.script(26, true, {{3, Effect::trunc32(e.p[0] * 0.25 + 1)}}, e.src32)) return;
  e.post(e.src32);
  e.commit(e.src32);
}

// The selection from an HSL colour range of the source; the image is kept.
void maskGenerateHSL(Effect &e) {
  uint8_t r, g, b;
  // The even settings give the centre colour, hue scaled to 0-360 and the other two to 0-1; the
  // odd settings are the ranges around it, each scaled to 0-1.
  HSLToRGB(e.p[0] * 3.6, e.p[2] * 0.01, e.p[4] * 0.01, &r, &g, &b);
  // Must come before the range is applied, or it would wipe the new selection.
  if (e.switchIs1(1)) clearMask(0, 0, 0);
  createMaskFromHSLRange(e.src32, r, g, b, e.p[1] * 0.01, e.p[3] * 0.01, e.p[5] * 0.01, e.args.option1 == 0 ? 255 : 0);
}

// The names are lookup keys, "Gausy" included, so respelling one changes what callers must ask
// for.
constexpr NamedEffect kLibrary[] = {
    {"Oil Paint", oilPaint},
    {"Stipple", stipple},
    {"Mask Generate HSL", maskGenerateHSL},
    {"Add Gaussian Noise", addNoise<true>},
    {"Add Negative Exponential Noise", addOneSidedNoise<true>},
    {"Add Rayleigh Noise", addOneSidedNoise<false>},
    {"Add Uniform Noise", addNoise<false>},
    {"Halftone", halftone},
    {"Color Noise", colourNoise},
    {"Hugo Noise", hugoNoise},
    {"Perlin Noise", perlinNoise},
    {"Sharpen", sharpen},
    {"Sharpen More", sharpenMore},
    {"Unsharp Mask", unsharpMask},
    {"Bevel", bevel},
    {"Crackle", crackle},
    {"Emboss", emboss},
    {"Fingerprint", fingerprint},
    {"Gausy", gauzy},
    {"Scribble", scribble},
    {"Edge2", edge2},
    {"Edge", edge},
    {"Bump", bump},
    {"Emboss2", emboss2},
    {"Maximum", maximum},
    {"Minimum", minimum},
};

}  // namespace

EffectFn libraryEffect(std::string_view name) { return findEffect(kLibrary, name); }

}  // namespace mur::catalogue
