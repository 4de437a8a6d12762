#include "script_fuzz_entries.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "outside/image_script.h"
#include "outside/script_render.h"

namespace murfuzz {
namespace {

void check(bool ok) {
  if (!ok) abort();
}

constexpr int64_t kMaxRenderedPixels = 64 * 64;
constexpr size_t kGuard = 16;

}  // namespace

// Input that does not start with the marker line is taken as the chunk, so
// most inputs reach the sandbox. A loaded script of a small size is also
// rendered, into a buffer with guard bytes behind it.
int scriptLoad(const uint8_t *data, size_t size) {
  const size_t marker = sizeof mur::isl::kScriptMarker - 1;
  std::vector<uint8_t> text;
  if (size < marker || std::memcmp(data, mur::isl::kScriptMarker, marker) != 0) {
    text.assign(mur::isl::kScriptMarker, mur::isl::kScriptMarker + marker);
    text.push_back('\n');
  }
  text.insert(text.end(), data, data + size);

  mur::isl::LoadedScript script;
  char error[256] = {};
  if (!mur::isl::loadScript(text.data(), text.size(), "fuzz.mis", script, error, sizeof error)) {
    check(error[0] != '\0');
    return 0;
  }
  check(script.width >= 1 && script.width <= mur::isl::kMaxScriptSide);
  check(script.height >= 1 && script.height <= mur::isl::kMaxScriptSide);
  const int64_t pixels = int64_t(script.width) * script.height;
  if (pixels > kMaxRenderedPixels) return 0;
  const size_t bytes = size_t(pixels) * 4;
  std::vector<uint8_t> out(bytes + kGuard, 0xA5);
  if (!mur::isl::renderScript(script, "fuzz.mis", out.data(), error, sizeof error)) {
    for (size_t i = 0; i < bytes; ++i) check(out[i] == 0);
  }
  for (size_t i = bytes; i < out.size(); ++i) check(out[i] == 0xA5);
  return 0;
}

}  // namespace murfuzz
