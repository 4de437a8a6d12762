#include "outside/image_script.h"

// The library does not initialise until the script runtime is built in, so
// every caller takes its documented fallback.
namespace mur::isl {

bool initialize() { return false; }
void finish() {}
bool loadScriptFromFile(const char *) { return false; }
bool initBuffers() { return false; }
bool readScriptHeaderFromFile(const char *, int32_t *) { return false; }
bool executeScript(uint8_t *, size_t) { return false; }
bool addEffect(int32_t, int32_t) { return false; }
bool setEffectValue(int32_t, int32_t, int32_t) { return false; }
bool executeScriptOnImage(uint8_t *, int32_t, int32_t) { return false; }

}  // namespace mur::isl
