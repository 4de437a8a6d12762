/*
 * Captures the start point's colour, alpha and layer number once the point and the current layer
 * have passed the checks, and holds the Source32 work buffer until destruction. The alpha search
 * works on its own grey copy, not on that buffer.
 */
#include "mask/fill_source.h"

#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "imaging/work_buffers.h"
#include "mask/fill_scales.h"
#include "outside/flood_fill.h"

namespace mur {

FillSource::FillSource(int32_t x, int32_t y) : x_(x), y_(y) {
  const auto &e = engine();
  const LayerSlot *current = currentLayer();
  if (!e.doc.contains(x, y) || !current || !isDocumentSized(*current)) return;
  allocateWorkBuffer(WorkBuffer::Source32);
  buffer_ = workBuffer(WorkBuffer::Source32);
  colour_ = packedFromColorAt(colorAt(current->px(), x, y));
  alpha_ = documentPixel(current->px(), x, y)[3] >> 8;
  layer_ = e.layers.currentNumber;
}

FillSource::~FillSource() {
  // A null buffer_ means the constructor returned early without allocating, so there is nothing to
  // give back.
  if (buffer_) freeWorkBuffer(WorkBuffer::Source32);
}

// Needs a current layer, so call it only when buffer() is non-null.
Buffer<uint8_t> FillSource::alphaConnected(int32_t distance) const {
  const auto &d = engine().doc;
  Buffer<uint8_t> grey, flags;
  grey.allocate(d.pixelCount() * 3);
  getLayer(*currentLayer(), HostFormat::AlphaGrey24, grey.data(), d.width * 3);
  flags.allocate(d.pixelCount());
  if (!colourMatchMask(packedView(grey.data(), d.width, d.height, 3), x_, y_, distance,
                       {flags.data(), flags.size()}))
    flags.release();
  return flags;
}

}  // namespace mur
