#include "render.h"

#include <utility>
#include <vector>

#include "murlib.h"
#include <cstdio>

namespace murhost {

bool renderToPNG(const std::string &path, int x, int y, int width, int height, int magnification) {
  const int outW = width * magnification, outH = height * magnification;
  std::vector<uint8_t> rgb(size_t(outW) * outH * 3);
  MUR_Render(rgb.data(), outW * 3, x, y, width, height);
  // The view comes as blue, green, red.
  for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
  // Written by the engine's own PNG writer.
  if (MUR_WriteToFileRGB24(rgb.data(), outW, outH, path.c_str(), ".png", 96) == 1) return true;
  std::fprintf(stderr, "could not write %s\n", path.c_str());
  return false;
}

}  // namespace murhost
