// The distortions, in four groups of their own; distortionEffect
// (families.h) asks each in turn.
#pragma once

#include <string_view>

#include "document/catalogue/effect_call.h"

namespace mur::catalogue {

EffectFn distortTransformEffect(std::string_view name);  // displacement transforms
EffectFn distortWarpEffect(std::string_view name);       // quadrilateral warps
EffectFn distortScriptEffect(std::string_view name);     // two-pass script distortions
EffectFn distortFlipEffect(std::string_view name);       // flips of the current layer

}  // namespace mur::catalogue
