/*
 * Drives script renders and effect runs through one global record without any locking. A render
 * moves its stage from Open through Loaded to Prepared, and each step refuses to run from the
 * wrong stage. Effects need only an open use: they are queued in a fixed array, adjusted by slot,
 * then run in turn on the caller's image, with or without a loaded script.
 */
#include "outside/image_script.h"

#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "outside/codecs/image_codec.h"
#include "outside/script_effects.h"
#include "outside/script_render.h"

namespace mur::isl {
namespace {

constexpr int kMaxEffects = 16;
constexpr size_t kErrorSize = 256;

enum class Stage { Closed, Open, Loaded, Prepared };

struct AddedEffect {
  const EffectSpec *spec;
  int32_t values[kEffectSlots];
};

// The library's one record: the use in progress.
struct Library {
  Stage stage = Stage::Closed;
  Buffer<char> path;  // of the loaded script, terminated
  LoadedScript script;
  AddedEffect effects[kMaxEffects] = {};
  int effectCount = 0;
  char error[kErrorSize] = {};
};

Library g_library;

bool isOpen() { return g_library.stage != Stage::Closed; }

void setError(const char *text) { std::snprintf(g_library.error, kErrorSize, "%s", text); }

}  // namespace

bool initialize() {
  // Drops whatever an unfinished earlier use left behind, so the new one starts without its script
  // or effects.
  finish();
  g_library.stage = Stage::Open;
  return true;
}

// The error text is left alone, so it can still be read after the use has ended.
void finish() {
  Library &lib = g_library;
  lib.stage = Stage::Closed;
  lib.path.release();
  lib.script = LoadedScript{};
  lib.effectCount = 0;
}

bool loadScriptFromFile(const char *path) {
  Library &lib = g_library;
  if (!isOpen() || !path) return false;
  // A new load replaces the old script, whether or not it succeeds.
  lib.stage = Stage::Open;
  lib.path.release();
  lib.script = LoadedScript{};
  Buffer<uint8_t> data;
  if (!codec::readWholeFile(path, data, kMaxScriptBytes)) {
    setError("cannot read the file");
    return false;
  }
  // Loaded into a local and moved into the record only once the path is stored too, so a failure
  // at either step leaves the stage at Open with no script.
  LoadedScript script;
  if (!loadScript(data.data(), data.size(), path, script, lib.error, kErrorSize)) return false;
  const size_t length = std::strlen(path);
  if (!lib.path.tryAllocate(length + 1)) {
    setError("not enough memory");
    return false;
  }
  std::memcpy(lib.path.data(), path, length + 1);
  lib.script = std::move(script);
  lib.stage = Stage::Loaded;
  lib.error[0] = '\0';
  return true;
}

// Repeating the call once Prepared is allowed and changes nothing.
bool initBuffers() {
  Library &lib = g_library;
  if (lib.stage != Stage::Loaded && lib.stage != Stage::Prepared) return false;
  lib.stage = Stage::Prepared;
  return true;
}

bool readScriptHeaderFromFile(const char *path, int32_t header[kHeaderValues]) {
  const Library &lib = g_library;
  // Prepared is reached only through a successful load, so the stored path is set here. The
  // comparison is by exact text: another spelling of the same file's path is refused.
  if (lib.stage != Stage::Prepared || !path || !header || std::strcmp(path, lib.path.data()) != 0) return false;
  for (int i = 0; i < kHeaderValues; ++i) header[i] = 0;
  header[4] = lib.script.width;
  header[5] = lib.script.height;
  return true;
}

bool executeScript(uint8_t *pixels, size_t capacity) {
  Library &lib = g_library;
  if (lib.stage != Stage::Prepared || !pixels) return false;
  // A 100 x 50 script needs 20000 bytes. The stage stays Prepared after the render, which lets it
  // be repeated.
  const size_t bytes = size_t(lib.script.width) * size_t(lib.script.height) * 4;
  if (capacity < bytes) {
    setError("the buffer is smaller than the image");
    return false;
  }
  if (!renderScript(lib.script, lib.path.data(), pixels, lib.error, kErrorSize)) return false;
  lib.error[0] = '\0';
  return true;
}

bool addEffect(int32_t number, int32_t one) {
  Library &lib = g_library;
  const EffectSpec *spec = findEffect(number);
  if (!isOpen() || !spec || one != 1 || lib.effectCount == kMaxEffects) return false;
  AddedEffect &added = lib.effects[lib.effectCount++];
  added.spec = spec;
  // Slots the effect does not list stay 0; the listed ones start at their fallback, so an effect
  // can run without any value being set.
  for (int32_t &v : added.values) v = 0;
  for (int i = 0; i < spec->slotCount; ++i) added.values[spec->slots[i].slot] = spec->slots[i].fallback;
  return true;
}

bool setEffectValue(int32_t effect, int32_t slot, int32_t value) {
  Library &lib = g_library;
  if (!isOpen() || effect < 0 || effect >= lib.effectCount) return false;
  // With three effects added, effect 0 is index 2 and effect 2 is index 0. Adding another effect
  // shifts these numbers, so values are best set right after each add.
  AddedEffect &added = lib.effects[lib.effectCount - 1 - effect];
  const EffectSlot *spec = findSlot(*added.spec, slot);
  // The slot lookup must succeed before the caller's number is used as an index into values.
  if (!spec || value < spec->low || value > spec->high) return false;
  added.values[slot] = value;
  return true;
}

bool executeScriptOnImage(uint8_t *rgba, int32_t width, int32_t height) {
  Library &lib = g_library;
  if (!isOpen() || lib.effectCount == 0 || !rgba || width <= 0 || height <= 0) return false;
  // With more than one effect a late failure must not leave the early ones.
  Buffer<uint8_t> backup;
  const size_t bytes = size_t(width) * size_t(height) * 4;
  // A single effect runs without a copy, so its apply must itself leave the pixels unchanged when
  // it returns false.
  if (lib.effectCount > 1) {
    if (!backup.tryAllocate(bytes)) return false;
    std::memcpy(backup.data(), rgba, bytes);
  }
  for (int i = 0; i < lib.effectCount; ++i) {
    const AddedEffect &e = lib.effects[i];
    if (!e.spec->apply(rgba, width, height, e.values)) {
      if (backup) std::memcpy(rgba, backup.data(), bytes);
      return false;
    }
  }
  return true;
}

// Points into the global record, so a later load or render can change the text under the caller.
// Effect calls, and calls refused for their stage, do not update it.
const char *lastScriptError() { return g_library.error; }

}  // namespace mur::isl
