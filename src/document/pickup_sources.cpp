#include "document/pickup_sources.h"

#include "core/engine_state.h"

namespace mur {
namespace {

// A slot left at an old size by a re-size would be read past its end.
const uint16_t *ifDocumentSized(const LayerSlot *s) { return s && isDocumentSized(*s) ? s->px() : nullptr; }

}  // namespace

const uint16_t *surfacePickupSource() { return ifDocumentSized(currentLayer()); }

const uint16_t *slotPickupSource(int32_t slot) { return ifDocumentSized(slotWithPixels(slot)); }

const uint16_t *tracePickupSource() { return ifDocumentSized(slotWithPixels(0)); }

// Transparent until a layer is selected, as the under-layer reads elsewhere.
const uint16_t *underLayerPickupSource() {
  const auto &e = engine();
  const Buffer<uint16_t> &back = e.undo.backPixels;
  return back && back.size() >= e.doc.pixelCount() * 4 ? back.data() : nullptr;
}

}  // namespace mur
