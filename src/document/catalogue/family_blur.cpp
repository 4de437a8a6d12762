// Blur and smoothing. Most effects refresh the source, premultiply it, blur
// it into the destination and, when the blur succeeded, divide the alpha out
// again and commit it.
#include <algorithm>
#include <span>
#include <string_view>

#include "document/catalogue/families.h"
#include "outside/blur.h"
#include "outside/effects/blur_ops.h"
#include "outside/effects/rank_ops.h"

namespace mur::catalogue {
namespace {

// Channel masks, one bit per channel: 15 sets the four low bits, 7 leaves out the fourth, and 135
// is 7 with bit 128 added.
constexpr uint32_t kAllChannels = 15, kColour = 7, kColourTogether = 135;

// refresh, pre, the blur into dst32, and on success post and commit.
template <class Blur>
void framed(Effect &e, Blur &&blur) {
  e.refresh();
  e.pre(e.src32);
  // A failed blur returns before the commit, so the layer stays as it was. Premultiplying
  // beforehand keeps the colour of transparent pixels from bleeding into their neighbours.
  if (!blur(e.view32(e.src32), e.view32(e.dst32))) return;
  e.post(e.dst32);
  e.commit(e.dst32);
}

void blur(Effect &e) {
  framed(e, [&](auto s, auto d) { return effects::blurImage(s, d, Effect::trunc32(e.p[0]), kAllChannels); });
}

// With p[0] = 50 and p[1] = 50 the blur gets 10 and 0.5.
void blurMore(Effect &e) {
  framed(e, [&](auto s, auto d) {
    return effects::blurMore(s, d, Effect::trunc32(e.p[0] * 0.2f), float(e.p[1] * 0.01), kAllChannels);
  });
}

void gaussianBlur(Effect &e) {
  // With the first switch on, the radius follows the longer side: p[0] = 50 on a 2000 x 1000
  // document gives 0.5 x 2000 x 0.05 = 50. Otherwise it ignores the size, and the same setting
  // gives 50 x 0.4 + 0.6 = 20.6.
  const float radius = e.args.switches[0] ? float(e.p[0] * 0.01 * std::max(e.w, e.h) * 0.05) : float(e.p[0] * 0.4 + 0.6);
  const size_t bytes = size_t(e.w) * size_t(e.h) * 4;
  framed(e, [&](auto s, auto d) {
    return gaussianBlurImage(std::span<const uint8_t>(s.data, bytes), e.w, e.h, 4, s.rowBytes,
                             std::span<uint8_t>(d.data, bytes), d.rowBytes, radius, kAllChannels);
  });
}

// Mode 0 along a line, 1 around the centre, 2 towards it.
template <int kMode>
void motionBlur(Effect &e) {
  framed(e, [&](auto s, auto d) {
    // Only the line mode has an angle: p[0] from 0 to 100 spans -180 to 180 degrees, so 75 gives
    // 90. The other modes have no angle setting, so their remaining settings sit one place
    // earlier.
    if (kMode == 0)
      return effects::motionBlur(s, d, float(e.p[0] * 0.01 * 360 - 180), float(e.p[1] * 0.2f), Effect::trunc32(e.p[2]), 0);
    return effects::motionBlur(s, d, 0.0f, float(e.p[0] * 0.2f), Effect::trunc32(e.p[1]), kMode);
  });
}

// "Surface Blur" and "Noise Reduction 2": a bilateral filter on the colour.
void surfaceBlur(Effect &e) {
  const double sigma = std::max(e.p[1] * 0.25, 0.1);
  // With switch 1 equal to 1 the setting is used whole, otherwise a fifth of it: 50 gives 50 or
  // 10. A setting of 3 would give 0 in the second case, so it is raised to 1.
  int32_t spatial = e.switchIs1(1) ? Effect::trunc32(e.p[0]) : Effect::trunc32(e.p[0] * 0.2f);
  if (spatial <= 0) spatial = 1;
  if (!e.take24(true)) return;
  if (effects::bilateralBlur(e.view24(e.src24), e.view24(e.dst24), spatial, 0, sigma, kColourTogether))
    e.commit24(e.dst24);
}

using Window = bool (*)(const ImageView &, const ImageView &, int32_t, uint32_t);

// The filter is a template argument, so each instance is a plain function that fits the table's
// pointer type. A p[0] of 50 passes 10, and one from 0 to just under 5 passes 0.
template <Window kFilter>
void framedWindow(Effect &e) {
  framed(e, [&](auto s, auto d) { return kFilter(s, d, Effect::trunc32(e.p[0] * 0.2f), kAllChannels); });
}

// On the source as it stands: no refresh, no pre or post.
template <Window kFilter>
void plainWindow(Effect &e) {
  // The result depends on what src32 held when the effect was called, and the colour is filtered
  // without being premultiplied.
  if (kFilter(e.view32(e.src32), e.view32(e.dst32), Effect::trunc32(e.p[0] * 0.2f), kAllChannels)) e.commit(e.dst32);
}

void despeckle(Effect &e) {
  e.reload();
  // Works in place, so src32 is both the input and what is committed.
  if (effects::despeckle(e.view32(e.src32), kColour)) e.commit(e.src32);
}

void dustAndScratches(Effect &e) {
  const int32_t radius = Effect::trunc32(e.p[0]) > 1 ? Effect::trunc32(e.p[0]) : 2;
  if (!e.take24(true)) return;
  // The radius is at least 2. The threshold falls as p[1] rises: 0 gives 255, 50 gives 127, and
  // 100 gives -0.9, which truncates to 0.
  if (effects::dustAndScratches(e.view24(e.src24), e.view24(e.dst24), radius, Effect::trunc32(255 - e.p[1] * 2.559),
                                float(e.p[2] * 0.01), kColour))
    e.commit24(e.dst24);
}

void mosaic(Effect &e) {
  // Half the setting, at least 1: 50 gives blocks of 25, and anything below 2 gives 1.
  int32_t block = Effect::trunc32(e.p[0] * 0.5);
  if (block <= 0) block = 1;
  e.refresh();
  e.pre(e.src32);
  if (!effects::mosaic(e.view32(e.src32), block)) return;
  e.post(e.src32);
  e.commit(e.src32);
}

void deinterlace(Effect &e) {
  e.reload();
  if (effects::deinterlace(e.view32(e.src32), e.args.switches[0] ? 1 : 5)) e.commit(e.src32);
}

// Names must match the menu's 'B' entries to the letter, or those entries run nothing. Order does
// not matter here, as the lookup goes by name.
constexpr NamedEffect kBlur[] = {
    {"Blur", blur},
    {"Blur More", blurMore},
    {"Gaussian Blur", gaussianBlur},
    {"Motion Blur", motionBlur<0>},
    {"Radial Blur", motionBlur<1>},
    {"Zoom Blur", motionBlur<2>},
    {"Surface Blur", surfaceBlur},
    {"Noise Reduction 2", surfaceBlur},
    {"Arithmetic Mean", framedWindow<effects::meanFilter>},
    {"Midpoint", framedWindow<effects::midpointFilter>},
    {"Geometric Mean", plainWindow<effects::geometricMeanFilter>},
    {"Harmonic Mean", plainWindow<effects::harmonicMeanFilter>},
    {"Maximum2", plainWindow<effects::maximumFilter>},
    {"Minimum2", plainWindow<effects::minimumFilter>},
    {"Median", plainWindow<effects::medianFilter>},
    {"Despeckle", despeckle},
    {"Dust and Scratches", dustAndScratches},
    {"Mosaic", mosaic},
    {"Deinterlace", deinterlace},
};

}  // namespace

EffectFn blurEffect(std::string_view name) { return findEffect(kBlur, name); }

}  // namespace mur::catalogue
