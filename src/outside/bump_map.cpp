/*
 * Collects up to four geometric transforms and runs them over an image in one pass. The public add
 * functions pack their settings into a Transform, and the private add() checks and stores it.
 * process() starts from an identity map, passes it through the stored transforms in turn and only
 * then reads the picture, so pixels are sampled once however many transforms are stacked. It
 * leaves the list as it was, so the same list can be run again; clear() empties it.
 */
#include "outside/bump_map.h"

#include "outside/effects/distort_map.h"
#include "outside/effects/distort_transforms.h"

namespace mur {
namespace {

// Call only with a positive height, since height - 1 is taken unsigned. Padding after the last row
// is not required.
bool fits(std::span<const uint8_t> bytes, int32_t height, size_t rowBytes, size_t usedRowBytes) {
  return rowBytes >= usedRowBytes && bytes.size() >= (size_t(height) - 1) * rowBytes + usedRowBytes;
}

// Settings that are not numbers act as 0.
double number(double v) { return v == v ? v : 0.0; }

}  // namespace

// Gatekeeper for every stored transform: a refused one leaves the list and its count as they were.
// NaN settings become 0 here, but infinities pass through unchanged.
bool TransformList::add(const Transform &t) noexcept {
  if (count_ == kMaxTransforms || t.width <= 0 || t.height <= 0) return false;
  Transform &slot = transforms_[count_++];
  slot = t;
  for (double &v : slot.v) v = number(v);
  return true;
}

// The map is packed, so it needs at least mapWidth x mapHeight bytes: a 64 x 32 map needs 2048.
// The sides are checked before the product because a negative one would turn into a huge unsigned
// number.
bool TransformList::addBumpMapDisplacement(int32_t width, int32_t height, float strength,
                                           std::span<const uint8_t> map, int32_t mapWidth,
                                           int32_t mapHeight) noexcept {
  if (mapWidth <= 0 || mapHeight <= 0 || !map.data() || map.size() < size_t(mapWidth) * size_t(mapHeight))
    return false;
  // Only the map's pointer is stored, not its bytes. The settings after strength are filled with
  // zeros.
  return add({Kind::BumpMap, width, height, {strength}, 0, map.data(), mapWidth, mapHeight});
}

bool TransformList::addElliptical(int32_t width, int32_t height, double radiusX, double radiusY, double centreX,
                                  double centreY, int32_t mode) noexcept {
  return add({Kind::Elliptical, width, height, {radiusX, radiusY, centreX, centreY}, mode, nullptr, 0, 0});
}

bool TransformList::addLens(int32_t width, int32_t height, double radius, double centreX, double centreY) noexcept {
  return add({Kind::Lens, width, height, {radius, centreX, centreY}, 0, nullptr, 0, 0});
}

bool TransformList::addMarble(int32_t width, int32_t height, double turbulence, double scaleX,
                              double scaleY) noexcept {
  return add({Kind::Marble, width, height, {turbulence, scaleX, scaleY}, 0, nullptr, 0, 0});
}

bool TransformList::addOffset(int32_t width, int32_t height, double dx, double dy, int32_t mode) noexcept {
  return add({Kind::Offset, width, height, {dx, dy}, mode, nullptr, 0, 0});
}

// The whole-number centre is widened to double to share the settings array; a double holds any
// 32-bit integer exactly.
bool TransformList::addPinch(int32_t width, int32_t height, double radius, double amount, int32_t centreX,
                             int32_t centreY) noexcept {
  return add({Kind::Pinch, width, height, {radius, amount, double(centreX), double(centreY)}, 0, nullptr, 0, 0});
}

bool TransformList::addRipple(int32_t width, int32_t height, double radius, double wavelength, double amplitude,
                              double centreX, double centreY, int32_t mode) noexcept {
  return add({Kind::Ripple, width, height, {radius, wavelength, amplitude, centreX, centreY}, mode, nullptr, 0, 0});
}

bool TransformList::addSpin(int32_t width, int32_t height, double radius, double degrees, int32_t centreX,
                            int32_t centreY) noexcept {
  return add({Kind::Spin, width, height, {radius, degrees, double(centreX), double(centreY)}, 0, nullptr, 0, 0});
}

bool TransformList::addSpinWave(int32_t width, int32_t height, double radius, double degrees, double waves,
                                int32_t centreX, int32_t centreY) noexcept {
  return add({Kind::SpinWave, width, height, {radius, degrees, waves, double(centreX), double(centreY)}, 0, nullptr,
              0, 0});
}

bool TransformList::addWave(int32_t width, int32_t height, double amplitude, double wavelength,
                            int32_t mode) noexcept {
  return add({Kind::Wave, width, height, {amplitude, wavelength}, mode, nullptr, 0, 0});
}

bool TransformList::addWow(int32_t width, int32_t height, double radius, int32_t mode) noexcept {
  return add({Kind::Wow, width, height, {radius}, mode, nullptr, 0, 0});
}

bool TransformList::addZigZag(int32_t width, int32_t height, double amplitude, int32_t period,
                              int32_t mode) noexcept {
  return add({Kind::ZigZag, width, height, {amplitude, double(period)}, mode, nullptr, 0, 0});
}

bool TransformList::addRandom(int32_t width, int32_t height, double radius) noexcept {
  return add({Kind::Random, width, height, {radius}, 0, nullptr, 0, 0});
}

// All checks of sizes, overlap and transforms come before the map is allocated, and the
// destination is first handed on in the final apply().
bool TransformList::process(std::span<const uint8_t> src, int32_t width, int32_t height, size_t srcRowBytes,
                            std::span<uint8_t> dst, size_t dstRowBytes, int32_t bytesPerPixel, int32_t mode,
                            int32_t fillColour) const noexcept {
  if (!src.data() || !dst.data() || width <= 0 || height <= 0 ||
      (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
    return false;
  const size_t used = size_t(width) * size_t(bytesPerPixel);
  if (!fits(src, height, srcRowBytes, used) || !fits(dst, height, dstRowBytes, used)) return false;
  // The whole spans must be disjoint, padding included: pixels may be fetched from anywhere in the
  // source, so writing over it would feed changed pixels into later ones.
  if (src.data() < dst.data() + dst.size() && dst.data() < src.data() + src.size()) return false;
  // A transform belongs to the image size it was added with; one mismatch refuses the whole run
  // instead of skipping that transform.
  for (int i = 0; i < count_; ++i)
    if (transforms_[i].width != width || transforms_[i].height != height) return false;

  fx::BackwardMap map;
  if (!map.allocate(width, height)) return false;
  // The function is noexcept, so an exception leaving this block would end the program; it becomes
  // false instead, before any pixel is written.
  try {
    map.identity();
    for (int i = 0; i < count_; ++i) fx::moveThrough(transforms_[i], map);
  } catch (...) {
    return false;
  }
  // ImageView takes a mutable pointer; this view serves as the input.
  const ImageView in{const_cast<uint8_t *>(src.data()), width, height, bytesPerPixel, srcRowBytes};
  const ImageView out{dst.data(), width, height, bytesPerPixel, dstRowBytes};
  // Unpacks the colour from its low byte up: 33023 = 255 + 128 x 256 gives red 255, green 128,
  // blue 0. Alpha is fixed at 255, and the colour's top byte is ignored.
  const uint8_t fill[4] = {uint8_t(fillColour), uint8_t(fillColour >> 8), uint8_t(fillColour >> 16), 255};
  return map.apply(in, out, mode == 0 ? fx::Sampling::Nearest : fx::Sampling::Bilinear, fx::Outside::Colour, fill);
}

}  // namespace mur
