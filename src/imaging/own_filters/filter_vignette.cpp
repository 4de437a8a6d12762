// "Vignette": darkens, tints or fades the image outside (or inside) a soft
// ellipse or rectangle, drawn into a byte plane and blurred.
#include <algorithm>

#include "core/alloc.h"
#include "core/engine_state.h"
#include "imaging/colour_models.h"
#include "imaging/own_filters/filter_image.h"
#include "imaging/own_filters/filters.h"
#include "outside/blur.h"
#include "outside/image_shapes.h"

namespace mur::own_filters {
namespace {


// Draws the shape (ellipse, or rectangle with switch4) of value v into the
// plane, over the ground already there. False when the drawing fails.
bool drawShape(const FilterContext &f, Buffer<uint8_t> &plane, uint8_t v) {
  const int64_t w = f.width, h = f.height;
  int64_t mx = (w - 2 * truncToInt(double(w) * f.level5)) / 2;
  int64_t my = (h - 2 * truncToInt(double(h) * f.level5)) / 2;
  if (f.switch5 != 0) {
    if (w < h) mx = my;
    else my = mx;
  }
  const int64_t rx = std::max<int64_t>((w - 2 * mx) / 2, 2), ry = std::max<int64_t>((h - 2 * my) / 2, 2);
  const ImageView target = packedView(plane.data(), f.width, f.height, 1);
  if (f.switch4 == 0) return fillEllipseOnImage(target, v, w / 2, h / 2, rx, ry);
  return fillRectOnImage(target, v, mx, my, w - mx - 1, h - my);
}

}  // namespace

void vignette(FilterContext &f) {
  const size_t count = size_t(f.width) * size_t(f.height);
  Buffer<uint8_t> shape, soft;
  if (!shape.tryAllocate(count) || !soft.tryAllocate(count)) return;

  // The ground and the shape's value: switch3 = 1 swaps which side fades.
  uint8_t ground = 0, v = 255;
  if (f.switch3 == 0) ground = lowByte(truncToInt(255.0 - f.level6 * 255.0));
  else if (f.switch3 == 1) v = lowByte(truncToInt(f.level6 * 255.0));
  shape.fill(ground);
  if (!drawShape(f, shape, v)) return;

  double radius = double(std::max(f.width, f.height)) * 0.1 * f.level4;
  if (radius == 0.0) radius = 0.1;
  if (!gaussianBlurImage({shape.data(), count}, f.width, f.height, 1, size_t(f.width), {soft.data(), count},
                         size_t(f.width), float(radius), 15))
    return;

  if (f.level1 == 0.0) f.level1 = 0.001;
  double colour[3] = {f.level1, f.level2, f.level3};
  if (f.switch6 != 0) {
    const uint16_t *current = engine().brush.settings.colour;
    for (int i = 0; i < 3; ++i) colour[i] = (current[i] >> 8) * kInv255;
  }
  const bool tint = f.switch1 == 1, inverse = f.switch3 == 1;
  const double A = f.switch2 == 1 ? 0.0 : 1.0;
  FilterImage img(f);
  forEachPixel(img, [&](int64_t x, int64_t y) {
    const Pixel p = img.at(x, y);
    double c[4];
    for (int i = 0; i < 4; ++i) c[i] = p.c[i] * kInv255;
    const double m = float(soft[size_t(y) * size_t(f.width) + size_t(x)] * kInv255);
    const double G = inverse ? 1.0 - m : m, I = 1.0 - G;
    if (tint)
      for (int i = 0; i < 3; ++i) c[i] = p.c[3] != 0 ? colour[i] * I + G * c[i] : colour[i];
    c[3] = I * A + G * c[3];
    img.putReal(x, y, c);
  });
}

}  // namespace mur::own_filters
