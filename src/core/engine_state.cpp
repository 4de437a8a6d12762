/*
 * Defines the engine record that engine() hands to every caller.
 */
#include "core/engine_state.h"

namespace mur {
EngineState g_engine;
}
