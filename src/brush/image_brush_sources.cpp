// Where the image brush's source comes from: files, host buffers, frames of
// a strip, one colour, the blend buffer; and saving it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "brush/brush_settings.h"
#include "brush/image_brush.h"
#include "core/engine_state.h"
#include "core/pixel_formats.h"
#include "outside/codecs/image_codec.h"
#include "platform/safe_file.h"

namespace mur {
namespace {

ImageBrushState &brush() { return engine().imageBrush; }
int32_t maxBrush() { return engine().doc.maxBrushSize; }

// Both sides must lie in 1 to maxBrush(), which also keeps the size products of the callers small
// and positive.
bool fitsBrush(int32_t w, int32_t h) { return w > 0 && h > 0 && w <= maxBrush() && h <= maxBrush(); }

// The old source goes first; the new one is w x h, uninitialised.
void remakeSource(int32_t w, int32_t h) {
  ImageBrushState &b = brush();
  b.source.release();
  // The size is zero while the pixels are gone, so width and height do not describe a released
  // buffer.
  b.width = b.height = 0;
  b.source.allocate(size_t(w) * size_t(h) * 4);
  b.width = w, b.height = h;
}

bool readPicture(const char *path, codec::Picture &picture) {
  Buffer<uint8_t> data;
  if (!path || !codec::readWholeFile(path, data)) return false;
  return codec::decode(codec::detectFileType(data.data(), data.size()), data.data(), data.size(), picture);
}

// Clamping comes first, then 257 spreads 0-255 exactly over 0-65535: 128 gives 32896, 255 gives
// 65535, and 300 also gives 65535.
uint16_t channel257(int32_t v) { return uint16_t(std::clamp(v, 0, 255) * 257); }

}  // namespace

void loadImageBrushRGBA32(const uint8_t *rgba32, int32_t width, int32_t height) {
  // Checked before remakeSource, so a rejected picture leaves the present source in place. The
  // sized copy is not touched here; sizeImageBrush derives it from the source.
  if (!rgba32 || !fitsBrush(width, height)) return;
  remakeSource(width, height);
  expandRGBA32ToRGBA64(rgba32, brush().source.data(), size_t(width) * size_t(height));
}

void loadImageBrushFile(const char *path) {
  codec::Picture picture;
  if (!readPicture(path, picture)) return;
  loadImageBrushRGBA32(picture.rgba.data(), picture.width, picture.height);
}

void loadImageBrushStrip(const char *path) {
  codec::Picture picture;
  if (!readPicture(path, picture)) return;
  const int32_t W = picture.width, H = picture.height;
  // Frames are H x H squares side by side, so only the height is held to the brush limit. A 650 x
  // 64 strip has 10 frames, and its last 10 columns go unused.
  if (!fitsBrush(H, H) || W < H) return;
  ImageBrushState &b = brush();
  b.strip.release();
  b.stripWidth = b.stripHeight = b.frameCount = 0;
  b.source.release();
  b.width = b.height = 0;
  b.strip.allocate(size_t(W) * size_t(H) * 4);
  b.stripWidth = W, b.stripHeight = H, b.frameCount = W / H;
  expandRGBA32ToRGBA64(picture.rgba.data(), b.strip.data(), size_t(W) * size_t(H));
  // This only makes room for one frame; copyImageBrushFrame has to fill it before the source is
  // read.
  remakeSource(H, H);
}

void copyImageBrushFrame(float position) {
  ImageBrushState &b = brush();
  if (!b.source || !b.strip || b.frameCount <= 0) return;
  const int32_t H = b.stripHeight;
  // The source may have been replaced since the strip came: it is re-made
  // at the frame's size so the frame fits.
  if (b.width != H || b.height != H) remakeSource(H, H);
  // The position is a fraction of the strip: with 10 frames 0.37 picks frame 3, while 1.0 gives 10
  // and is clamped to 9.
  const double k = std::trunc(double(b.frameCount) * double(position));
  // A NaN would pass through the clamp and has no defined integer conversion, so it takes frame 0.
  const int32_t frame = std::isnan(k) ? 0 : int32_t(std::clamp(k, 0.0, double(b.frameCount - 1)));
  const size_t rowValues = size_t(H) * 4, stripRow = size_t(b.stripWidth) * 4;
  // Offsets count 16-bit values, the copy length bytes: for H = 64, frame 3 starts 768 values into
  // a strip row and 512 bytes are copied.
  for (int32_t y = 0; y < H; ++y)
    std::memcpy(b.source.data() + size_t(y) * rowValues,
                b.strip.data() + size_t(y) * stripRow + size_t(frame) * rowValues, rowValues * 2);
}

void fillImageBrush(int32_t red, int32_t green, int32_t blue) {
  const int32_t n = brushSizeInUse();
  if (n <= 0) return;
  remakeSource(n, n);
  const uint16_t pixel[4] = {channel257(red), channel257(green), channel257(blue), 65535};
  uint16_t *p = brush().source.data();
  for (size_t i = 0, count = size_t(n) * size_t(n); i < count; ++i, p += 4) std::memcpy(p, pixel, sizeof pixel);
}

void colourImageBrush(int32_t red, int32_t green, int32_t blue) {
  ImageBrushState &b = brush();
  if (!b.source) {
    const int32_t n = brushSizeInUse();
    if (n <= 0) return;
    remakeSource(n, n);
    // The loop below writes three channels only, so this fill is what makes the new square opaque.
    b.source.fill(65535);
  }
  const uint16_t r = channel257(red), g = channel257(green), bl = channel257(blue);
  uint16_t *p = b.source.data();
  // p[3] is left alone, so an existing brush keeps its shape and changes only its colour.
  for (size_t i = 0, count = size_t(b.width) * size_t(b.height); i < count; ++i, p += 4) p[0] = r, p[1] = g, p[2] = bl;
}

void copyBlendBufferToImageBrush() {
  const int32_t n = brushSizeInUse();
  if (n <= 0) return;
  remakeSource(n, n);
  ImageBrushState &b = brush();
  // Zeroed before the blend buffer is checked: without a usable one the source stays transparent,
  // as does the part beyond maxBrush().
  b.source.zero();
  const Buffer<uint16_t> &blend = engine().brush.blend;
  const int32_t m = maxBrush();
  if (!blend || blend.size() < size_t(m) * size_t(m) * 4) return;
  const int32_t side = std::min(n, m);
  // The top left corner is copied row by row because the row lengths differ: with n = 100 and m =
  // 500 the source steps 400 values, the blend buffer 2000.
  for (int32_t y = 0; y < side; ++y)
    std::memcpy(b.source.data() + size_t(y) * size_t(n) * 4, blend.data() + size_t(y) * size_t(m) * 4,
                size_t(side) * 8);
}

void saveImageBrush(const char *path) {
  ImageBrushState &b = brush();
  if (!b.source || !path) return;
  platform::ReplacingFile out(path);
  if (!out.file()) return;
  Buffer<uint8_t> rgba;
  rgba.allocate(size_t(b.width) * size_t(b.height) * 4);
  reduceRGBA64ToRGBA32(b.source.data(), rgba.data(), size_t(b.width) * size_t(b.height));
  codec::WriteOptions options;
  options.channels = 4;
  options.resolution = codec::Resolution{2834, 2834, 1};
  // The commit is reached only when the encoder reports success.
  if (codec::encode(codec::FileType::PNG, out.file(), rgba.data(), b.width, b.height, ptrdiff_t(b.width) * 4,
                    options))
    out.commit();
}

}  // namespace mur
