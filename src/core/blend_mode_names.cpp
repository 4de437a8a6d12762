/*
 * Turns a blend mode's text name into its number by scanning a table in which the position is the
 * number.
 */
#include "core/blend_mode_names.h"

#include <cstring>

namespace mur {

// Order must follow the BlendMode values; the null at 20 holds its place so that "Alpha Normal"
// stays at 21.
const char *const kBlendModeNames[kBlendModeCount] = {
    "Normal", "Multiply", "Screen", "Darken", "Lighten", "Difference", "Negation", "Exclusion",
    "Overlay", "Hard Light", "Soft Light", "Dodge", "Burn", "Reflect", "Glow", "Add", "Subtract",
    "Texturize", "Texturize2", "Texturize3", nullptr, "Alpha Normal", "Alpha Filter",
    "Alpha Black Outline", "Alpha Outline Tint 1", "Alpha Outline Tint 2", "Alpha Invert",
    "Alpha Shader", "Alpha Shader Color", "Alpha Shader Texture2", "Alpha Highlight Texture2",
    "Alpha Smooth", "Alpha Smooth Lum", "Alpha Smooth Lum2", "Alpha Smooth Lum3",
    "Alpha Smooth Lum4", "Alpha Smooth Lum5", "Alpha Overlay Outline", "Alpha Highlight",
    "Layer Mask", "Luminance Alpha", "Luminance Alpha Invert",
};

int32_t resolveBlendMode(const char *name) noexcept {
  if (!name) return kModeNormal;
  // The null test keeps strcmp off entry 20, so 20 is never returned.
  for (int32_t m = 0; m < kBlendModeCount; ++m)
    if (kBlendModeNames[m] && std::strcmp(kBlendModeNames[m], name) == 0) return m;
  // Callers cannot tell an unknown name from "Normal" itself.
  return kModeNormal;
}

}  // namespace mur
