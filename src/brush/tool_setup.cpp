/*
 * Copies a tool description into the engine's brush state, then generates grit and the brush
 * shape. The random generator is seeded before either generator runs, and the settings are stored
 * first because the dot grit takes no arguments of its own.
 */
#include "brush/tool_setup.h"

#include <cstring>

#include "brush/brush_shape.h"
#include "brush/grit.h"
#include "core/engine_state.h"
#include "core/fault.h"
#include "core/guarded.h"
#include "core/random.h"

namespace mur {
namespace {

constexpr int32_t kMixNormal = 32;

void storeTool(const ToolArguments &t) {
  auto &br = engine().brush;
  br.profile.strength = t.shapeStrength;
  br.profile.rimSoftness = uint8_t(t.rimSoftness);
  br.profile.inverted = uint8_t(t.invertedProfile);
  // A negative dot size would never end the band loop: it turns grit off.
  br.gritState.dotSize = t.gritDotSize > 0 ? t.gritDotSize : 0;
  br.gritState.dotThreshold = t.gritDotThreshold;
  br.gritState.fillThreshold = t.gritFillThreshold;
  br.gritState.changeLength = t.gritChangeLength;
  BrushSettings &s = br.settings;
  s.colourVary = t.colourVary;
  s.blendStrength = t.blendStrength;
  s.primaryStrength = t.primaryStrength;
  s.blendRemix = uint8_t(t.blendRemix);
  s.mixType = kMixNormal;
}

}  // namespace

void setTool(const ToolArguments &tool) {
  auto &br = engine().brush;
  // The same seed gives the same grain.
  seedRandom(uint32_t(engine().random.seed));
  storeTool(tool);
  // Stands before both grit generators, so a throw here skips them while the stored values remain.
  requireGritTiles();
  if (br.gritState.dotSize != 0) makeDotGrit();
  // Looks at two characters at most: "a" is skipped, "ab" is passed on.
  if (tool.gritTexture && strnlen(tool.gritTexture, 2) >= 2) makeGrainTexture(tool.gritTexture);
  guard("SetBrushShape Excpt", [&] { setBrushShape(tool.shapeName, tool.shapeEffect, ShapeGenerator::Current); });
  BrushSettings &s = br.settings;
  // A strength of 64 gives a complement of 192; at zero or below the previous complement stays.
  if (s.blendStrength > 0) s.blendComplement = 256 - s.blendStrength;
  if (s.primaryStrength > 0) s.primaryComplement = 256 - s.primaryStrength;
  s.blendDisabled = s.maskMaker = s.eraseMode = 0;
}

}  // namespace mur
