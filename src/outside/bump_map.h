// The imaging library's geometric transforms: a list of displacements made
// with clear() and add...(), then run over an image by process(). Each
// transform is a backward map: it says, for a destination pixel, where in
// the source its colour comes from; the list's transforms apply in the
// order they were added. Positions are pixel centres; a centre given as an
// offset counts half pixels from the image's middle, so -width is the left
// edge, 0 the middle and width the right edge (likewise for heights). Every
// add is false when the list is full or the size is not positive; a radius,
// wavelength or period of 0 or less makes that transform the identity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mur {

class TransformList {
 public:
  static constexpr int kMaxTransforms = 4;

  void clear() noexcept { count_ = 0; }

  // The bump-map displacement of a width x height image by a packed 8-bit
  // height map of mapWidth x mapHeight (kept alive by the caller until
  // process), the map stretched over the image by nearest cells. At pixel
  // (x, y), with m the map cell under it and gx = m(right) - m(left),
  // gy = m(below) - m(above) (edge cells repeated), the pixel is taken from
  //   (x + strength x gx / 510, y + strength x gy / 510)
  // in single precision: the picture slides along the slope of the map, half
  // a pixel per unit strength across a full black-to-white step. A NaN
  // strength acts as 0. False when a size is not usable.
  bool addBumpMapDisplacement(int32_t width, int32_t height, float strength, std::span<const uint8_t> map,
                              int32_t mapWidth, int32_t mapHeight) noexcept;

  // Inside the ellipse of half-axes radiusX, radiusY about the centre, the
  // picture is drawn on a sphere: with d the distance from the centre in
  // half-axes, a pixel takes its colour from d x k, where k = asin(d) / (d x
  // pi / 2) for mode 0 (the middle bulges out, 1.57 times at the centre) and
  // k = sin(d x pi / 2) / d for any other mode (it shrinks away); the rim
  // does not move.
  bool addElliptical(int32_t width, int32_t height, double radiusX, double radiusY, double centreX, double centreY,
                     int32_t mode) noexcept;
  // A glass dome of the radius about the centre: k = 1 - sqrt(1 - d^2) / 2,
  // twice the size at the centre, none at the rim.
  bool addLens(int32_t width, int32_t height, double radius, double centreX, double centreY) noexcept;
  // Marbled veins: each pixel moves by up to 4 x turbulence pixels each way,
  // by smooth value noise of cells scaleX by scaleY pixels (three octaves,
  // fixed seeds), so the displacement is the same every run.
  bool addMarble(int32_t width, int32_t height, double turbulence, double scaleX, double scaleY) noexcept;
  // The picture moves by (dx, dy) pixels. Mode 2 wraps it around the edges;
  // any other mode uncovers the fill colour.
  bool addOffset(int32_t width, int32_t height, double dx, double dy, int32_t mode) noexcept;
  // Within the radius, with s = (amount - 50) / 50 (amount 0-100, so 50
  // leaves the picture alone): a pixel at distance d (in radii) takes its
  // colour from d x sin(d x pi / 2)^-s: positive s pinches the middle
  // inward, negative s pushes it out.
  bool addPinch(int32_t width, int32_t height, double radius, double amount, int32_t centreX,
                int32_t centreY) noexcept;
  // Circular waves about the centre, within the radius: a pixel at distance
  // r takes its colour from r + amplitude x sin(2 pi r / wavelength), the
  // waves fading toward the radius in mode 0 and keeping their height in any
  // other mode.
  bool addRipple(int32_t width, int32_t height, double radius, double wavelength, double amplitude, double centreX,
                 double centreY, int32_t mode) noexcept;
  // A twist about the centre of degrees at the middle, falling to none at
  // the radius (linearly with the distance); positive degrees turn the
  // picture clockwise on screen.
  bool addSpin(int32_t width, int32_t height, double radius, double degrees, int32_t centreX,
               int32_t centreY) noexcept;
  // The twist of addSpin, its angle swinging waves times between turning
  // one way and the other from the middle to the radius (0 waves: a spin).
  bool addSpinWave(int32_t width, int32_t height, double radius, double degrees, double waves, int32_t centreX,
                   int32_t centreY) noexcept;
  // Straight waves of the amplitude (pixels) and wavelength (pixels): mode
  // 0 moves rows sideways, mode 1 moves columns up and down, any other mode
  // both.
  bool addWave(int32_t width, int32_t height, double amplitude, double wavelength, int32_t mode) noexcept;
  // A whirl about the middle: within the radius a pixel at distance d (in
  // radii) turns by 90 x sin(pi d) degrees, none at the middle and the rim;
  // clockwise in mode 0, the other way in any other mode.
  bool addWow(int32_t width, int32_t height, double radius, int32_t mode) noexcept;
  // As addWave with straight zig-zags (a triangle wave) of the period.
  bool addZigZag(int32_t width, int32_t height, double amplitude, int32_t period, int32_t mode) noexcept;
  // Frosted glass: every pixel takes the colour of a pixel up to radius away
  // each way, picked by a hash of its position and a fixed seed, so the same
  // picture frosts the same way every time.
  bool addRandom(int32_t width, int32_t height, double radius) noexcept;

  // Writes every pixel of dst from src through the transforms, in the order
  // they were added (an empty list copies). Mode 0 takes the nearest source
  // pixel; any other mode interpolates bilinearly. Source positions outside
  // the image take the fill colour (red + green x 256 + blue x 65536, alpha
  // 255). src and dst are width x height images of 1, 3 or 4 bytes a pixel
  // that may not overlap; false, with dst untouched, when the sizes do not
  // fit the spans or differ from the transforms' own.
  bool process(std::span<const uint8_t> src, int32_t width, int32_t height, size_t srcRowBytes,
               std::span<uint8_t> dst, size_t dstRowBytes, int32_t bytesPerPixel, int32_t mode,
               int32_t fillColour) const noexcept;

  enum class Kind { BumpMap, Elliptical, Lens, Marble, Offset, Pinch, Ripple, Spin, SpinWave, Wave, Wow, ZigZag, Random };
  struct Transform {
    Kind kind;
    int32_t width, height;
    double v[6];  // the settings in the order of the add call
    int32_t mode;
    const uint8_t *map;  // the bump map's
    int32_t mapWidth, mapHeight;
  };

 private:
  bool add(const Transform &t) noexcept;
  Transform transforms_[kMaxTransforms] = {};
  int count_ = 0;
};

}  // namespace mur
