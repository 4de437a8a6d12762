// The geometry of each transform of the transform list (bump_map.h has
// what each one does): one pass over a backward map per transform.
#pragma once

#include "outside/bump_map.h"
#include "outside/effects/distort_map.h"

namespace mur::fx {

// Moves every position of the map through the transform.
void moveThrough(const TransformList::Transform &t, BackwardMap &map);

}  // namespace mur::fx
