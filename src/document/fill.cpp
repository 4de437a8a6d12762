/*
 * Fills or erases an area chosen from the pixel at (x, y), in one of six modes picked by name.
 * floodFill builds a FillSource for that point, packs the paint colour and hands both to the
 * mode's function, which edits the source's buffer in place. Only when that function returns true
 * is the buffer loaded back into the current layer.
 */
#include "document/fill.h"

#include <string_view>

#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "mask/channel_ops.h"
#include "mask/fill_scales.h"
#include "mask/fill_source.h"
#include "mask/flood_mask.h"
#include "mask/pick.h"
#include "outside/flood_fill.h"

namespace mur {
namespace {

// Holds the source by reference, so it is valid only during the floodFill call that built it.
struct FillCall {
  const FillSource &source;
  int32_t tolerance;
  uint32_t colour;  // packed paint colour, alpha byte 0

  int32_t distance() const { return colourDistanceForTolerance(tolerance); }
  uint8_t *buffer() const { return source.buffer(); }
  bool onBackground() const { return source.layer() == 1; }
};

// Each mode changes the buffer and answers whether it is to be written back.
using FillFn = bool (*)(const FillCall &);

// Added where Pick paints, because the packed colour carries alpha 0.
constexpr uint32_t kOpaque = 0xFF000000u;

ImageView documentImage(uint8_t *rgba32) { return packedView(rgba32, engine().doc.width, engine().doc.height, 4); }

bool paintSimilar(const FillCall &c) {
  return colourReplaceImage(documentImage(c.buffer()), c.source.colour(), c.distance(), c.colour,
                            ReplaceMode::Colour);
}

bool paintConnected(const FillCall &c) {
  Pick pick(c.buffer());
  // The short circuit matters: when no area can be picked, nothing is painted and false keeps the
  // layer unwritten.
  return pick.connected(c.source.x(), c.source.y(), c.distance()) && pick.paint(c.colour | kOpaque);
}

// Erasing the background would show nothing beneath it: there the erase
// modes paint.
bool eraseSimilar(const FillCall &c) {
  if (c.onBackground()) return paintSimilar(c);
  Pick pick(c.buffer());
  if (!pick.similar(c.source.colour(), c.distance())) return false;
  pick.erase();
  return true;
}

bool eraseConnected(const FillCall &c) {
  if (c.onBackground()) return paintConnected(c);
  Pick pick(c.buffer());
  if (!pick.connected(c.source.x(), c.source.y(), c.distance())) return false;
  pick.erase();
  return true;
}

bool paintAlphaConnected(const FillCall &c) {
  // The lowest slots are refused, so the layer stays as it was.
  if (c.source.layer() <= 1) return false;
  const Buffer<uint8_t> flags = c.source.alphaConnected(c.distance());
  if (!flags) return false;
  // Blue needs no masking after the shift because the top byte of the packed colour is 0.
  colourRGBA32FromFloodMask(c.buffer(), flags.data(), int32_t(c.colour & 0xFF), int32_t((c.colour >> 8) & 0xFF),
                            int32_t(c.colour >> 16), 255);
  return true;
}

bool paintAlphaSimilar(const FillCall &c) {
  // Takes the tolerance as a percentage of alpha, unlike the other modes, which use a colour
  // distance.
  replaceFromAlphaRange(c.buffer(), c.source.alpha(), percentForTolerance(c.tolerance), int32_t(c.colour & 0xFF),
                        int32_t((c.colour >> 8) & 0xFF), int32_t(c.colour >> 16), 255);
  return true;
}

struct FillMode {
  std::string_view name;
  FillFn fill;
};

constexpr FillMode kFillModes[] = {
    {"Paint Non-connected", paintSimilar},         {"Erase Non-connected", eraseSimilar},
    {"Paint Connected", paintConnected},           {"Erase Connected", eraseConnected},
    {"Paint Alpha Connected", paintAlphaConnected}, {"Paint Alpha Non-Connected", paintAlphaSimilar},
};

// The match is exact, case and hyphens included; a null or unknown name makes floodFill do
// nothing.
const FillMode *findFillMode(const char *mode) {
  if (!mode) return nullptr;
  for (const FillMode &m : kFillModes)
    if (m.name == mode) return &m;
  return nullptr;
}

}  // namespace

void floodFill(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, int32_t tolerance, const char *mode) {
  const FillMode *m = findFillMode(mode);
  if (!m) return;
  const FillSource source(x, y);
  if (!source.buffer()) return;
  const uint32_t colour = packColour(componentByte(red), componentByte(green), componentByte(blue));
  if (!m->fill({source, tolerance, colour})) return;
  LayerSlot &layer = *currentLayer();
  // The final true loads through the mask, so pixels outside the selection are kept even though
  // the buffer was changed there.
  loadRGBA32(layer, source.buffer(), layer.width * 4, 0, 0, layer.width, layer.height, true);
}

}  // namespace mur
