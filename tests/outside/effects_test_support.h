// Pictures, views and thread settings for the effects' tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/parallel.h"
#include "outside/image_view.h"

namespace mur::test {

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

// The engine's thread count for the scope of a test block.
class ThreadCount {
 public:
  explicit ThreadCount(int32_t n) : saved_(parallel::threadCount()) { parallel::setThreadCount(n); }
  ~ThreadCount() { parallel::setThreadCount(saved_); }

 private:
  int32_t saved_;
};

}  // namespace mur::test
