// Tool set-up: the sixteen values that describe a tool, the grit tiles they
// generate and the brush shape made last.
#pragma once

#include <cstdint>

namespace mur {

struct ToolArguments {
  float shapeStrength = 0;
  int32_t gritDotSize = 0;  // 0 (or less): no grit
  int32_t gritDotThreshold = 0;
  int32_t gritFillThreshold = 0;
  int32_t rimSoftness = 0;  // low 8 bits
  int32_t colourVary = 0;
  int32_t gritChangeLength = 0;
  int32_t blendStrength = 0;
  int32_t primaryStrength = 0;
  int32_t blendRemix = 0;  // low 8 bits
  int32_t invertedProfile = 0;  // low 8 bits
  const char *gritTexture = nullptr;  // fewer than 2 characters: none
  const char *shapeName = nullptr;
  int32_t shapeEffect = 0;
};

// Throws a Fault ("SetTool Excpt") when the grit tiles or tables are missing;
// the steps done so far stay. A fault of the shape generation leaves its own
// text and set-up goes on.
void setTool(const ToolArguments &tool);

}  // namespace mur
