// Composite effects: the engine's own filters, library calls and layer
// merges chained into one look. Merges weigh their buffer by the selection
// and the paper texture first, so they keep to the selection like commits.
#include <span>
#include <string_view>

#include "document/catalogue/families.h"
#include "document/photo_pop.h"
#include "imaging/own_filter_entry.h"
#include "imaging/own_filters.h"
#include "imaging/work_buffers.h"
#include "brush/alpha_ops.h"
#include "mask/channel_ops.h"
#include "outside/blur.h"
#include "outside/effects/artistic_ops.h"
#include "outside/effects/composite_ops.h"
#include "outside/effects/noise_ops.h"
#include "outside/tone_ops.h"

namespace mur::catalogue {
namespace {

// Blend modes of the merges.
constexpr int32_t kNormal = 0, kOverlay = 8, kSoftLight = 10, kDodge = 11, kSubtract = 16, kTexturize = 17,
                  kTexturize2 = 18;
constexpr uint32_t kAllChannels = 15, kColour = 7;
constexpr bool kCopy = false, kInPlace = true;

// An own filter on the work buffers: levels in thousandths, option1 where
// the effect passes it, every switch 0, the call's colour as the tint.
void own(Effect &e, const char *filter, bool inPlace, int32_t level1 = 0, int32_t level2 = 0, int32_t option1 = 0) {
  ApplyNamedFilterToWorkBuffers(filter, inPlace ? 1 : 0, level1, level2, 0, 0, 0, 0, option1, 0, 0, 0, 0, 0, 0, 0,
                                e.args.red, e.args.green, e.args.blue);
}

void popPhoto(int32_t amount, float saturation, int32_t switchValue) {
  photoPop(amount, saturation, switchValue, runOwnFilterOnWorkBuffers);
}

// The saturation factor of the pencil and photo effects.
double pencilSaturation(float p) { return p > 50 ? (p - 50) * 0.02 * 2 + 1 : p * 0.02 * 3 - 2; }

bool saturate(Effect &e, double factor) {
  return modifySaturation(std::span<uint8_t>(e.src32, size_t(e.w) * size_t(e.h) * 4), e.w, e.h, 4, size_t(e.w) * 4,
                          factor);
}

bool gaussian(Effect &e, const uint8_t *from, uint8_t *to, float radius) {
  const size_t bytes = size_t(e.w) * size_t(e.h) * 4;
  return gaussianBlurImage(std::span<const uint8_t>(from, bytes), e.w, e.h, 4, size_t(e.w) * 4,
                           std::span<uint8_t>(to, bytes), size_t(e.w) * 4, radius, kAllChannels);
}

void weighAndMerge(Effect &e, uint8_t *buffer, int32_t mode, int32_t opacity) {
  e.weigh(buffer);
  e.merge(buffer, mode, opacity);
}

// The grey of the layer inverted in dst32: the start of the sketch effects.
void invertedGrey(Effect &e, int32_t option1) {
  e.refresh();
  own(e, "Grayscale", kCopy, 0, 0, option1);
  own(e, "Invert", kInPlace, 0, 0, option1);
}

// The layer made grey, then its blurred negative dodged over it: a drawing
// whose strokes the blur levels set.
void dodgedSketch(Effect &e, int32_t blur1, int32_t blur2) {
  const int32_t option1 = e.args.option1;
  e.refresh();
  own(e, "Grayscale", kCopy, 0, 0, option1);
  e.commit(e.dst32);
  e.refresh();
  own(e, "Invert", kCopy, 0, 0, option1);
  own(e, "Value Blur", kInPlace, blur1, blur2);
  weighAndMerge(e, e.dst32, kDodge, 255);
}

void charcoal(Effect &e) { dodgedSketch(e, e.args.amount[0], e.args.amount[1]); }

// Relief and contrast into the layer; the source refreshed after.
void reliefAndContrast(Effect &e) {
  e.refresh();
  own(e, "Bas Relief", kCopy, 300, 0, e.args.option1);
  e.commit(e.dst32);
  e.refresh();
  own(e, "Hyper Contrast", kCopy, e.args.amount[0]);
  e.commit(e.dst32);
  e.refresh();
}

void colourPencil(Effect &e) {
  reliefAndContrast(e);
  if (saturate(e, pencilSaturation(e.p[1]))) e.commit(e.src32);
}

// A grey relief of the inverted grey, then the grey dodged over the layer.
void reliefOverGrey(Effect &e, int32_t depth, int32_t azimuth, int32_t elevation) {
  invertedGrey(e, e.args.option1);
  if (e.script(23, true, {{3, depth}, {4, azimuth}, {5, elevation}, {7, 0}}, e.src32)) e.commit(e.src32);
  weighAndMerge(e, e.dst32, kDodge, 255);
}

void colourPencil2(Effect &e) { reliefOverGrey(e, Effect::trunc32(e.p[0] * 2.55 + 1), 180, 90); }

void emboss3(Effect &e) {
  reliefOverGrey(e, Effect::trunc32(e.p[0] * 2.559 + 1), Effect::trunc32(e.p[1] * 3.6), 45);
}

void crayon(Effect &e) {
  reliefAndContrast(e);
  e.reload();
  if (saturate(e, pencilSaturation(e.p[1]))) e.commit(e.src32);
  own(e, "Value Blur", kCopy, e.args.amount[2], e.args.amount[2]);
  e.commit(e.dst32);
}

void pointillism(Effect &e) {
  crayon(e);
  e.refresh();
  e.reload();
  if (addGaussianNoise(e.view32(e.src32), Effect::trunc32(e.p[3] * 200), 0, 0, e.switchByte(1), kColour))
    e.commit(e.src32);
}

void watercolourAndInk(Effect &e) {
  e.refresh();
  popPhoto(e.args.amount[0], e.p[1], e.args.switches[0]);
  own(e, "Grayscale", kCopy);
  own(e, "Invert", kInPlace);
  if (e.take24(true)) {
    rgbaToRGB(e.src24, e.w, e.h, e.dst32);
    if (scribbleRGB(e.view24(e.src24), e.view24(e.dst24), 0, e.switchByte(2), 100)) rgbToRGBA(e.dst32, e.w, e.h, e.dst24);
  }
  freeWorkBuffer(WorkBuffer::Source24);
  freeWorkBuffer(WorkBuffer::Dest24);
  own(e, "Value Blur", kInPlace, 1000, 1000 - e.args.amount[2]);
  weighAndMerge(e, e.dst32, kTexturize2, 255);
}

// The blurred inverted grey soft-lit over the layer, or the library's
// contrast mask with the given mode.
void contrastMaskSteps(Effect &e, int32_t libraryMode) {
  if (e.args.option1) {
    e.refresh();
    own(e, "Grayscale", kCopy, 0, 0, e.args.option1);
    own(e, "Invert", kInPlace);
    e.pre(e.dst32);
    gaussian(e, e.dst32, e.src32, float(e.p[0] * 0.4 + 0.6));
    e.post(e.src32);
    weighAndMerge(e, e.src32, kSoftLight, 255);
    return;
  }
  e.reload();
  if (effects::contrastMask(e.view32(e.src32), libraryMode, e.p[0] * 0.05555555555555555 + 2, 0)) e.commit(e.src32);
}

void contrastMask(Effect &e) { contrastMaskSteps(e, e.switchByte(1)); }

void photoPopEffect(Effect &e) {
  e.refresh();
  if (e.take24(true)) {
    const size_t bytes = size_t(e.w) * size_t(e.h) * 3;
    if (sharpenImage(std::span<const uint8_t>(e.src24, bytes), e.w, e.h, 3, size_t(e.w) * 3,
                     std::span<uint8_t>(e.dst24, bytes), size_t(e.w) * 3, 5, kColour))
      e.commit24(e.dst24);
  }
  freeWorkBuffer(WorkBuffer::Source24);
  freeWorkBuffer(WorkBuffer::Dest24);
  e.refresh();
  if (e.switchIs1(1)) {
    own(e, "Hyper Contrast", kCopy, 1);
    e.commit(e.dst32);
    e.refresh();
  }
  own(e, "Hyper Contrast", kCopy, e.args.amount[0]);
  e.commit(e.dst32);
  e.refresh();
  e.reload();
  if (saturate(e, pencilSaturation(e.p[1]))) e.commit(e.src32);
}

void photoDetailer(Effect &e) {
  contrastMaskSteps(e, 0);
  e.refresh();
  popPhoto(e.args.amount[1], e.p[2], 0);
  own(e, "Grayscale", kCopy);
  own(e, "Invert", kInPlace);
  own(e, "Value Blur", kInPlace, 1000, 1000 - e.args.amount[3]);
  weighAndMerge(e, e.dst32, kTexturize, 255);
}

// The blur is not tested: the merge runs on whatever it left.
void radiant(Effect &e) {
  e.refresh();
  e.pre(e.src32);
  gaussian(e, e.src32, e.dst32, float(e.p[0] * 0.4 + 0.6));
  e.post(e.dst32);
  weighAndMerge(e, e.dst32, kOverlay, Effect::trunc32(e.p[1] * 2.5));
}

void radiant2(Effect &e) {
  e.refresh();
  effects::contrastMask(e.view32(e.src32), 0, 4.777777777777778, 0);
  own(e, "Invert", kCopy);
  weighAndMerge(e, e.dst32, kTexturize, Effect::trunc32(e.p[0] * 2.559));
}

void glow(Effect &e) {
  e.refresh();
  own(e, "Invert", kCopy);
  own(e, "Value Blur", kInPlace, 1000 - e.args.amount[0], 1000);
  weighAndMerge(e, e.dst32, kSubtract, 255);
}

void edge3(Effect &e) { dodgedSketch(e, 1000 - e.args.amount[0], 1000 - e.args.amount[1]); }

void outline(Effect &e, int32_t amount) {
  invertedGrey(e, e.args.option1);
  own(e, "Value Blur", kInPlace, 1000, 1000 - amount);
  weighAndMerge(e, e.dst32, kTexturize, 255);
}

void outliner1(Effect &e) { outline(e, e.args.amount[0]); }

void outliner2(Effect &e) {
  e.refresh();
  popPhoto(e.args.amount[0], e.p[1], e.args.switches[0]);
  outline(e, e.args.amount[2]);
}

// A black copy shifted by the offset and blurred, merged under the layer's
// own content, which is then laid back over it.
void dropShadow(Effect &e) {
  const int32_t dx = Effect::trunc32(e.w * (e.p[0] * 0.01) * 2 - e.w);
  const int32_t dy = Effect::trunc32(e.h * (e.p[1] * 0.01) * 2 - e.h);
  e.refresh();
  if (effects::offsetImage(e.view32(e.src32), e.view32(e.dst32), dx, dy, 2, e.colourWord)) e.post(e.dst32);
  setColorRGBABuf(e.dst32, e.w, e.h, 0, 0, 0);
  e.pre(e.dst32);
  gaussian(e, e.dst32, e.src32, float(e.p[2] * 0.4 + 0.6));
  e.post(e.src32);
  setWorkBuffer32(WorkBuffer::Dest32, e.src32);  // the blurred shadow into dst32
  e.weigh(e.dst32);
  e.refresh();
  e.merge(e.dst32, kNormal, Effect::trunc32(e.p[3] * 2.559));
  // Weighed too, so the layer laid back keeps to the selection as well.
  weighAndMerge(e, e.src32, kNormal, 255);
}

struct Named {
  std::string_view name;
  EffectFn run;
};

constexpr Named kComposite[] = {
    {"Charcoal", charcoal},
    {"Color Pencil", colourPencil},
    {"Color Pencil 2", colourPencil2},
    {"Crayon", crayon},
    {"Pointillism", pointillism},
    {"Watercolor and Ink", watercolourAndInk},
    {"Contrast Mask", contrastMask},
    {"Photo Pop", photoPopEffect},
    {"Photo Detailer", photoDetailer},
    {"Radiant", radiant},
    {"Radiant 2", radiant2},
    {"Glow", glow},
    {"Edge3", edge3},
    {"Emboss3", emboss3},
    {"Outliner 1", outliner1},
    {"Outliner 2", outliner2},
    {"Drop Shadow", dropShadow},
};

}  // namespace

EffectFn compositeEffect(std::string_view name) {
  for (const Named &n : kComposite)
    if (n.name == name) return n.run;
  return nullptr;
}

}  // namespace mur::catalogue
