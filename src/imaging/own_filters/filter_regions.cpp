// Filters over a rectangle, a frame of rings, or the columns of the image.
#include <algorithm>

#include "core/engine_state.h"
#include "core/layers.h"
#include "imaging/colour_models.h"
#include "imaging/own_filters/filter_image.h"
#include "imaging/own_filters/filters.h"

namespace mur::own_filters {
namespace {

// The rectangle "Fader" works on, inclusive; empty when switch1 asks for
// the current layer's extents and there is no document-sized current layer.
Rect faderRectangle(const FilterContext &f) {
  if (f.switch1 != 1) return {0, 0, f.width - 1, f.height - 1};
  Rect r{0, 0, -1, -1};
  if (currentLayer()) findDataExtents(engine().layers.currentNumber, &r.left, &r.top, &r.right, &r.bottom);
  return r;
}

// A factor step across a span; a span of one pixel keeps the start factor.
double factorStep(double from, double to, int64_t span) { return span == 0 ? 0.0 : (to - from) / double(span); }

}  // namespace

// Scales saturation, lightness and alpha by h x v, where h runs across the
// rectangle from 2 x level3 to 2 x level4 and v down it from 2 x level1 to
// 2 x level2, both as running sums. Each band of rows replays the vertical
// sum up to its first row, so the bytes match one pass from the top.
void fader(FilterContext &f) {
  const Rect r = faderRectangle(f);
  const int64_t rows = int64_t(r.bottom) - r.top + 1, columns = int64_t(r.right) - r.left + 1;
  if (rows <= 0 || columns <= 0) return;
  const double h0 = 2.0 * f.level3, v0 = 2.0 * f.level1;
  const double dh = factorStep(h0, 2.0 * f.level4, columns - 1);
  const double dv = factorStep(v0, 2.0 * f.level2, rows - 1);
  const bool hsl = f.switch2 != 0 || f.switch3 != 0;
  FilterImage img(f);
  parallel::forRows(rows, columns, [&](int64_t first, int64_t last) {
    double v = v0;
    for (int64_t i = 0; i < first; ++i) v += dv;
    for (int64_t i = first; i < last; ++i, v += dv) {
      const int64_t y = r.top + i;
      double h = h0;
      for (int64_t x = r.left; x <= r.right; ++x, h += dh) {
        if (!img.contains(x, y)) continue;
        const double factor = h * v;
        const Pixel p = img.at(x, y);
        if (hsl) {
          double hue, s, l;
          RGBToHSL(p.c[0], p.c[1], p.c[2], &hue, &s, &l);
          if (f.switch2 != 0) s = factor * s;
          if (f.switch3 != 0) l = factor * l;
          uint8_t red, green, blue;
          HSLToRGB(std::clamp(hue, 0.0, 359.0), clampUnit(s), clampUnit(l), &red, &green, &blue);
          img.putBytesRGB(x, y, red, green, blue);
        }
        if (f.switch4 != 0) img.putAlpha(x, y, truncToInt(factor * p.c[3]));
      }
    }
  });
}

// A fading mirror of the image below a start row, column by column. Each
// column reads and writes only itself, so columns go to any thread.
void reflection(FilterContext &f) {
  const int64_t height = f.height;
  // In 64 bits: a large level1 puts H0 far outside the image.
  const int64_t H0 = truncToInt((1.0 - f.level1) * double(height - 1));
  // Fewer than 16 rows fade over one row's step.
  const int64_t rows16 = std::max<int64_t>(height / 16, 1);
  const double dA = f.level2 * f.level3 / double(rows16), dY = 4.0 * f.level4;
  FilterImage img(f);
  // switch1 = 1: one start row for all columns, the lowest nearly opaque
  // pixel's. Any value other than 1 counts as 0.
  const bool common = f.switch1 == 1;
  int64_t commonStart = 0;
  if (common)
    for (int64_t y = height - 1; y >= 0 && commonStart == 0; --y)
      for (int64_t x = 0; x < f.width; ++x)
        if (img.at(x, y).c[3] > 253) {
          commonStart = y;
          break;
        }
  auto startRow = [&](int64_t x) {
    if (common) return commonStart;
    if (f.switch2 == 0)
      // Rows below 0 read as transparent, so the scan ends at row 0.
      for (int64_t y = height - 1; y > H0 && y >= 0; --y)
        if (img.at(x, y).c[3] != 0) return y;
    return H0 - 1;
  };
  parallel::forRows(f.width, height, [&](int64_t first, int64_t last) {
    for (int64_t x = first; x < last; ++x) {
      int64_t j = startRow(x);
      if (!(j < height - 1)) continue;
      double o = double(j - 1), r = f.level2;
      if (j < 0) {
        // The rows above the image are skipped in one stride.
        const double skipped = double(-j);
        o -= skipped * dY, r -= skipped * dA, j = 0;
      }
      for (; j <= height - 1; ++j, o -= dY, r -= dA) {
        const Pixel p = img.at(x, truncToInt(o));
        const int64_t v[4] = {p.c[0], p.c[1], p.c[2], truncToInt(double(p.c[3]) * r)};
        img.put(x, j, v);
      }
    }
  });
}

// A frame of rings, each painted in the colour of one pixel on the image's
// outline chosen by level1 (0 outside the image: black).
void borderize(FilterContext &f) {
  const int64_t w = f.width, h = f.height;
  const int64_t half = (w < h ? w / 2 : h / 2);
  // More rings than half the smaller side would cross over each other.
  const int64_t n = std::min(truncToInt(double(half) * f.level2), half);
  if (n <= 0) return;
  FilterImage img(f);
  const double p = f.level1;
  for (int64_t k = 0; k < n; ++k) {
    const int64_t right = w - 1 - k, bottom = h - 1 - k;
    int64_t sx, sy;
    if (p < 0.25) sx = truncToInt(p * 4 * double(w)), sy = k;
    else if (p < 0.5) sx = right, sy = truncToInt((p - 0.25) * 4 * double(h));
    else if (p < 0.75) sx = truncToInt(double(w) - (p - 0.5) * 4 * double(w)), sy = bottom;
    else sx = k, sy = truncToInt(double(h) - (p - 0.75) * 4 * double(h));
    const Pixel s = img.at(sx, sy);
    const int64_t colour[3] = {s.c[0], s.c[1], s.c[2]};
    for (int64_t x = k; x <= right; ++x) img.putRGB(x, k, colour), img.putRGB(x, bottom, colour);
    for (int64_t y = k; y <= bottom; ++y) img.putRGB(k, y, colour), img.putRGB(right, y, colour);
  }
}

}  // namespace mur::own_filters
