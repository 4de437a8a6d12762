// Filters that map each pixel on its own.
#include "imaging/colour_models.h"
#include "imaging/own_filters/filter_image.h"
#include "imaging/own_filters/filters.h"

namespace mur::own_filters {
namespace {

// Runs map(pixel, v) for every pixel, v starting as its channels, and
// writes v back: all four channels, or red, green and blue only.
template <class Map>
void mapPixels(FilterContext &f, bool withAlpha, Map &&map) {
  FilterImage img(f);
  forEachPixel(img, [&](int64_t x, int64_t y) {
    const Pixel p = img.at(x, y);
    int64_t v[4] = {p.c[0], p.c[1], p.c[2], p.c[3]};
    map(p, v);
    if (withAlpha)
      img.put(x, y, v);
    else
      img.putRGB(x, y, v);
  });
}

}  // namespace

void basicThreshold(FilterContext &f) {
  const double threshold = 255.0 * f.level1;
  mapPixels(f, false, [&](const Pixel &p, int64_t *v) {
    const int64_t out = p.grey() < threshold ? 0 : 255;
    v[0] = v[1] = v[2] = out;
  });
}

void grayscale(FilterContext &f) {
  mapPixels(f, false, [](const Pixel &p, int64_t *v) { v[0] = v[1] = v[2] = p.grey(); });
}

void invert(FilterContext &f) {
  mapPixels(f, false, [](const Pixel &p, int64_t *v) {
    for (int i = 0; i < 3; ++i) v[i] = 255 - p.c[i];
  });
}

// Each channel moves between a curve that lifts it (hi) and one that presses
// it down (lo), weighted by the pixel's lightness.
void hyperContrast(FilterContext &f) {
  int64_t T = truncToInt((1.0 - f.level1) * 255.0);
  if (T == 0) T = 1;
  mapPixels(f, false, [&](const Pixel &p, int64_t *v) {
    double h, s, l;
    RGBToHSL(p.c[0], p.c[1], p.c[2], &h, &s, &l);
    for (int i = 0; i < 3; ++i) {
      const int64_t c = p.c[i];
      const int64_t hi = 255 - (255 - c) * (255 - c) / T, lo = c * c / T;
      v[i] = truncToInt((1.0 - l) * double(hi) + l * double(lo));
    }
  });
}

// Shifts L, a and b by 200 x (level - 0.5) each.
void adjustLab(FilterContext &f) {
  const double dL = 200.0 * (f.level1 - 0.5), da = 200.0 * (f.level2 - 0.5), db = 200.0 * (f.level3 - 0.5);
  mapPixels(f, false, [&](const Pixel &p, int64_t *v) {
    double X, Y, Z, L, a, b;
    RGBToXYZ(p.c[0], p.c[1], p.c[2], &X, &Y, &Z);
    XYZToLab(X, Y, Z, &L, &a, &b);
    uint8_t r, g, bl;
    LabToRGB(L + dL, a + da, b + db, &r, &g, &bl);
    v[0] = r, v[1] = g, v[2] = bl;
  });
}

// A channel becomes the alpha of a pure primary; with several switches the
// later step wins.
void channel(FilterContext &f) {
  mapPixels(f, true, [&](const Pixel &, int64_t *v) {
    int64_t &r = v[0], &g = v[1], &b = v[2], &a = v[3];
    if (f.switch1 == 1) {
      b = 0;
      if (r > 0) a = r, r = 255, g = 0;
      else r = g = a = 0;
    }
    if (f.switch2 == 1) {
      b = r = 0;
      if (g > 0) a = g, g = 255;
      else g = a = 0;
    }
    if (f.switch3 == 1) {
      g = r = 0;
      if (b > 0) a = b, b = 255;
      else b = a = 0;
    }
  });
}

// Below 255 x level1 a channel becomes 255 x level2; then above 255 x level3
// it becomes 255 x level4.
void clamp(FilterContext &f) {
  const uint8_t on[4] = {f.switch1, f.switch2, f.switch3, f.switch4};
  const double low = 255.0 * f.level1, high = 255.0 * f.level3;
  const int64_t lowValue = truncToInt(255.0 * f.level2), highValue = truncToInt(255.0 * f.level4);
  mapPixels(f, true, [&](const Pixel &, int64_t *v) {
    for (int i = 0; i < 4; ++i) {
      if (on[i] != 1) continue;
      if (low > double(v[i])) v[i] = lowValue;
      if (high < double(v[i])) v[i] = highValue;
    }
  });
}

}  // namespace mur::own_filters
