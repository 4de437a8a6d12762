// The imaging library's geometric transforms: a list of displacements made
// with clear() and add...(), then run over an image by process(). Only the
// bump-map displacement exists so far.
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
  // strength acts as 0. False when the list is full or a size is not usable.
  bool addBumpMapDisplacement(int32_t width, int32_t height, float strength, std::span<const uint8_t> map,
                              int32_t mapWidth, int32_t mapHeight) noexcept;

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

 private:
  struct BumpMap {
    int32_t width, height;
    float strength;
    const uint8_t *map;
    int32_t mapWidth, mapHeight;
  };
  BumpMap transforms_[kMaxTransforms] = {};
  int count_ = 0;
};

}  // namespace mur
