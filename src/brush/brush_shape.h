// Brush shape generation: the square of coverage values (0-65535) every dab
// samples, either a round tip with an optional soft rim or an image named by
// the host, made at the brush size in the top-left of the shape plane.
#pragma once

#include <cstdint>

namespace mur {

enum class ShapeGenerator {
  Current,   // script or file source, shape blur, double-precision circle
  Original,  // file source only, no blur, single-precision circle
};

// Regenerates the brush shape. A name shorter than 2 characters, or a source
// that cannot be loaded or resampled, gives the round shape. Throws a Fault
// when there is no shape plane.
void setBrushShape(const char *name, int32_t effect, ShapeGenerator generator);

}  // namespace mur
