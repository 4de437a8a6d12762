// Hue, saturation and value for the colour picker. The engine exports no
// colour-model conversion, so the picker keeps its own (8-bit RGB out).
#pragma once

namespace murpaint {

struct Hsv {
  double h = 0, s = 0, v = 0;  // h 0-360, s and v 0-1
};

void hsvToRgb(const Hsv &c, int &red, int &green, int &blue);
Hsv rgbToHsv(int red, int green, int blue);

}  // namespace murpaint
