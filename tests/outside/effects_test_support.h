// Pictures, views and thread settings for the effects' tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/parallel.h"
#include "outside/image_view.h"

namespace mur::test {

struct TestImage {
  int32_t width, height, channels;
  std::vector<uint8_t> bytes;

  TestImage(int32_t w, int32_t h, int32_t c, uint8_t fill = 0) : width(w), height(h), channels(c), bytes(size_t(w) * h * c, fill) {}
  // Rows of the given values, one pixel of c channels after another.
  TestImage(int32_t w, int32_t h, int32_t c, std::initializer_list<uint8_t> values)
      : width(w), height(h), channels(c), bytes(values) {}

  ImageView view() { return packedView(bytes.data(), width, height, channels); }
  uint8_t *at(int32_t x, int32_t y) { return bytes.data() + (size_t(y) * width + x) * channels; }

  static TestImage noise(int32_t w, int32_t h, int32_t c, uint32_t seed) {
    TestImage image(w, h, c);
    for (auto &b : image.bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 23);
    return image;
  }
  static TestImage flat(int32_t w, int32_t h, std::initializer_list<uint8_t> pixel) {
    TestImage image(w, h, int32_t(pixel.size()));
    for (size_t i = 0; i < image.bytes.size(); ++i) image.bytes[i] = pixel.begin()[i % pixel.size()];
    return image;
  }
  // Channel c of every pixel.
  std::vector<uint8_t> channel(int32_t c) const {
    std::vector<uint8_t> out;
    for (size_t i = size_t(c); i < bytes.size(); i += size_t(channels)) out.push_back(bytes[i]);
    return out;
  }
};

using Bytes = std::vector<uint8_t>;

// A picture of smooth gradients with grain, so neighbourhood effects have
// edges and flat parts to work on.
inline Bytes makePicture(int32_t w, int32_t h, int32_t channels, uint32_t seed = 1) {
  Bytes p(size_t(w) * size_t(h) * size_t(channels));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < channels; ++c) {
        seed = seed * 1103515245u + 12345u;
        const int32_t v = (x * (c + 1) * 3 + y * (4 - c) * 2) % 256 + int32_t(seed >> 28) - 8;
        p[(size_t(y) * w + x) * channels + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
      }
  return p;
}

inline ImageView viewOf(Bytes &b, int32_t w, int32_t h, int32_t channels) {
  return packedView(b.data(), w, h, channels);
}

// The thread count set for a scope.
class ThreadCount {
 public:
  explicit ThreadCount(int32_t n) : saved_(parallel::threadCount()) { parallel::setThreadCount(n); }
  ~ThreadCount() { parallel::setThreadCount(saved_); }

 private:
  int32_t saved_;
};

}  // namespace mur::test
