// The effects of each family by name; null for a name the family does not
// run.
#pragma once

#include <span>
#include <string_view>

#include "document/catalogue/effect_call.h"

namespace mur::catalogue {

// A family's effects: the name on the menu and what runs.
struct NamedEffect {
  std::string_view name;
  EffectFn run;
};

// The effect of that name in the table; null when it has none.
inline EffectFn findEffect(std::span<const NamedEffect> table, std::string_view name) {
  for (const NamedEffect &e : table)
    if (e.name == name) return e.run;
  return nullptr;
}

EffectFn ownFilterEffect(std::string_view name);  // the engine's own filters
EffectFn blurEffect(std::string_view name);       // blur and smoothing
EffectFn toneEffect(std::string_view name);       // tone and colour
EffectFn libraryEffect(std::string_view name);    // noise, sharpening, edges, artistic
EffectFn distortionEffect(std::string_view name); // distortions
EffectFn compositeEffect(std::string_view name);  // chains of filters and merges
EffectFn generatorEffect(std::string_view name);  // drawn lines, shapes, noise
EffectFn patternEffect(std::string_view name);    // tiles repeated over the layer
EffectFn textureEffect(std::string_view name);    // textures, scripts and plug-ins

// The blend style a generator passes for the menu's option2.
int32_t generatorStyle(int32_t option2);

}  // namespace mur::catalogue
