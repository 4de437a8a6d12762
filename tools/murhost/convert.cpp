/*
 * Moves picture files through the engine, which holds the last picture read as state shared
 * between calls. Both entry points must therefore read successfully before they ask for its size
 * or pixels; one writes those pixels to a new file, the other puts them into a layer.
 */
#include "convert.h"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "murlib.h"

namespace murhost {
namespace {

std::string extensionOf(const std::string &path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // In "out.d/pic" the dot at 3 comes before the slash at 5, so it belongs to a directory and the
  // result is empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot);
}

// Compares the whole extension, dot included and case ignored: ".PNG" matches, ".tiff" does not
// and is written as RGB24.
bool keepsAlpha(const std::string &extension) {
  for (const char *e : {".png", ".tga", ".tif"})
    if (strcasecmp(extension.c_str(), e) == 0) return true;
  return false;
}

}  // namespace

int convertPicture(const std::string &in, const std::string &out) {
  if (MUR_ReadFromFile(in.c_str()) != 1) {
    std::fprintf(stderr, "%s: not a picture the engine reads\n", in.c_str());
    return 1;
  }
  const int w = MUR_GetNewRGBAWidth(), h = MUR_GetNewRGBAHeight();
  const std::string ext = extensionOf(out);
  int written;
  if (keepsAlpha(ext)) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    MUR_GetNewRGBA32(rgba.data());
    written = MUR_WriteToFileRGBA32(rgba.data(), w, h, out.c_str(), ext.c_str(), 96);
  } else {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    MUR_GetNewRGBA24(rgb.data());
    written = MUR_WriteToFileRGB24(rgb.data(), w, h, out.c_str(), ext.c_str(), 96);
  }
  if (written != 1) {
    std::fprintf(stderr, "%s: cannot write this format (%s)\n", out.c_str(), ext.empty() ? "no extension" : ext.c_str());
    return 1;
  }
  std::printf("%s (%d x %d) -> %s\n", in.c_str(), w, h, out.c_str());
  return 0;
}

bool loadPictureIntoLayer(const std::string &path, int slot) {
  if (MUR_ReadFromFile(path.c_str()) != 1) {
    std::fprintf(stderr, "%s: not a picture the engine reads\n", path.c_str());
    return false;
  }
  // MUR_SetInNewRGBA takes no slot, so the target is made current around it and the earlier
  // selection is then restored.
  const int previous = MUR_GetLayerNum();
  MUR_SetLayer(slot);
  MUR_SetInNewRGBA();
  MUR_SetLayer(previous);
  std::printf("loaded %s (%d x %d) into layer %d\n", path.c_str(), MUR_GetNewRGBAWidth(), MUR_GetNewRGBAHeight(), slot);
  return true;
}

}  // namespace murhost
