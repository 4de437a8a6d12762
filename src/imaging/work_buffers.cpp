/*
 * Keeps the engine's four work buffers and fills the source pair from the current layer. Each call
 * maps its enumerator to a slot in the shared engine state and works out the size from the
 * document as it is then, so a buffer too small for the present document counts as absent. Fills,
 * copies and masking get their pointer through that check.
 */
#include "imaging/work_buffers.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "mask/channel_ops.h"

namespace mur {
namespace {

Buffer<uint8_t> &bufferOf(WorkBuffer which) {
  auto &w = engine().work;
  switch (which) {
    case WorkBuffer::Source32: return w.source32;
    case WorkBuffer::Dest32: return w.dest32;
    case WorkBuffer::Source24: return w.source24;
    case WorkBuffer::Dest24: return w.dest24;
  }
  // Reached only by a value outside the enumerators.
  return w.source32;
}

size_t bytesPerPixel(WorkBuffer which) {
  return which == WorkBuffer::Source32 || which == WorkBuffer::Dest32 ? 4 : 3;
}

size_t documentBytes(WorkBuffer which) { return engine().doc.pixelCount() * bytesPerPixel(which); }

// The current layer into a source buffer (when the layer is document-sized).
void fillSource(WorkBuffer which, uint8_t *buffer) {
  const LayerSlot *current = currentLayer();
  if (!current) return;
  const auto &d = engine().doc;
  // The last argument is the row length in bytes: a document 100 pixels wide gives 400 for RGBA32
  // and 300 for RGB24.
  getLayer(*current, which == WorkBuffer::Source32 ? HostFormat::RGBA32 : HostFormat::RGB24, buffer,
           d.width * int32_t(bytesPerPixel(which)));
}

}  // namespace

void allocateWorkBuffer(WorkBuffer which) {
  Buffer<uint8_t> &b = bufferOf(which);
  b.release();
  b.allocate(documentBytes(which));
  b.zero();
  // Filling comes after zeroing, so without a current layer the source stays all zero.
  if (which == WorkBuffer::Source32 || which == WorkBuffer::Source24) fillSource(which, b.data());
}

void freeWorkBuffer(WorkBuffer which) noexcept { bufferOf(which).release(); }

uint8_t *workBuffer(WorkBuffer which) {
  Buffer<uint8_t> &b = bufferOf(which);
  return b && b.size() >= documentBytes(which) && documentBytes(which) > 0 ? b.data() : nullptr;
}

void updateSourceBuffer32() {
  if (uint8_t *b = workBuffer(WorkBuffer::Source32)) fillSource(WorkBuffer::Source32, b);
}

void setWorkBuffer32(WorkBuffer which, const uint8_t *rgba32) {
  uint8_t *b = workBuffer(which);
  if (b && rgba32) std::memcpy(b, rgba32, documentBytes(which));
}

void applyMaskToSourceAlpha() {
  uint8_t *b = workBuffer(WorkBuffer::Source32);
  if (b && engine().mask.enabled) applyMaskToAlpha(b);
}

}  // namespace mur
