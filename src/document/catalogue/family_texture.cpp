// Textures, scripts and plug-ins: effects whose content comes from the file
// named by path. A script that does not load or render leaves the layer as
// it was.
#include <string_view>

#include "core/blend.h"
#include "core/engine_state.h"
#include "document/catalogue/families.h"
#include "document/catalogue/tiles.h"
#include "document/displacement.h"
#include "io/plugins.h"
#include "mask/channel_ops.h"
#include "outside/channel_ops.h"
#include "outside/effects/edge_ops.h"
#include "outside/imaging_ops.h"
#include "script/lua_filter_runtime.h"

namespace mur::catalogue {
namespace {

constexpr int32_t kTexturize = 17, kTexturize2 = 18;

int32_t t(double x) { return Effect::trunc32(x); }

void backgrounds(Effect &e) {
  Tile tile;
  if (!renderScriptTile(e, e.args.path, e.p[0] * 0.01, 0, false, true, tile)) return;
  repeatTile(e, tile, e.src32);
  makeOpaque(e, e.src32);
  e.commit(e.src32);
}

// The texture script repeated over a document-sized buffer; the scale of
// its tile is amount n x 0.05 when switch6 is 1.
uint8_t *texture(Effect &e, int scaleAmount, bool invert, bool swap) {
  uint8_t *texture = e.temporary(size_t(e.w) * size_t(e.h) * 4);
  const double scale = e.switchIs1(6) ? e.p[scaleAmount] * 0.05 : 1.0;
  Tile tile;
  if (!texture || !renderScriptTile(e, e.args.path, scale, 4, invert, swap, tile)) return nullptr;
  repeatTile(e, tile, texture);
  return texture;
}

void texturizeEmboss(Effect &e) {
  e.reload();
  uint8_t *relief = texture(e, 3, e.switchIs1(1), true);
  if (!relief) return;
  makeOpaque(e, relief);
  uint8_t *plane = e.plane();
  if (!plane || !e.take24(true)) return;
  greyFromRGBA32(relief, e.w, e.h, e.w * 4, plane, e.w);
  const float azimuth = float(e.p[0] * 3.6 * 0.002777777777777778 * 6.28);
  const float elevation = float(e.p[1] * 3.6 * 0.002777777777777778 * 3.14);
  if (embossRGB(e.planeView(plane), azimuth, elevation, t(e.p[2] * 0.5), e.view24(e.src24), e.view24(e.dst24)))
    e.commit24(e.dst24);
}

// The texture bumped and blended over the layer, alpha locked.
void texturizeBump(Effect &e) {
  e.reload();
  uint8_t *bumps = texture(e, 4, e.switchIs1(2), false);
  if (!bumps) return;
  e.script(27, false, {{3, t(e.p[0] * 2.559 + 1)}, {4, t(e.p[1] * 0.5 + 1)}, {5, t(e.p[2] * 0.5 - 25)}}, bumps);
  makeOpaque(e, bumps);
  if (engine().mask.enabled) applyMaskToAlpha(bumps);
  LayerSlot *current = currentLayer();
  if (!current) return;
  // A layer of another size takes the part it shares with the document.
  mergeRGBA32IntoSlot(bumps, *current, e.args.switches[0] ? kTexturize2 : kTexturize, uint32_t(t(e.p[3] * 2.559)), true);
}

void displacementBump(Effect &e) {
  e.refresh();
  e.pre(e.src32);
  displaceCurrentLayer(e.args.path, e.p[0], int32_t(e.colourWord));
}

void luaFilter(Effect &e) {
  e.refresh();
  const EffectArgs &a = e.args;
  const script::FilterArguments args{{a.amount[0], a.amount[1], a.amount[2], a.amount[3], a.amount[4], a.amount[5]},
                                     {a.option1, a.option2},
                                     {a.switches[0], a.switches[1], a.switches[2], a.switches[3], a.switches[4],
                                      a.switches[5]}};
  script::runLuaFilter(a.path, args);
}

int32_t noAbort() { return 0; }
void noProgress(int32_t, int32_t) {}

// The plug-in sees blue, green, red, alpha. In its keep-alpha mode the
// layer's alpha lock holds for the commit, so the layer keeps its alpha.
void plugIn(Effect &e) {
  e.refresh();
  swapRedBlue(e.src32, e.w, e.h, 4, e.w * 4);
  const MurPluginImage input{e.w, e.h, e.src32, e.w};
  MurPluginImage output{e.w, e.h, e.dst32, e.w};
  const bool keepAlpha = e.switchIs1(1);
  if (!e.args.path || plugins::run(e.args.path, &input, &output, keepAlpha ? 0 : 2, noAbort, noProgress,
                                   engine().doc.hostWindow) != 0)
    return;
  swapRedBlue(e.dst32, e.w, e.h, 4, e.w * 4);
  LayerSlot *current = currentLayer();
  if (!current) return;
  const uint8_t locked = current->alphaLocked;
  if (keepAlpha) current->alphaLocked = 1;
  e.commit(e.dst32);
  current->alphaLocked = locked;
}

struct Named {
  std::string_view name;
  EffectFn run;
};

constexpr Named kTextures[] = {
    {"Backgrounds Material", backgrounds},
    {"Backgrounds Nature", backgrounds},
    {"Backgrounds Surface", backgrounds},
    {"Backgrounds Other", backgrounds},
    {"Backgrounds Utility", backgrounds},
    {"Texturize Emboss Material", texturizeEmboss},
    {"Texturize Emboss Nature", texturizeEmboss},
    {"Texturize Emboss Surface", texturizeEmboss},
    {"Texturize Emboss Other", texturizeEmboss},
    {"Texturize Emboss Utility", texturizeEmboss},
    {"Texturize Bump Material", texturizeBump},
    {"Texturize Bump Nature", texturizeBump},
    {"Texturize Bump Surface", texturizeBump},
    {"Texturize Bump Other", texturizeBump},
    {"Texturize Bump Utility", texturizeBump},
    {"Displacement Bump Material", displacementBump},
    {"Displacement Bump Nature", displacementBump},
    {"Displacement Bump Surface", displacementBump},
    {"Displacement Bump Other", displacementBump},
    {"Displacement Bump Utility", displacementBump},
    {"Lua Filter", luaFilter},
    {"Adobe Compatible Plug-ins", plugIn},
};

}  // namespace

EffectFn textureEffect(std::string_view name) {
  for (const Named &n : kTextures)
    if (n.name == name) return n.run;
  return nullptr;
}

}  // namespace mur::catalogue
