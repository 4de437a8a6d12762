// Filters that look at a pixel's neighbours, one pass over the interior
// (the outermost rows and columns are left as they are).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/engine_state.h"
#include "core/pixel_transfer.h"
#include "imaging/colour_models.h"
#include "imaging/own_filters/filter_image.h"
#include "imaging/own_filters/filters.h"

namespace mur::own_filters {
namespace {

// The 3 x 3 block centred on (x, y): the sum of its greys, or of one channel.
int64_t blockGreySum(const FilterImage &img, int64_t x, int64_t y) {
  int64_t sum = 0;
  for (int64_t j = -1; j <= 1; ++j)
    for (int64_t i = -1; i <= 1; ++i) sum += img.grey(x + i, y + j);
  return sum;
}

void blockChannelSums(const FilterImage &img, int64_t x, int64_t y, int64_t sums[4]) {
  for (int c = 0; c < 4; ++c) sums[c] = 0;
  for (int64_t j = -1; j <= 1; ++j)
    for (int64_t i = -1; i <= 1; ++i) {
      const Pixel p = img.at(x + i, y + j);
      for (int c = 0; c < 4; ++c) sums[c] += p.c[c];
    }
}

// l moves towards 1 when above the reference, towards 0 when below.
double relief(double value, double reference, double amount) {
  if (value > reference) return value + amount * (1.0 - value);
  if (value < reference) return value - amount * value;
  return value;
}

}  // namespace

// A pixel that stands out from its first deciding neighbour by more than
// the threshold mixes with the mean of its four neighbours, truncating at
// every step: (1 - t) x pixel + t x mean.
void adaptiveBlur(FilterContext &f) {
  FilterImage img(f);
  const double T = 255.0 * (1.0 - f.level1);
  forEachInterior(img, [&](int64_t x, int64_t y) {
    const Pixel c = img.at(x, y);
    const Pixel n[4] = {img.at(x - 1, y), img.at(x + 1, y), img.at(x, y - 1), img.at(x, y + 1)};
    const int32_t g = c.grey();
    double t = 0;
    bool decided = false;
    for (const Pixel &p : n) {
      const int32_t ng = p.grey();
      if (g - ng > T) {
        t = f.level2, decided = true;
        break;
      }
      if (ng - g > T) {
        t = f.level3, decided = true;
        break;
      }
    }
    if (!decided) return;
    int64_t v[4];
    for (int i = 0; i < 4; ++i) {
      const int64_t a = truncToInt((1.0 - t) * c.c[i]);
      int64_t s = truncToInt(double(a) + t * n[0].c[i]);
      for (int k = 1; k < 4; ++k) s = truncToInt(double(s + a) + t * n[k].c[i]);
      v[i] = s / 4;
    }
    img.put(x, y, v);
  });
}

// A pixel whose grey differs from its block's mean grey by more than the
// threshold becomes the block's mean, channel by channel.
void detailBlur(FilterContext &f) {
  FilterImage img(f);
  const double threshold = 255.0 * f.level1;
  forEachInterior(img, [&](int64_t x, int64_t y) {
    const int64_t m = blockGreySum(img, x, y) / 9;
    if (!(std::abs(img.grey(x, y) - m) > threshold)) return;
    int64_t v[4];
    blockChannelSums(img, x, y, v);
    for (int i = 0; i < 4; ++i) v[i] = truncToInt(double(v[i]) * (1.0 / 9.0));
    img.put(x, y, v);
  });
}

// Thresholds the image, commits it to the current layer, then whitens dark
// specks whose block is much lighter than they are. The second pass reads
// the thresholded copy, so removing a speck never spreads.
void lineArtCleaner(FilterContext &f) {
  basicThreshold(f);
  if (LayerSlot *layer = currentLayer()) {
    // The layer may be larger than the buffer: only the buffer's area exists.
    const int32_t w = std::min(layer->width, f.width), h = std::min(layer->height, f.height);
    loadRGBA32(*layer, f.destination, f.stride, 0, 0, w, h, true);
  }
  if (f.source && f.destination && f.source != f.destination)
    std::memcpy(f.source, f.destination, size_t(f.width) * size_t(f.height) * 4);
  FilterImage img(f);
  const double dark = 255.0 * f.level1, margin = 255.0 * f.level2;
  forEachInterior(img, [&](int64_t x, int64_t y) {
    const int32_t g = img.grey(x, y);
    if (!(g < dark)) return;
    const int64_t m = blockGreySum(img, x, y) / 9;
    if (double(m) - margin > g) {
      const int64_t white[3] = {255, 255, 255};
      img.putRGB(x, y, white);
    }
  });
}

// Lightness and saturation pushed apart from a neighbour's (option1: 0 the
// left, 1 the upper, 2 the upper-left, else the pixel itself), hue kept.
void basRelief(FilterContext &f) {
  FilterImage img(f);
  const int64_t ox = f.option1 == 0 || f.option1 == 2 ? -1 : 0;
  const int64_t oy = f.option1 == 1 || f.option1 == 2 ? -1 : 0;
  forEachInterior(img, [&](int64_t x, int64_t y) {
    const Pixel p = img.at(x, y), n = img.at(x + ox, y + oy);
    double h, s, l, nh, ns, nl;
    RGBToHSL(p.c[0], p.c[1], p.c[2], &h, &s, &l);
    RGBToHSL(n.c[0], n.c[1], n.c[2], &nh, &ns, &nl);
    l = clampUnit(relief(l, nl, f.level1));
    s = clampUnit(relief(s, ns, f.level1));
    h = std::clamp(h, 0.0, 359.0);
    uint8_t r, g, b;
    HSLToRGB(h, s, l, &r, &g, &b);
    img.putBytesRGB(x, y, r, g, b);
  });
}

// Marks in the mask plane the pixels that differ from both neighbours of a
// side pair (up and down, or left and right) by more than the threshold in
// some colour channel. The image is only read.
void maskDetail(FilterContext &f) {
  Buffer<uint16_t> &plane = engine().mask.plane;
  if (!plane) return;
  const FilterImage img(f);
  const int64_t T = truncToInt(255.0 * f.level1);
  const uint16_t value = truncToU16((1.0 - f.level2) * 65535.0);
  const int64_t rows = int64_t(f.height) - 2, columns = int64_t(f.width) - 2;
  if (rows <= 0 || columns <= 0) return;
  auto differs = [&](int32_t a, int32_t b) { return std::abs(int64_t(a) - b) > T; };
  parallel::forRows(rows, columns, [&](int64_t first, int64_t last) {
    for (int64_t y = 1 + first; y < 1 + last; ++y)
      for (int64_t x = 1; x <= columns; ++x) {
        const Pixel p = img.at(x, y), u = img.at(x, y - 1), d = img.at(x, y + 1);
        const Pixel l = img.at(x - 1, y), r = img.at(x + 1, y);
        bool marked = false;
        for (int c = 0; c < 3 && !marked; ++c)
          marked = (differs(p.c[c], u.c[c]) && differs(p.c[c], d.c[c])) ||
                   (differs(p.c[c], l.c[c]) && differs(p.c[c], r.c[c]));
        const size_t index = size_t(y) * size_t(f.width) + size_t(x);
        // A buffer larger than the document has no mask beyond the plane.
        if (marked && index < plane.size()) plane[index] = value;
      }
  });
}

}  // namespace mur::own_filters
