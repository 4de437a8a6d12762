/*
 * Shifts, ripples, blurs and recolours packed 4-byte pixels in place. Shifts and ripples give
 * remap a function from each target pixel to the position it is read from, and remap reads from a
 * copy so that no pixel is fetched after being overwritten. The box blur alternates a fresh copy
 * with a pass along one axis and may end with a shift. The hue cycle uses only the pixel itself
 * and its position, so it needs no copy.
 */
#include "outside/script_gen/tile_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/alloc.h"
#include "core/parallel.h"
#include "imaging/colour_models.h"

namespace mur::isl {
namespace {

constexpr double kTurn = 6.283185307179586;

// The remainder takes the sign of v in C++, so n is added and the remainder taken again: -1 with n
// 5 gives 4. n must be positive.
int64_t wrap(int64_t v, int64_t n) { return ((v % n) + n) % n; }
// With n 10, position 12 becomes 2 when wrapped and 9 when the edge repeats.
int64_t place(int64_t v, int64_t n, bool wrapped) { return wrapped ? wrap(v, n) : std::clamp<int64_t>(v, 0, n - 1); }

// Every pixel from the copy at the position source(x, y) gives.
template <class Source>
bool remap(uint8_t *rgba, int32_t w, int32_t h, Source &&source) {
  if (!rgba || w <= 0 || h <= 0) return false;
  const size_t bytes = size_t(w) * size_t(h) * 4;
  Buffer<uint8_t> copy;
  if (!copy.tryAllocate(bytes)) return false;
  std::memcpy(copy.data(), rgba, bytes);
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int64_t x = 0; x < w; ++x) {
        // The position is not checked here, so source must return one inside the image; it is also
        // called from several rows at once.
        const auto [sx, sy] = source(x, y);
        std::memcpy(rgba + (size_t(y) * size_t(w) + size_t(x)) * 4, copy.data() + (size_t(sy) * size_t(w) + size_t(sx)) * 4, 4);
      }
  });
  return true;
}

bool shift(uint8_t *rgba, int32_t w, int32_t h, int64_t dx, int64_t dy, bool mirror) {
  return remap(rgba, w, h, [&](int64_t x, int64_t y) {
    // Subtracting moves the picture right: with w 10 and dx 3, column 0 reads column 7, or column
    // 2 when mirrored.
    const int64_t sx = wrap(x - dx, w);
    return std::pair{mirror ? w - 1 - sx : sx, wrap(y - dy, h)};
  });
}

// One pass of a running box sum along rows (across) or columns.
void boxPass(uint8_t *rgba, const uint8_t *copy, int32_t w, int32_t h, int32_t reach, bool across, bool wrapped) {
  const int32_t lines = across ? h : w, length = across ? w : h;
  parallel::forRows(lines, length, [&](int64_t first, int64_t last) {
    for (int64_t line = first; line < last; ++line)
      for (int32_t i = 0; i < length; ++i) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int32_t k = -reach; k <= reach; ++k) {
          // Near an edge the window may meet the same pixel more than once; each visit counts, so
          // the divisor is always 2 * reach + 1.
          const int64_t j = place(i + k, length, wrapped);
          const uint8_t *p = copy + (across ? size_t(line) * size_t(w) + size_t(j) : size_t(j) * size_t(w) + size_t(line)) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
        uint8_t *out = rgba + (across ? size_t(line) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(line)) * 4;
        const uint32_t n = uint32_t(2 * reach + 1);
        // Adding half the divisor rounds to nearest: a sum of 5 over 3 samples gives 2.
        for (int c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] + n / 2) / n);
      }
  });
}

}  // namespace

bool shiftEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t *v) { return shift(rgba, w, h, v[3], v[4], false); }

bool placedShiftEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t *v) {
  return shift(rgba, w, h, v[3], v[4], v[5] == 2);
}

bool rippleEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t *v) {
  const double wavelength = v[3] / 10.0, amplitude = v[4];
  const bool wrapped = v[5] == 1, across = v[6] != 2, down = v[6] != 1;
  return remap(rgba, w, h, [&](int64_t x, int64_t y) {
    // A wavelength slot of 160 means 16 pixels, so row 4 is at the crest and reads amplitude
    // columns to the right.
    const int64_t sx = across ? x + std::lround(amplitude * std::sin(kTurn * double(y) / wavelength)) : x;
    const int64_t sy = down ? y + std::lround(amplitude * std::sin(kTurn * double(x) / wavelength)) : y;
    return std::pair{place(sx, w, wrapped), place(sy, h, wrapped)};
  });
}

bool boxBlurEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t *v) {
  if (!rgba || w <= 0 || h <= 0) return false;
  const size_t bytes = size_t(w) * size_t(h) * 4;
  Buffer<uint8_t> copy;
  if (!copy.tryAllocate(bytes)) return false;
  const bool wrapped = v[9] == 1;
  for (int axis = 0; axis < 2; ++axis) {
    // Reach is capped at the image's size on that axis, which bounds the samples per pixel; zero
    // or less skips the axis.
    const int32_t reach = std::min(v[3 + axis], (axis == 0 ? w : h)), passes = std::clamp(v[5 + axis], 1, 8);
    for (int32_t p = 0; reach > 0 && p < passes; ++p) {
      // Each pass blurs the result of the one before, so the copy must be renewed every time.
      std::memcpy(copy.data(), rgba, bytes);
      boxPass(rgba, copy.data(), w, h, reach, axis == 0, wrapped);
    }
  }
  return (v[7] == 0 && v[8] == 0) || shift(rgba, w, h, v[7], v[8], false);
}

bool hueCycleEffect(uint8_t *rgba, int32_t w, int32_t h, const int32_t *v) {
  if (!rgba || w <= 0 || h <= 0) return false;
  const double degrees = v[3], across = v[4], down = v[5];
  const bool keep = v[7] == 1;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int64_t x = 0; x < w; ++x) {
        uint8_t *p = rgba + (size_t(y) * size_t(w) + size_t(x)) * 4;
        const double along = double(x) * across / w + double(y) * down / h;
        // Only the fraction of a cycle counts: with 2 cycles across 100 columns, column 75 is at
        // 1.5 and turns the hue by half of degrees.
        double hue, sat, light;
        RGBToHSL(p[2], p[1], p[0], &hue, &sat, &light);
        // fmod keeps the sign of its argument, so 7200 is added to keep the sum positive for turns
        // down to -3600 degrees.
        hue = std::fmod(hue + degrees * (along - std::floor(along)) + 3600.0 * 2, 360.0);
        HSLToRGB(hue, keep ? sat : 1.0, light, &p[2], &p[1], &p[0]);
      }
  });
  return true;
}

}  // namespace mur::isl
