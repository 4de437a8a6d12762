#include "document/photo_pop.h"

#include <span>

#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "imaging/work_commit.h"
#include "imaging/work_buffers.h"
#include "outside/tone_ops.h"

namespace mur {
namespace {

void sharpenColour() {
  try {
    allocateWorkBuffer(WorkBuffer::Source24);
    allocateWorkBuffer(WorkBuffer::Dest24);
  } catch (const std::bad_alloc &) {
    // Without both buffers there is no sharpening; the rest goes on.
  }
  uint8_t *src = workBuffer(WorkBuffer::Source24), *dst = workBuffer(WorkBuffer::Dest24);
  if (src && dst) {
    const auto &d = engine().doc;
    const size_t row = size_t(d.width) * 3, bytes = row * size_t(d.height);
    if (sharpenImage(std::span<const uint8_t>(src, bytes), d.width, d.height, 3, row, std::span<uint8_t>(dst, bytes),
                     row, 5, 7))
      commitRGB24ToCurrentLayer(dst);
  }
  freeWorkBuffer(WorkBuffer::Source24);
  freeWorkBuffer(WorkBuffer::Dest24);
}

// An own filter's result into the layer, and the source buffer refreshed from
// it. The destination buffer is only written when the filter ran: otherwise
// it holds whatever an earlier operation left there.
void contrastStep(OwnFilterRunner run, int32_t level1) {
  if (run && run("Hyper Contrast", level1)) commitRGBA32ToCurrentLayer(workBuffer(WorkBuffer::Dest32));
  updateSourceBuffer32();
}

// The layer reloaded into the source buffer, its saturation scaled by factor,
// and written back.
void saturate(double factor) {
  uint8_t *src = workBuffer(WorkBuffer::Source32);
  const LayerSlot *current = currentLayer();
  if (!src || !current) return;
  const auto &d = engine().doc;
  const size_t row = size_t(d.width) * 4;
  getLayer(*current, HostFormat::RGBA32, src, d.width * 4);
  if (modifySaturation(std::span<uint8_t>(src, row * size_t(d.height)), d.width, d.height, 4, row, factor))
    commitRGBA32ToCurrentLayer(src);
}

}  // namespace

void photoPop(int32_t amount, double saturation, int32_t switchValue, OwnFilterRunner runOwnFilter) noexcept {
  // No failure text: a failure inside only stops the enhancement where it is.
  try {
    sharpenColour();
    updateSourceBuffer32();
    if ((switchValue & 0xFF) == 1) contrastStep(runOwnFilter, 1);
    contrastStep(runOwnFilter, amount);
    saturate(saturation > 50 ? (saturation - 50) * 0.02 * 2 + 1 : saturation * 0.02 * 3 - 2);
  } catch (...) {
  }
}

}  // namespace mur
