/*
 * Runs the engine's effects on a picture layer and writes the result as a PNG. Both entry points
 * load pixels into a fresh document, call the effect on its current layer and read that layer
 * back. The document is engine state shared by every step, and building one deletes the last, so a
 * result must be read out before the next begins. The gallery therefore keeps its finished tiles
 * in memory, then lays them out and labels them in one large document.
 */
#include "gallery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert.h"
#include "murlib.h"
#include "pictures.h"
#include "render.h"

namespace murhost {
namespace {

// A tile and its label take 96 + 18 = 114 rows of the sheet, and twelve columns make it 1536
// pixels wide.
constexpr int kTileW = 128, kTileH = 96, kLabelH = 18, kColumns = 12;
constexpr int kPictureSlot = 2;

// The settings of one run: amounts, options, switches, colour and path.
struct Settings {
  int amount[6] = {500, 500, 500, 500, 500, 500};
  int option[2] = {0, 0};
  int switches[6] = {0, 0, 0, 0, 0, 0};
  int colour[3] = {200, 60, 30};
  std::string path;

  // Splits one flat list by index: 0 to 5 are amounts, 6 and 7 options, 8 to 13 switches, so the
  // tenth value lands in switches[1]. A short list leaves the remaining defaults alone, and values
  // past the fourteenth are ignored.
  void take(const std::vector<int> &values) {
    for (size_t i = 0; i < values.size() && i < 14; ++i) {
      if (i < 6) amount[i] = values[i];
      else if (i < 8) option[i - 6] = values[i];
      else switches[i - 8] = values[i];
    }
  }
};

// The script or filter an effect reads, from the examples: each texture
// group its own texture.
std::string pathFor(const std::string &name, const std::string &examples) {
  if (name == "Lua Filter") return examples + "/filters/hue-shift.lua";
  if (name == "Pattern Explorer") return examples + "/scripts/pattern-tile.mis";
  const struct {
    const char *group, *file;
  } kTextures[] = {{"Material", "material-brushed-metal"}, {"Nature", "nature-leaves"}, {"Surface", "surface-bricks"},
                   {"Other", "other-canvas"},            {"Utility", "utility-grid"}};
  for (const auto &t : kTextures) {
    const std::string group = t.group;
    // Matches the end of the name. The length test comes first because the subtraction would wrap
    // round for a name shorter than the group.
    if (name.size() > group.size() && name.compare(name.size() - group.size(), group.size(), group) == 0)
      return examples + "/textures/" + t.file + ".mis";
  }
  return "";
}

// A fresh document of w x h: white below, the picture on the current layer.
void document(int w, int h, const std::vector<uint8_t> &rgba) {
  MUR_DeleteImage();
  MUR_CreateImage(nullptr, w, h, 64, 0);
  MUR_CreateLayer(1, w, h);
  MUR_CreateLayer(kPictureSlot, w, h);
  MUR_SetLayerOptions(1, 1, 0, 100, "Normal");
  MUR_SetLayerOptions(kPictureSlot, 1, 0, 100, "Normal");
  MUR_SetLayer(kPictureSlot);
  MUR_LoadRGBA32Layer(rgba.data(), w * 4, kPictureSlot, 0, 0, w, h, 0);
}

// The effect on the current layer; false when the menu does not run it.
bool apply(const char *name, const Settings &s, int seed) {
  // The work buffers are made from the current layer, so the picture must be loaded by now. The
  // result is held in ran so that both buffers are freed whether or not the effect ran.
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  const int ran = MUR_IPLImageProcess(0, name, seed, s.amount[0], s.amount[1], s.amount[2], s.amount[3], s.amount[4],
                                      s.amount[5], s.option[0], s.option[1], s.switches[0], s.switches[1],
                                      s.switches[2], s.switches[3], s.switches[4], s.switches[5], s.colour[0],
                                      s.colour[1], s.colour[2], s.path.c_str());
  MUR_IPLFreeSrcBuffer32();
  MUR_IPLFreeDstBuffer32();
  return ran == 1;
}

// The sample: coloured discs over a gradient, the right quarter half
// transparent so the effects show what they do with alpha.
std::vector<uint8_t> samplePicture() {
  std::vector<uint8_t> p = discsPicture(kTileW, kTileH);
  const std::vector<uint8_t> g = gradientPicture(kTileW, kTileH);
  for (size_t i = 0; i < p.size(); i += 4) {
    if (p[i + 3] == 0) std::copy(&g[i], &g[i + 4], &p[i]);
    // (i / 4) % 128 is the pixel's column, so columns 96 to 127 get alpha 128. This follows the
    // fill above, which tests the old alpha and copies the gradient's alpha too.
    if ((i / 4) % kTileW >= kTileW * 3 / 4) p[i + 3] = 128;
  }
  return p;
}

}  // namespace

int runGallery(const std::string &out, const std::string &examplesDir) {
  const std::vector<uint8_t> sample = samplePicture();
  const int count = MUR_EffectCount();
  // Rounds up, so a part-filled last row still counts: 25 effects give (25 + 11) / 12 = 3 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  std::vector<std::vector<uint8_t>> tiles;
  int ran = 0;
  for (int i = 0; i < count; ++i) {
    const char *name = MUR_EffectName(i);
    // Reloading the sample for each effect keeps one result from feeding the next.
    document(kTileW, kTileH, sample);
    Settings s;
    s.path = pathFor(name, examplesDir);
    std::vector<uint8_t> tile(size_t(kTileW) * kTileH * 4);
    if (apply(name, s, 1234)) {
      ++ran;
      MUR_GetRGBA32Layer(tile.data(), kTileW * 4, kPictureSlot);
    } else {
      // A grey tile is still pushed, because tile i and effect name i are paired by index when the
      // sheet is laid out.
      for (size_t k = 0; k < tile.size(); k += 4) tile[k] = tile[k + 1] = tile[k + 2] = 160, tile[k + 3] = 255;
    }
    tiles.push_back(std::move(tile));
  }
  // The sheet: tiles in rows, each name under its tile.
  const int sheetW = kColumns * kTileW, sheetH = rows * (kTileH + kLabelH);
  std::vector<uint8_t> clear(size_t(sheetW) * sheetH * 4, 0);
  document(sheetW, sheetH, clear);
  // Tile 13 goes to column 1, row 1, which is x = 128, y = 114; its label starts 98 rows below
  // that.
  for (int i = 0; i < count; ++i)
    MUR_LoadRGBA32Layer(tiles[size_t(i)].data(), kTileW * 4, kPictureSlot, (i % kColumns) * kTileW,
                        (i / kColumns) * (kTileH + kLabelH), kTileW, kTileH, 0);
  MUR_FontRecord font{};
  std::strcpy(font.family, "DejaVu Sans");
  font.height = 11;
  MUR_SetFontRecord(&font);
  // Text is drawn through this buffer, so it is made only once the tiles are on the layer.
  MUR_IPLAllocSrcBuffer32();
  for (int i = 0; i < count; ++i)
    MUR_IPLText(0, 0, 0, (i % kColumns) * kTileW + 3, (i / kColumns) * (kTileH + kLabelH) + kTileH + 2, 0, 0, 0, 0,
                MUR_EffectName(i), 1);
  MUR_IPLFreeSrcBuffer32();
  MUR_SetViewSize(sheetW, sheetH);
  MUR_SetScale(1, 1.0f);
  const bool written = renderToPNG(out, 0, 0, sheetW, sheetH);
  // Deleted before the result is checked, so success and failure both leave no document behind.
  MUR_DeleteImage();
  if (!written) return 1;
  std::printf("%d of %d effects -> %s\n", ran, count, out.c_str());
  return 0;
}

int runEffect(const std::string &name, const std::string &in, const std::string &out,
              const std::vector<int> &settings, const std::string &path) {
  if (MUR_ReadFromFile(in.c_str()) != 1) {
    std::fprintf(stderr, "%s: not a picture the engine reads\n", in.c_str());
    return 1;
  }
  // The size and pixels belong to the picture just read, so the read has to succeed before they
  // are asked for.
  const int w = MUR_GetNewRGBAWidth(), h = MUR_GetNewRGBAHeight();
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  MUR_GetNewRGBA32(rgba.data());
  document(w, h, rgba);
  Settings s;
  s.take(settings);
  s.path = path;
  if (!apply(name.c_str(), s, 1234)) {
    std::fprintf(stderr, "%s: not an effect of this build\n", name.c_str());
    MUR_DeleteImage();
    return 1;
  }
  // The input buffer is reused for the result, as the layer has the same w x h.
  MUR_GetRGBA32Layer(rgba.data(), w * 4, kPictureSlot);
  MUR_DeleteImage();
  // The format passed is .png whatever the output name ends in.
  if (MUR_WriteToFileRGBA32(rgba.data(), w, h, out.c_str(), ".png", 96) != 1) {
    std::fprintf(stderr, "could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %s -> %s\n", name.c_str(), in.c_str(), out.c_str());
  return 0;
}

}  // namespace murhost
