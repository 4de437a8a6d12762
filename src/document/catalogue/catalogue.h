// The effects menu: one entry that runs a named effect on the current layer
// through the work buffers, within the selection mask.
#pragma once

#include <cstdint>

#include "document/catalogue/effect_call.h"

namespace mur::catalogue {

// Runs the effect of that exact name; 0 without both RGBA32 work buffers
// or for a name the menu does not hold, else 1. Both RGB24 work buffers
// are freed, whatever happens.
int32_t imageProcess(const EffectArgs &args);

// The menu's names in order, for hosts and the gallery.
int32_t catalogueSize();
const char *catalogueName(int32_t index);
// Whether the name runs an effect in this build.
bool effectIsBuilt(const char *name);

}  // namespace mur::catalogue
