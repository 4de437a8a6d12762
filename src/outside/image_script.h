// The image-script library: renders pictures from image-script files
// (script_render.h has the format) and applies numbered effects
// (script_effects.h has the table) to RGBA32 images. One library state per
// process, used by one caller at a time (the host thread): initialize()
// begins a use and finish() ends it, dropping the loaded script and the
// added effects. An initialize() while a use is open begins a new one, so a
// caller that never reached its finish() cannot lock the library.
//
// Results follow the library's convention: true for success. Every call
// fails cleanly (false, nothing written) outside an initialize()/finish()
// pair or out of order. The order of a render is initialize, load,
// initBuffers, readScriptHeaderFromFile, executeScript (as often as wanted),
// finish; of an effect initialize, addEffect, setEffectValue per slot,
// executeScriptOnImage, finish.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur::isl {

constexpr int32_t kHeaderValues = 25;
// Widths and heights a script header may give; any other size is refused
// at load, for every caller.
constexpr int32_t kMaxScriptSide = 10000;

bool initialize();
void finish();

// Loads and checks the script file (text, first line the script marker);
// false for a file that is not a script, cannot be read, fails to run, or
// whose header sizes are outside 1..kMaxScriptSide. The header is read here,
// once: later calls use it whatever the file or the chunk say afterwards.
bool loadScriptFromFile(const char *path);
// Prepares the render of the loaded script.
bool initBuffers();
// The header of the loaded script (path must name the loaded script): value
// 4 is the width, value 5 the height, every other value 0.
bool readScriptHeaderFromFile(const char *path, int32_t header[kHeaderValues]);
// Renders the loaded script into width x height x 4 bytes at pixels, the
// size the header gave, with red and blue exchanged (blue, green, red,
// alpha). capacity is the byte count the caller allocated; a capacity below
// the image's size is refused, and a render never writes past it. A failed
// render leaves the image's bytes zero.
bool executeScript(uint8_t *pixels, size_t capacity);

// Adds effect number; the second argument must be 1 (the one form the
// library has). False for a number the library does not have.
bool addEffect(int32_t number, int32_t one);
// Sets value slot of an added effect, counted back from the last one added
// (0: the one just added). False for a slot the effect does not read or a
// value outside the slot's range.
bool setEffectValue(int32_t effect, int32_t slot, int32_t value);
// Runs the added effects on the packed RGBA32 image in place, in the order
// they were added; false leaves the image unchanged.
bool executeScriptOnImage(uint8_t *rgba, int32_t width, int32_t height);

// Why the last load or render failed (empty after a success), for
// diagnostics and tests.
const char *lastScriptError();

}  // namespace mur::isl
