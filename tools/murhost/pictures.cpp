/*
 * Makes RGBA pictures from formulas alone, so a given size gives the same bytes each time. Each
 * public function hands paint a lambda that turns one pixel's position into four bytes through
 * set, while paint owns the loop and the buffer.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace murhost {
namespace {

template <class F>
std::vector<uint8_t> paint(int w, int h, F pixel) {
  std::vector<uint8_t> p(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixel(x, y, &p[(size_t(y) * w + x) * 4]);
  return p;
}

void set(uint8_t *q, int r, int g, int b, int a) {
  q[0] = uint8_t(r), q[1] = uint8_t(g), q[2] = uint8_t(b), q[3] = uint8_t(a);
}

}  // namespace

std::vector<uint8_t> paperPicture(int w, int h) {
  return paint(w, h, [](int x, int y, uint8_t *q) {
    // The mask keeps 0-15 and the halving 0-7, so red stays in 235-242 and green in 228-235. At
    // (3, 2): 47 ^ 6 = 41, & 15 = 9, which adds 4.
    const int grain = ((x * 7 + y * 13) ^ (x * y)) & 15;
    set(q, 235 + grain / 2, 228 + grain / 2, 210, 255);
  });
}

std::vector<uint8_t> gradientPicture(int w, int h) {
  return paint(w, h, [w, h](int x, int y, uint8_t *q) {
    set(q, 120 + 135 * x / w, 170 + 60 * y / h, 255 - 80 * y / h, 255);
  });
}

std::vector<uint8_t> discsPicture(int w, int h) {
  return paint(w, h, [w, h](int x, int y, uint8_t *q) {
    const double cx[] = {0.25 * w, 0.55 * w, 0.8 * w}, cy[] = {0.4 * h, 0.6 * h, 0.35 * h};
    const int cr[] = {200, 40, 250}, cg[] = {60, 200, 180}, cb[] = {40, 90, 30};
    set(q, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      // Distance in disc radii: opaque up to 0.8, then alpha falls to 0 at 1.0, so 0.9 gives 127.
      // A later disc replaces an earlier one where they overlap.
      const double d = std::hypot(x - cx[i], y - cy[i]) / (0.18 * h);
      if (d < 1.0) set(q, cr[i], cg[i], cb[i], int(255 * (d < 0.8 ? 1.0 : (1.0 - d) / 0.2)));
    }
  });
}

std::vector<uint8_t> stripesPicture(int w, int h) {
  return paint(w, h, [](int x, int y, uint8_t *q) {
    const bool on = ((x + y) / 24) % 2 == 0;
    set(q, on ? 250 : 20, on ? 240 : 30, on ? 230 : 60, on ? 255 : 160);
  });
}

std::vector<uint8_t> gridPicture(int w, int h) {
  return paint(w, h, [](int x, int y, uint8_t *q) {
    const bool line = x % 40 == 0 || y % 40 == 0;
    set(q, line ? 255 : 0, 0, 0, line ? 255 : 0);  // transparent pixels load as (0, 0, 0, 0)
  });
}

std::vector<uint8_t> vignettePicture(int w, int h) {
  return paint(w, h, [w, h](int x, int y, uint8_t *q) {
    const double d = std::hypot((x - 0.5 * w) / (0.5 * w), (y - 0.5 * h) / (0.5 * h));
    const int g = d < 0.6 ? 255 : d > 1.0 ? 0 : int(255 * (1.0 - d) / 0.4);
    set(q, g, g, g, 255);
  });
}

std::vector<uint8_t> canvasPicture(int w, int h) {
  return paint(w, h, [](int x, int y, uint8_t *q) {
    // Threads 6 pixels apart, over and under in turn, with a little fibre noise.
    const bool warpOnTop = ((x / 6) + (y / 6)) % 2 == 0;
    const int across = warpOnTop ? x % 6 : y % 6;
    // Across a thread, 0 to 5 gives 125, 177, 229, 229, 177, 125: bright in the middle, dark at
    // both edges. The fibre then takes off at most 28.
    const int thread = 255 - std::abs(across * 2 - 5) * 26;
    const int fibre = int(((uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u)) % 29u);
    const int g = std::max(40, thread - fibre);
    set(q, g, g, g, 255);
  });
}

}  // namespace murhost
