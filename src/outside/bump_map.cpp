#include "outside/bump_map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/alloc.h"
#include "core/parallel.h"

namespace mur {
namespace {

bool fits(std::span<const uint8_t> bytes, int32_t height, size_t rowBytes, size_t usedRowBytes) {
  return rowBytes >= usedRowBytes && bytes.size() >= (size_t(height) - 1) * rowBytes + usedRowBytes;
}

int64_t clampIndex(int64_t v, int64_t last) { return v < 0 ? 0 : v > last ? last : v; }

}  // namespace

bool TransformList::addBumpMapDisplacement(int32_t width, int32_t height, float strength,
                                           std::span<const uint8_t> map, int32_t mapWidth,
                                           int32_t mapHeight) noexcept {
  if (count_ == kMaxTransforms || width <= 0 || height <= 0 || mapWidth <= 0 || mapHeight <= 0 || !map.data() ||
      map.size() < size_t(mapWidth) * size_t(mapHeight))
    return false;
  if (!(strength == strength)) strength = 0.0f;
  transforms_[count_++] = {width, height, strength, map.data(), mapWidth, mapHeight};
  return true;
}

bool TransformList::process(std::span<const uint8_t> src, int32_t width, int32_t height, size_t srcRowBytes,
                            std::span<uint8_t> dst, size_t dstRowBytes, int32_t bytesPerPixel, int32_t mode,
                            int32_t fillColour) const noexcept {
  if (!src.data() || !dst.data() || width <= 0 || height <= 0 ||
      (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
    return false;
  const size_t used = size_t(width) * size_t(bytesPerPixel);
  if (!fits(src, height, srcRowBytes, used) || !fits(dst, height, dstRowBytes, used)) return false;
  if (src.data() < dst.data() + dst.size() && dst.data() < src.data() + src.size()) return false;
  for (int i = 0; i < count_; ++i)
    if (transforms_[i].width != width || transforms_[i].height != height) return false;

  const size_t pixels = size_t(width) * size_t(height);
  Buffer<float> mapX, mapY;
  if (!mapX.tryAllocate(pixels) || !mapY.tryAllocate(pixels)) return false;
  // Positions far outside stay finite and outside, whatever the strength.
  const float limit = float(width) + float(height) + 2.0f;
  try {
    parallel::forRows(height, width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y)
        for (int64_t x = 0; x < width; ++x) {
          float px = float(x), py = float(y);
          for (int i = 0; i < count_; ++i) {
            const BumpMap &t = transforms_[i];
            const int64_t lastX = t.mapWidth - 1, lastY = t.mapHeight - 1;
            const int64_t cx = clampIndex(int64_t(std::floor(px)), width - 1) * t.mapWidth / width;
            const int64_t cy = clampIndex(int64_t(std::floor(py)), height - 1) * t.mapHeight / height;
            auto at = [&](int64_t mx, int64_t my) {
              return int32_t(t.map[size_t(clampIndex(my, lastY)) * size_t(t.mapWidth) + size_t(clampIndex(mx, lastX))]);
            };
            const float gx = float(at(cx + 1, cy) - at(cx - 1, cy)), gy = float(at(cx, cy + 1) - at(cx, cy - 1));
            px = std::clamp(px + t.strength * gx / 510.0f, -limit, limit);
            py = std::clamp(py + t.strength * gy / 510.0f, -limit, limit);
          }
          mapX[size_t(y) * size_t(width) + size_t(x)] = px;
          mapY[size_t(y) * size_t(width) + size_t(x)] = py;
        }
    });
    const int type = CV_8UC(bytesPerPixel);
    const cv::Mat in(height, width, type, const_cast<uint8_t *>(src.data()), srcRowBytes);
    cv::Mat out(height, width, type, dst.data(), dstRowBytes);
    const cv::Mat mx(height, width, CV_32FC1, mapX.data()), my(height, width, CV_32FC1, mapY.data());
    const cv::Scalar fill(fillColour & 0xFF, (fillColour >> 8) & 0xFF, (fillColour >> 16) & 0xFF, 255);
    cv::remap(in, out, mx, my, mode == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR, cv::BORDER_CONSTANT, fill);
    return out.data == dst.data();
  } catch (...) {
    return false;
  }
}

}  // namespace mur
