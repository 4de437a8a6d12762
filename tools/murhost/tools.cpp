#include "tools.h"

#include <cstdio>
#include <cstdlib>

#include "murlib.h"

namespace murhost {
namespace {

// name, look, strength, rim, inverted, grit (dot size, dot threshold, fill
// threshold, change length), colour variations (dab, pixel, luminance),
// mix type, paper, blend buffer (pickup, tint, blend strength).
constexpr BuiltInTool kTools[] = {
    {"soft", "soft round airbrush", 1.0f, 255, 0, 0, 0, 0, 0, 0, 0, 0, 32, false, 0, 0, 0},
    {"pen", "nearly hard round pen", 1.0f, 64, 0, 0, 0, 0, 0, 0, 0, 0, 32, false, 0, 0, 0},
    {"chalk", "dot grit: grains of 2 pixels, density picks how many take paint", 1.0f, 96, 0, 2, 200, 220, 4, 0, 0,
     0, 32, false, 0, 0, 0},
    {"paper", "soft round thinned by the paper texture", 1.0f, 160, 0, 0, 0, 0, 0, 0, 0, 0, 32, true, 0, 0, 0},
    {"jitter", "colour varied per dab and per pixel, luminance per pixel", 1.0f, 200, 0, 0, 0, 0, 0, 90, 50, 80, 32,
     false, 0, 0, 0},
    {"marker", "Multiply: overlapping dabs darken", 0.7f, 48, 0, 0, 0, 0, 0, 0, 0, 0, 33, false, 0, 0, 0},
    {"glow", "Screen: overlapping dabs lighten", 1.0f, 255, 0, 0, 0, 0, 0, 0, 0, 0, 34, false, 0, 0, 0},
    {"smudge", "drags the paint underneath along the stroke", 1.0f, 160, 0, 0, 0, 0, 0, 0, 0, 0, 32, false, 24, 0, 256},
    {"mix", "wet paint: the brush colour mixes with the paint underneath", 1.0f, 128, 0, 0, 0, 0, 0, 0, 0, 0, 32, false,
     64, 48, 224},
};

}  // namespace

std::span<const BuiltInTool> builtInTools() { return kTools; }

const BuiltInTool &toolNamed(std::string_view name) {
  for (const auto &t : kTools)
    if (name == t.name) return t;
  std::fprintf(stderr, "murhost: no built-in tool named %.*s\n", int(name.size()), name.data());
  std::abort();
}

void applyTool(const BuiltInTool &t, int size, int mixType) {
  MUR_SetSize(size);
  const bool blending = t.pickup > 0;
  MUR_SetTool(t.strength, t.gritDotSize, t.gritDotThreshold, t.gritFillThreshold, t.rim, 0, t.gritChangeLength,
              blending ? t.blendStrength : 0, 0, blending ? 1 : 0, 0, t.inverted, 0, "", "", 0);
  MUR_SetMixMode(mixType ? mixType : t.mixType, 256);
  MUR_SetColorVary(t.colourVary);
  // 0 switches a variation off and keeps its table for the next tool.
  MUR_SetPixColorVary(t.pixColourVary);
  MUR_SetPixLumVary(t.pixLumVary);
}

}  // namespace murhost
