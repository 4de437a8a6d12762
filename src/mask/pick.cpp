/*
 * Searches a work buffer for pixels and then paints, erases or masks the ones found. A search
 * first calls prepare, which chooses between a marker colour and a flag array, and the later steps
 * follow that same choice. With a marker the pick exists only as pixels of that colour in the
 * buffer, so paint normally uses it up, while erase keeps the colour and mask leaves the buffer
 * alone.
 */
#include "mask/pick.h"

#include "core/engine_state.h"
#include "mask/flood_mask.h"
#include "mask/marker_colour.h"
#include "mask/mask_construct.h"
#include "outside/flood_fill.h"

namespace mur {
namespace {

ImageView documentImage(uint8_t *rgba32) { return packedView(rgba32, engine().doc.width, engine().doc.height, 4); }

}  // namespace

// Runs before every search, because a marker painted by an earlier one now occurs in the buffer
// and cannot mark a new pick.
void Pick::prepare() {
  marker_ = findMarkerColour(buffer_, engine().doc.pixelCount());
  if (!marker_) flags_.allocate(engine().doc.pixelCount());
}

bool Pick::connected(int32_t x, int32_t y, int32_t distance) {
  prepare();
  const ImageView image = documentImage(buffer_);
  if (marker_) return floodFillImage(image, x, y, *marker_, distance);
  return colourMatchMask(image, x, y, distance, {flags_.data(), flags_.size()});
}

bool Pick::similar(uint32_t colour, int32_t distance) {
  prepare();
  const ImageView image = documentImage(buffer_);
  if (marker_) return colourReplaceImage(image, colour, distance, *marker_, ReplaceMode::Colour);
  return colourMatchAll(image, colour, distance, {flags_.data(), flags_.size()});
}

bool Pick::paint(uint32_t rgba) {
  // Distance 0 limits the replacement to the marker's exact colour.
  if (marker_) return colourReplaceImage(documentImage(buffer_), *marker_, 0, rgba, ReplaceMode::ColourAndAlpha);
  colourRGBA32FromFloodMask(buffer_, flags_.data(), rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24);
  return true;
}

void Pick::erase() {
  // The marker's pixels keep the marker's colour at alpha 0, as an alpha set
  // by colour leaves them.
  if (marker_)
    colourReplaceImage(documentImage(buffer_), *marker_, 0, *marker_, ReplaceMode::ColourAndAlpha);
  else
    clearAlphaFromFloodMask(buffer_, flags_.data());
}

void Pick::mask(int32_t strength) const {
  if (marker_)
    createMaskFromRGBA32Colour(buffer_, int32_t(*marker_ & 0xFF), int32_t((*marker_ >> 8) & 0xFF),
                               int32_t(*marker_ >> 16), strength);
  else
    createMaskFromFloodMask(flags_.data(), strength);
}

}  // namespace mur
