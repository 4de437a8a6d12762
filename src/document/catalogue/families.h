// The effects of each family by name; null for a name the family does not
// run.
#pragma once

#include <string_view>

#include "document/catalogue/effect_call.h"

namespace mur::catalogue {

EffectFn ownFilterEffect(std::string_view name);  // the engine's own filters
EffectFn blurEffect(std::string_view name);       // blur and smoothing
EffectFn toneEffect(std::string_view name);       // tone and colour
EffectFn libraryEffect(std::string_view name);    // noise, sharpening, edges, artistic
EffectFn distortionEffect(std::string_view name); // distortions

}  // namespace mur::catalogue
