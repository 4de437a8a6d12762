// Colour adjustments, the pre and post filters, and the adjustments' own
// image operations. The weighting of a whole buffer by mask and texture is
// with the pixel exports.
#include "document/displacement.h"
#include "document/photo_pop.h"
#include "exports/guard.h"
#include "imaging/adjustments.h"
#include "imaging/mask_texture_weight.h"
#include "imaging/own_filter_entry.h"
#include "imaging/pre_post_filters.h"

using namespace mur;

namespace {
// Passes host buffers to the imaging and document routines, which do the actual work. Where an
// entry point takes pixels, it casts the untyped pointer to 8-bit or 16-bit channels and sends the
// other arguments on unchanged. The casts convert no data, and nothing here copies or frees the
// buffer. Displacement and photo pop take no pixels from the host. Only displacement and blur-more
// run under guard, so only they set an error text from here.
uint8_t *bytes(void *p) { return static_cast<uint8_t *>(p); }
uint16_t *words(void *p) { return static_cast<uint16_t *>(p); }
}  // namespace

MUR_EXPORT void MUR_AdjustRGBA32RectByMaskAndTexture(void *rgba32, int32_t x, int32_t y, int32_t width,
                                                     int32_t height) {
  adjustRGBA32RectByMaskAndTexture(bytes(rgba32), x, y, width, height);
}

// No width or height is passed, so the extent has to come from the engine's own state and the
// buffer must match it.
MUR_EXPORT void MUR_AdjustRGBA32ForAlphaComp(int32_t flag, void *rgba32) {
  unpremultiplyDocumentRGBA32(flag, bytes(rgba32));
}
MUR_EXPORT void MUR_AdjustRGBA32PreFilter(void *rgba32, int32_t width, int32_t height) {
  preFilterRGBA32(bytes(rgba32), width, height);
}
MUR_EXPORT void MUR_AdjustRGBA32PostFilter(void *rgba32, int32_t width, int32_t height) {
  postFilterRGBA32(bytes(rgba32), width, height);
}
// Channels here are 16 bits wide. With packed rows, 100 by 50 pixels take 100 * 50 * 4 = 20000
// values, or 40000 bytes, twice the RGBA32 size.
MUR_EXPORT void MUR_AdjustRGBA64PreFilter(void *rgba64, int32_t width, int32_t height) {
  preFilterRGBA64(words(rgba64), width, height);
}
MUR_EXPORT void MUR_AdjustRGBA64PostFilter(void *rgba64, int32_t width, int32_t height) {
  postFilterRGBA64(words(rgba64), width, height);
}

MUR_EXPORT void MUR_ProcessBuffer_HSLAdjust(void *rgba32, int32_t width, int32_t height, int32_t hueShift,
                                            int32_t saturationShift, int32_t lightnessShift) {
  adjustHSL(bytes(rgba32), width, height, hueShift, saturationShift, lightnessShift);
}
MUR_EXPORT void MUR_ProcessBuffer_HSVAdjust(void *rgba32, int32_t width, int32_t height, int32_t hueShift,
                                            int32_t saturationShift, int32_t valueShift) {
  adjustHSV(bytes(rgba32), width, height, hueShift, saturationShift, valueShift);
}

// With extern "C" the symbol is exported exactly as spelled, so a changed spelling would break
// hosts that look it up by name. The lambda captures by reference, which relies on guard running
// it before this call returns.
MUR_EXPORT void MUR_IPLDisplacementBummp(const char *path, double strength, int32_t fillColour) {
  guard("IPLDisplacementBump Excpt", [&] { displaceCurrentLayer(path, strength, fillColour); });
}
MUR_EXPORT void MUR_BlurMoreBufferRGB24(void *rgb24, int32_t width, int32_t height, int32_t amount,
                                        int32_t strength) {
  guard("BlurMoreBuffer Excpt", [&] { blurMoreRGB24(bytes(rgb24), width, height, amount, strength); });
}
// The filter step goes in as a function argument, so this layer decides which filter
// implementation photoPop is given.
MUR_EXPORT void MUR_IPLPhotoPop(int32_t amount, double saturation, int32_t switchValue) {
  photoPop(amount, saturation, switchValue, runOwnFilterOnWorkBuffers);
}
