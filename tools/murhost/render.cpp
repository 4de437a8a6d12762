#include "render.h"

#include <utility>
#include <vector>

#include "murlib.h"
#include "png_writer.h"

namespace murhost {

bool renderToPNG(const std::string &path, int x, int y, int width, int height, int magnification) {
  const int outW = width * magnification, outH = height * magnification;
  std::vector<uint8_t> rgb(size_t(outW) * outH * 3);
  MUR_Render(rgb.data(), outW * 3, x, y, width, height);
  // The view comes as blue, green, red.
  for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
  return writePNG(path, rgb.data(), outW, outH);
}

}  // namespace murhost
