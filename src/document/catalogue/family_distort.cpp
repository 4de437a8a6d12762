/*
 * Finds the function for a distortion name by asking the transform, warp, script and flip groups
 * in that order.
 */
#include "document/catalogue/family_distort.h"
#include "document/catalogue/families.h"

namespace mur::catalogue {

EffectFn distortionEffect(std::string_view name) {
  for (EffectFn (*group)(std::string_view) :
       {distortTransformEffect, distortWarpEffect, distortScriptEffect, distortFlipEffect})
    if (EffectFn run = group(name)) return run;
  return nullptr;
}

}  // namespace mur::catalogue
