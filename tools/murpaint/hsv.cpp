/*
 * Converts between 8-bit RGB and hue, saturation and value with plain arithmetic and no shared
 * state.
 */
#include "hsv.h"

#include <algorithm>
#include <cmath>

namespace murpaint {

void hsvToRgb(const Hsv &c, int &red, int &green, int &blue) {
  // A negative hue becomes 0 and 360 wraps to 0, so the sector stays within 0 to 5.
  const double h = std::fmod(std::max(0.0, c.h), 360.0) / 60.0;
  const double s = std::clamp(c.s, 0.0, 1.0), v = std::clamp(c.v, 0.0, 1.0);
  const int sector = int(h);
  const double f = h - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  red = int(std::lround(r * 255)), green = int(std::lround(g * 255)), blue = int(std::lround(b * 255));
}

Hsv rgbToHsv(int red, int green, int blue) {
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  Hsv c;
  c.v = hi;
  c.s = hi > 0 ? d / hi : 0;
  // A grey has no hue, so h keeps its default of 0.
  if (d > 0) {
    // Adding 6 keeps the hue from going negative: (255, 0, 128) gives -0.502 + 6 = 5.498, about
    // 330 degrees.
    if (hi == r) c.h = 60 * std::fmod((g - b) / d + 6, 6.0);
    else if (hi == g) c.h = 60 * ((b - r) / d + 2);
    else c.h = 60 * ((r - g) / d + 4);
  }
  return c;
}

}  // namespace murpaint
