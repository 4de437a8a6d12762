/*
 * Moves pictures between the clipboard or the screen and the current layer. A copy fills the
 * Source32 work buffer from the layer, scales its alpha by the mask and places it on the
 * clipboard. A paste first fills the engine's one staging image, which the scaling and turning
 * helpers replace in place. placeStagingOverLayer then draws it over the layer's own pixels and
 * commits the result, while pasteScaledTurned and pasteFitted weight it by mask and texture and
 * merge it. Since each step can change the staging size, anything derived from that size has to be
 * computed after the last step.
 */
#include "document/clipboard_ops.h"

#include <algorithm>
#include <cmath>

#include "core/engine_state.h"
#include "document/layer_overlap.h"
#include "imaging/work_commit.h"
#include "imaging/mask_texture_weight.h"
#include "imaging/pre_post_filters.h"
#include "imaging/work_buffers.h"
#include "io/clipboard.h"
#include "io/screen_capture.h"
#include "io/staging_image.h"
#include "mask/channel_ops.h"
#include "outside/imaging_ops.h"
#include "outside/overlay.h"
#include "outside/resample_filters.h"
#include "outside/rotate.h"

namespace mur {
namespace {

// Pi / 180 rounded to ten decimals: 90 degrees gives 1.570796325 radians, which turnStaging then
// narrows to float.
constexpr double kRadiansPerDegree = 0.017453292500000002;
// The largest signed 32-bit value, kept as a double so that scaledSize can compare before it
// converts. A square of 23170 x 23170 x 4 = 2147395600 bytes passes; 23171 x 23171 x 4 =
// 2147580964 does not.
constexpr double kMaxBytes = 2147483647.0;

StagingImage &staging() { return engine().staging; }

// The "into" pastes leave no staging image behind.
struct StagingScope {
  ~StagingScope() { deleteStagingImage(); }
};

// A side scaled by a factor: truncated and at least 1. False for a factor
// that is NaN, infinite or negative, or a picture whose bytes pass 31 bits.
bool scaledSize(double factor, int32_t w, int32_t h, int32_t &nw, int32_t &nh) {
  if (!std::isfinite(factor) || factor < 0) return false;
  // Worked in doubles so that a huge factor cannot overflow an integer before the limit is tested.
  // A factor of 0.5 on 5 x 1 gives 2.5 and 0.5, so 2 x 1; a factor of 0 gives 1 x 1.
  const double fw = std::max(1.0, std::trunc(factor * w)), fh = std::max(1.0, std::trunc(factor * h));
  if (fw * fh * 4.0 > kMaxBytes) return false;
  nw = int32_t(fw), nh = int32_t(fh);
  return true;
}

Buffer<uint8_t> zeroedPicture(int32_t w, int32_t h) {
  Buffer<uint8_t> b;
  b.allocate(size_t(w) * size_t(h) * 4);
  b.zero();
  return b;
}

// The staging image resampled to nw x nh (bicubic when smooth, else the
// nearest pixel), premultiplied around a smooth resample when asked.
void resampleStaging(int32_t nw, int32_t nh, bool smooth, bool premultiply) {
  StagingImage &s = staging();
  Buffer<uint8_t> out = zeroedPicture(nw, nh);
  // Premultiplying keeps the colours of transparent pixels from bleeding into the edges when
  // neighbours are mixed. The nearest-pixel path mixes nothing, so it needs neither filter.
  if (smooth && premultiply) preFilterRGBA32(s.pixels.data(), s.width, s.height);
  const bool done = smooth ? resampleBicubic(s.pixels.data(), s.width, s.height, out.data(), nw, nh)
                           : resampleNearest(s.pixels.data(), s.width, s.height, out.data(), nw, nh);
  if (!done) return;  // a failed step is skipped
  if (smooth && premultiply) postFilterRGBA32(out.data(), nw, nh);
  adoptStagingImage(std::move(out), nw, nh);
}

// The staging image turned by whole degrees into a transparent picture of
// the turned size; false when that size cannot be had (too large).
void turnStaging(int32_t angle, bool smooth, bool premultiply) {
  StagingImage &s = staging();
  const float radians = float(double(angle) * kRadiansPerDegree);
  int32_t rw = 0, rh = 0;
  // A refused or empty size leaves the staging image as it is, and the calling paste goes on with
  // the unturned picture.
  if (!rotatedPixelSize(s.width, s.height, radians, rw, rh) || rw == 0 || rh == 0) return;
  Buffer<uint8_t> out = zeroedPicture(rw, rh);
  if (smooth && premultiply) preFilterRGBA32(s.pixels.data(), s.width, s.height);
  if (!rotateRGBA32(s.pixels.data(), s.width, s.height, out.data(), rw, rh, radians, smooth ? 2 : 0)) return;
  if (smooth && premultiply) postFilterRGBA32(out.data(), rw, rh);
  adoptStagingImage(std::move(out), rw, rh);
}

// Half the staging size back from (x, y) when centred is exactly 1.
void centre(int32_t centred, int64_t &x, int64_t &y) {
  // Reads the staging size at the moment of the call, so callers scale and turn first. The half is
  // truncated: a picture 5 wide centred on x = 10 starts at 8. The 64-bit coordinates keep the
  // subtraction from wrapping near the 32-bit limits.
  if (centred != 1) return;
  x -= staging().width / 2;
  y -= staging().height / 2;
}

}  // namespace

void copyLayerToClipboard() {
  if (!currentLayer()) return;
  WorkBufferScope scope(WorkBuffer::Source32);
  uint8_t *buffer = sourceBufferFromCurrentLayer();
  if (!buffer) return;
  // Takes no buffer argument because it works on the shared source buffer, so it must follow the
  // fill above and precede the placing below.
  applyMaskToSourceAlpha();
  placeRGBA32OnClipboard(buffer, engine().doc.width, engine().doc.height);
}

void copyLayerRectToClipboard(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!currentLayer()) return;
  const auto &d = engine().doc;
  // Sorts the corners and clips them in one step. Corners (50, 10) and (-5, 30) on a 40 x 40
  // document give left 0, right 40, top 10, bottom 30: a 40 x 20 crop. Equal corners or a
  // rectangle wholly outside leave nothing and end at the next test.
  const int64_t left = std::max<int64_t>(std::min(x0, x1), 0), top = std::max<int64_t>(std::min(y0, y1), 0);
  const int64_t right = std::min<int64_t>(std::max(x0, x1), d.width);
  const int64_t bottom = std::min<int64_t>(std::max(y0, y1), d.height);
  if (left >= right || top >= bottom) return;
  const int32_t w = int32_t(right - left), h = int32_t(bottom - top);
  Buffer<uint8_t> crop;
  {
    // The inner block ends the use of the work buffer before the clipboard is touched; the crop is
    // a separate copy and outlives it.
    WorkBufferScope scope(WorkBuffer::Source32);
    uint8_t *buffer = sourceBufferFromCurrentLayer();
    if (!buffer) return;
    applyMaskToSourceAlpha();
    crop.allocate(size_t(w) * size_t(h) * 4);
    // The negative offsets shift the whole document so that its pixel (left, top) lands on (0, 0)
    // of the crop.
    overlayBlockCopy(crop.data(), w, h, w * 4, buffer, d.width, d.height, d.width * 4, int32_t(-left), int32_t(-top),
                     4);
  }
  placeRGBA32OnClipboard(crop.data(), w, h);
}

void copyBufferToClipboard(uint8_t *rgba32, int32_t x, int32_t y, int32_t width, int32_t height, int32_t applyMask) {
  // The row length in bytes is passed on as a 32-bit value, so a width whose four-fold overflows
  // is refused here.
  if (!rgba32 || width <= 0 || height <= 0 || int64_t(width) * 4 > INT32_MAX) return;
  if ((applyMask & 0xFF) && engine().mask.enabled) {
    const auto last = [](int32_t from, int32_t size) {
      // The mask call takes the last covered column and row, not a size: x = 10 with width 5 ends
      // at 14. The sum is made in 64 bits and capped, since x + width can pass the 32-bit range.
      return int32_t(std::min<int64_t>(int64_t(from) + size - 1, INT32_MAX));
    };
    applyMaskToAlphaRect(rgba32, width * 4, x, y, last(x, width), last(y, height));
  }
  placeRGBA32OnClipboard(rgba32, width, height);
}

int32_t placeStagingOverLayer(int64_t x, int64_t y) {
  // Declared before the first test, so the staging image is also deleted when there is no layer to
  // paste into.
  StagingScope deleteAfter;
  if (!hasStagingImage() || !currentLayer()) return 0;
  const auto &d = engine().doc;
  WorkBufferScope scope(WorkBuffer::Source32);
  uint8_t *buffer = sourceBufferFromCurrentLayer();
  if (!buffer) return 0;
  const StagingImage &s = staging();
  // A refused overlay returns before the commit, so the layer is not written.
  if (!overlayAlphaRGBA32(buffer, d.width, d.height, s.pixels.data(), s.width, s.height, x, y)) return 0;
  commitRGBA32ToCurrentLayer(buffer);
  return 1;
}

int32_t pasteInto(int32_t x, int32_t y, int32_t centred) {
  if (!readClipboardToStaging()) return 0;
  int64_t X = x, Y = y;
  // Centring needs the picture's size, hence the clipboard read first. Deleting the staging image
  // is left to placeStagingOverLayer.
  centre(centred, X, Y);
  return placeStagingOverLayer(X, Y);
}

void pasteScaledTurned(int32_t x, int32_t y, float scale, int32_t angle, int32_t centred, int32_t smooth) {
  if (!readClipboardToStaging()) return;
  StagingScope deleteAfter;
  // At exactly 1 the pixels are passed on without a resample, so they keep their values.
  if (scale != 1.0f) {
    int32_t nw = 0, nh = 0;
    if (!scaledSize(double(scale), staging().width, staging().height, nw, nh)) return;
    resampleStaging(nw, nh, smooth != 0, false);
  }
  if (angle != 0) turnStaging(angle, smooth != 0, false);
  if (!currentLayer()) return;
  const auto &d = engine().doc;
  WorkBufferScope scope(WorkBuffer::Dest32);
  allocateWorkBuffer(WorkBuffer::Dest32);
  uint8_t *buffer = workBuffer(WorkBuffer::Dest32);
  if (!buffer) return;
  int64_t X = x, Y = y;
  centre(centred, X, Y);
  const StagingImage &s = staging();
  if (!overlayAlphaRGBA32(buffer, d.width, d.height, s.pixels.data(), s.width, s.height, X, Y)) return;
  // The picture already sits at its document position in a document-sized buffer, so mask and
  // texture line up with it pixel for pixel, and the merge below runs from (0, 0) at full opacity.
  adjustRGBA32ByMaskAndTexture(buffer, d.width, d.height);
  mergeRGBA32IntoCurrentLayer(buffer, d.width, d.height, 0, 0, 255);
}

void pasteFitted(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred, int32_t smooth,
                 int32_t opacity) {
  if (!readClipboardToStaging()) return;
  StagingScope deleteAfter;
  // Fitted past the largest document side, the picture would be resampled at
  // a size no document needs, only to be clipped.
  if (size > kMaxDocumentSide) return;
  {
    const StagingImage &s = staging();
    // The longer side becomes size and the other keeps the proportion: 200 x 50 fitted to 100
    // gives a factor of 0.5 and 100 x 25. A negative size, or an empty picture, which makes the
    // quotient infinite or NaN, is refused by scaledSize.
    const double f = double(size) / double(s.height < s.width ? s.width : s.height);
    if (f != 1.0) {
      int32_t nw = 0, nh = 0;
      if (!scaledSize(f, s.width, s.height, nw, nh)) return;
      resampleStaging(nw, nh, smooth != 0, true);
    }
  }
  if (angle != 0 && angle != 360) turnStaging(angle, smooth != 0, true);
  int64_t X = x, Y = y;
  centre(centred, X, Y);
  // Clipped to the document: what lies left of or above it is cut off.
  const auto &d = engine().doc;
  const StagingImage &s = staging();
  // With X = -30, a picture 100 wide and a document 50 wide, cutLeft is 30, X becomes 0 and w is
  // min(70, 50) = 50.
  const int64_t cutLeft = X < 0 ? -X : 0, cutTop = Y < 0 ? -Y : 0;
  X += cutLeft, Y += cutTop;
  const int64_t w = std::min<int64_t>(s.width - cutLeft, d.width - X);
  const int64_t h = std::min<int64_t>(s.height - cutTop, d.height - Y);
  // Past this test X and Y are inside the document, which is what makes their narrowing to 32 bits
  // below lossless.
  if (w <= 0 || h <= 0) return;
  if (cutLeft || cutTop || w < s.width || h < s.height) {
    // The visible part is copied to a picture of its own because the calls below take tightly
    // packed w x h pixels. It must be filled before it is adopted, as the old staging pixels are
    // its source.
    Buffer<uint8_t> part = zeroedPicture(int32_t(w), int32_t(h));
    overlayAlphaRGBA32(part.data(), int32_t(w), int32_t(h), s.pixels.data(), s.width, s.height, -cutLeft, -cutTop);
    adoptStagingImage(std::move(part), int32_t(w), int32_t(h));
  }
  adjustRGBA32RectByMaskAndTexture(staging().pixels.data(), int32_t(X), int32_t(Y), int32_t(w), int32_t(h));
  mergeRGBA32IntoCurrentLayer(staging().pixels.data(), int32_t(w), int32_t(h), X, Y,
                              uint32_t(std::clamp(opacity, 0, 255)));
}

int32_t captureScreenIntoLayer() {
  if (!captureScreenToStaging()) return 0;
  // The capture's top-left corner goes to the document's; placeStagingOverLayer clears the staging
  // image afterwards.
  return placeStagingOverLayer(0, 0);
}

}  // namespace mur
