/*
 * Turns a start point, a tolerance and a mode's text into an addition to the mask plane. The text
 * is looked up in a fixed table first; the start is then captured in a FillSource, and the table's
 * function receives it with the settings in one WandCall. Some modes search from the source and
 * mask what was found, others hand the start colour or alpha straight to a mask construction.
 * Nothing is returned, so the caller cannot tell an unknown mode from a search that found nothing.
 */
#include "mask/wand.h"

#include <string_view>

#include "mask/fill_scales.h"
#include "mask/fill_source.h"
#include "mask/mask_construct.h"
#include "mask/pick.h"

namespace mur {
namespace {

struct WandCall {
  // Refers to the local in maskWand, so a WandCall must not outlive that call.
  const FillSource &source;
  int32_t tolerance;
  int32_t strength;  // 0-255
};

using WandFn = void (*)(const WandCall &);

struct WandMode {
  std::string_view name;
  WandFn select;
};

// The range modes hand the start colour and the tolerance's percentage to
// the mask constructions; the others search with the colour distance.
constexpr WandMode kWandModes[] = {
    {"Non-connected",
     [](const WandCall &c) {
       Pick pick(c.source.buffer());
       if (pick.similar(c.source.colour(), colourDistanceForTolerance(c.tolerance))) pick.mask(c.strength);
     }},
    {"Color Range",
     [](const WandCall &c) {
       const FillSource &s = c.source;
       createMaskFromColourRange(s.buffer(), s.red(), s.green(), s.blue(), percentForTolerance(c.tolerance),
                                 c.strength);
     }},
    {"Luminance Range",
     [](const WandCall &c) {
       const FillSource &s = c.source;
       createMaskFromLuminanceRange(s.buffer(), s.red(), s.green(), s.blue(), percentForTolerance(c.tolerance),
                                    c.strength);
     }},
    {"Hue Range",
     [](const WandCall &c) {
       const FillSource &s = c.source;
       createMaskFromHueRange(s.buffer(), s.red(), s.green(), s.blue(), percentForTolerance(c.tolerance),
                              c.strength);
     }},
    {"HSL Range",
     [](const WandCall &c) {
       const FillSource &s = c.source;
       // One fraction serves as the range for all three components.
       const double f = fractionForTolerance(c.tolerance);
       createMaskFromHSLRange(s.buffer(), s.red(), s.green(), s.blue(), f, f, f, c.strength);
     }},
    {"Connected",
     [](const WandCall &c) {
       Pick pick(c.source.buffer());
       if (pick.connected(c.source.x(), c.source.y(), colourDistanceForTolerance(c.tolerance)))
         pick.mask(c.strength);
     }},
    {"Alpha Connected",
     [](const WandCall &c) {
       // Layers numbered 1 or lower leave the mask alone in this mode, before any search is made.
       if (c.source.layer() <= 1) return;
       const Buffer<uint8_t> flags = c.source.alphaConnected(colourDistanceForTolerance(c.tolerance));
       if (flags) createMaskFromFloodMask(flags.data(), c.strength);
     }},
    {"Alpha Non-connected",
     [](const WandCall &c) {
       createMaskFromAlphaRange(c.source.buffer(), c.source.alpha(), percentForTolerance(c.tolerance), c.strength);
     }},
};

// Matches the whole text, case included: "color range" gives null, as does a null mode.
const WandMode *findWandMode(const char *mode) {
  if (!mode) return nullptr;
  for (const WandMode &m : kWandModes)
    if (m.name == mode) return &m;
  return nullptr;
}

}  // namespace

void maskWand(int32_t x, int32_t y, int32_t tolerance, int32_t strength, const char *mode) {
  const WandMode *m = findWandMode(mode);
  if (!m) return;
  const FillSource source(x, y);
  if (!source.buffer()) return;
  m->select({source, tolerance, strengthForPercent(strength)});
}

}  // namespace mur
