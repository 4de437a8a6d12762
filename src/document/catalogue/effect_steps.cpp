/*
 * Implements the steps that effects are composed of: loading the source buffers, filtering,
 * running library scripts and writing the result to the current layer. Writes go through commit,
 * commit24 or merge, which share two flags: the host may stop the effect until the first write,
 * and after that the effect runs to its end so the layer is not left half processed.
 */
#include <algorithm>
#include <cstring>

#include "core/blend.h"
#include "core/blend_mode_names.h"
#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "document/catalogue/effect_call.h"
#include "imaging/work_commit.h"
#include "imaging/mask_texture_weight.h"
#include "imaging/pre_post_filters.h"
#include "imaging/work_buffers.h"
#include "core/numeric.h"
#include "core/progress.h"
#include "outside/channel_ops.h"
#include "outside/effects/colour_ops.h"
#include "outside/image_script.h"

namespace mur::catalogue {

// Keeps a reference to the arguments, so they must outlive the Effect. An amount of 255 becomes p
// = 25.5; red 255, green 128, blue 0 give the colour word 255 + 32768 = 33023.
Effect::Effect(const EffectArgs &a, uint8_t *s32, uint8_t *d32) : args(a), src32(s32), dst32(d32) {
  for (int i = 0; i < 6; ++i) p[i] = float(a.amount[i] * 0.1);
  colourWord = uint32_t(a.red) + uint32_t(a.green) * 256u + uint32_t(a.blue) * 65536u;
  w = engine().doc.width;
  h = engine().doc.height;
}

int32_t Effect::trunc32(double x) { return int32_t(std::clamp<int64_t>(truncToInt(x), INT32_MIN, INT32_MAX)); }

bool Effect::greyToRGB24(const uint8_t *grey, uint8_t *rgb24) const {
  const uint8_t *const planes[4] = {grey, grey, grey, nullptr};
  return effects::combineImageChannels(planes, size_t(w), view24(rgb24));
}

void Effect::refresh() { updateSourceBuffer32(); }

void Effect::reload() {
  // With no current layer, or one of another size, src32 keeps what it held before.
  if (const LayerSlot *current = currentLayer(); current && isDocumentSized(*current))
    getLayer(*current, HostFormat::RGBA32, src32, w * 4);
}

bool Effect::take24(bool both) {
  allocateWorkBuffer(WorkBuffer::Source24);
  if (both) allocateWorkBuffer(WorkBuffer::Dest24);
  src24 = workBuffer(WorkBuffer::Source24);
  dst24 = both ? workBuffer(WorkBuffer::Dest24) : nullptr;
  // False can leave one buffer allocated; imageProcess releases it.
  return src24 && (!both || dst24);
}

bool Effect::stopHere() {
  // A stop is remembered, so later writes are refused without asking again.
  if (!written_ && !stopped_) stopped_ = progress::stopRequested(0.9);
  return stopped_;
}

void Effect::commit(const uint8_t *rgba32) {
  if (stopHere()) return;
  written_ = true;
  commitRGBA32ToCurrentLayer(rgba32);
}

void Effect::commit24(const uint8_t *rgb24) {
  if (stopHere()) return;
  written_ = true;
  commitRGB24ToCurrentLayer(rgb24);
}

void Effect::pre(uint8_t *rgba32) { preFilterRGBA32(rgba32, w, h); }
void Effect::post(uint8_t *rgba32) { postFilterRGBA32(rgba32, w, h); }

void Effect::weigh(uint8_t *rgba32) { adjustRGBA32ByMaskAndTexture(rgba32, w, h); }

void Effect::merge(const uint8_t *rgba32, int32_t mode, int32_t opacity) {
  if (stopHere()) return;
  // Set before the layer test, so the host is not asked again even if there was no layer to write
  // to.
  written_ = true;
  LayerSlot *current = currentLayer();
  if (!current) return;
  // A layer of another size than the document takes the part they share.
  if (!mergeRGBA32IntoSlot(rgba32, *current, mode, uint32_t(opacity), current->alphaLocked != 0))
    throw std::bad_alloc();
}

bool Effect::script(int32_t number, bool swapped, std::initializer_list<std::pair<int32_t, int32_t>> slots,
                    uint8_t *rgba32) {
  return scriptOn(number, swapped, slots, rgba32, w, h);
}

bool Effect::scriptOn(int32_t number, bool swapped, std::initializer_list<std::pair<int32_t, int32_t>> slots,
                      uint8_t *rgba32, int32_t width, int32_t height) {
  if (!isl::initialize()) return false;
  bool ran = false;
  if (isl::addEffect(number, 1)) {
    // The script holds just the one effect added above, hence index 0.
    for (const auto &[slot, value] : slots) isl::setEffectValue(0, slot, value);
    if (swapped) swapRedBlue(rgba32, width, height, 4, width * 4);
    ran = isl::executeScriptOnImage(rgba32, width, height);
    // Back to the engine's order whether or not it ran: later steps may read
    // the buffer without reloading it.
    if (swapped) swapRedBlue(rgba32, width, height, 4, width * 4);
  }
  // Reached whenever initialize succeeded, even if the effect could not be added.
  isl::finish();
  return ran;
}

uint8_t *Effect::temporary(size_t bytes) {
  if (used_ == kTemporaries) throw std::bad_alloc();
  Buffer<uint8_t> &b = temps_[used_];
  if (!b.tryAllocate(bytes)) return nullptr;
  // Counted only after success, so a failed request does not use up one of the seven places.
  ++used_;
  b.zero();
  return b.data();
}

}  // namespace mur::catalogue
