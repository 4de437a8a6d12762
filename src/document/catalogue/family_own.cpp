// The engine's own filters on the menu: the catalogue's settings go to the
// filter unchanged. Blurs and noise filters are framed by the pre and post
// filters so transparent colour does not bleed.
#include <string_view>

#include "document/catalogue/families.h"
#include "imaging/own_filters.h"
#include "mask/mask_plane.h"

namespace mur::catalogue {
namespace {

// The filter name is a separate argument so that an effect can run a filter other than the one in
// e.args.name. Amounts count from 0, while switchByte counts from 1. No image pointer is passed:
// callers prepare e.src32 first and take the result from e.dst32.
void runOwn(Effect &e, const char *filter) {
  const EffectArgs &a = e.args;
  ApplyNamedFilterToWorkBuffers(filter, 0, a.amount[0], a.amount[1], a.amount[2], a.amount[3], a.amount[4],
                                a.amount[5], a.option1, a.option2, e.switchByte(1), e.switchByte(2),
                                e.switchByte(3), e.switchByte(4), e.switchByte(5), e.switchByte(6), a.red, a.green,
                                a.blue);
}

// kFramed decides both steps together: pre changes the source before the filter and post changes
// the result after it, so neither may run without the other.
template <bool kFramed>
void ownFilter(Effect &e) {
  e.refresh();
  if (kFramed) e.pre(e.src32);
  runOwn(e, e.args.name);
  if (kFramed) e.post(e.dst32);
  e.commit(e.dst32);
}

// Cannot use ownFilter, which would hand e.args.name to the filter, whereas this effect runs
// "Noise Reduction".
void smartBlur(Effect &e) {
  e.refresh();
  e.pre(e.src32);
  runOwn(e, "Noise Reduction");
  e.post(e.dst32);
  e.commit(e.dst32);
}

void maskDetail(Effect &e) {
  // The mask is cleared before the filter runs; switch 1 still reaches the filter through runOwn
  // as well.
  if (e.switchIs1(1)) clearMask(0, 0, 0);
  ownFilter<false>(e);
}

constexpr NamedEffect kOwn[] = {
    {"Anti Alias", ownFilter<true>},        {"Adaptive Blur", ownFilter<true>},
    {"Detail Blur", ownFilter<true>},       {"Value Blur", ownFilter<true>},
    {"Noise Reduction", ownFilter<true>},   {"Noise Reduction RGB", ownFilter<true>},
    {"Smart Blur", smartBlur},              {"Hyper Contrast", ownFilter<false>},
    {"Adjust Lab", ownFilter<false>},       {"Channel", ownFilter<false>},
    {"Fader", ownFilter<false>},            {"Basic Threshold", ownFilter<false>},
    {"Line Art Cleaner", ownFilter<false>}, {"Clamp", ownFilter<false>},
    {"Bas Relief", ownFilter<false>},       {"Vignette", ownFilter<false>},
    {"Borderize", ownFilter<false>},        {"Reflection", ownFilter<false>},
    {"Mask Detail", maskDetail},
};

}  // namespace

EffectFn ownFilterEffect(std::string_view name) { return findEffect(kOwn, name); }

}  // namespace mur::catalogue
