// Image scripts: the file format and the render, in the script sandbox.
//
// A script file is UTF-8 text whose first line is exactly
// "#murlib-image-script 1"; the rest is a Lua 5.1 chunk. The chunk sets the
// globals `width` and `height` (whole numbers, 1..kMaxScriptSide) and
// defines exactly one of
//   pixel(x, y) -> red, green, blue[, alpha]  called for every pixel, rows
//       top to bottom, x and y from 0; values 0-255 (truncated, limited to
//       0-255), alpha 255 when left out;
//   paint()  called once on a canvas of transparent black, drawing through
//       the `draw` table (below).
// The drawing table writes pixels (no blending); coordinates are truncated,
// drawing is clipped to the canvas, alpha is 255 when left out:
//   draw.fill(r, g, b[, a])                  the whole canvas
//   draw.rect(x, y, w, h, r, g, b[, a])      columns x..x+w-1, rows y..y+h-1
//   draw.disc(cx, cy, radius, r, g, b[, a])  every pixel whose centre
//                                            (x + 0.5, y + 0.5) lies within
//                                            radius of (cx, cy)
//   draw.point(x, y, r, g, b[, a])
// draw works only while paint() runs.
//
// Every load and every render runs in a fresh sandbox, so a render gives the
// same bytes every time (math.random starts from the same seed). Budgets:
// kBaseInstructions for the chunk's own run at load, and kBaseInstructions +
// kInstructionsPerPixel x width x height for a render; each drawn pixel
// counts one step. The memory cap is kScriptMemory. The time limit gives
// every run its budget at kSlowestInstructionsPerSecond, about a hundred
// times slower than ordinary Lua code runs, so that only a script that
// makes Lua copy or compare huge strings over and over meets it (10 s for
// a load).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/alloc.h"

namespace mur::isl {

constexpr char kScriptMarker[] = "#murlib-image-script 1";
constexpr int64_t kBaseInstructions = 20'000'000;
constexpr int64_t kInstructionsPerPixel = 1'000;
constexpr size_t kScriptMemory = size_t(64) << 20;
constexpr double kSlowestInstructionsPerSecond = 2'000'000;
constexpr size_t kMaxScriptBytes = size_t(4) << 20;

// The one size check for every script: 1..kMaxScriptSide each way.
bool usableScriptSide(double side) noexcept;

struct LoadedScript {
  Buffer<char> chunk;  // the text after the marker line
  size_t chunkSize = 0;
  int32_t width = 0, height = 0;
};

// Checks the marker line, runs the chunk once and reads its size. False
// (with the reason in error) for a file that is not a script or a chunk
// that fails or gives an unusable size.
bool loadScript(const uint8_t *data, size_t size, const char *name, LoadedScript &out, char *error,
                size_t errorSize) noexcept;

// Renders the script at its loaded size into width x height x 4 bytes of
// blue, green, red, alpha. A failed render leaves the bytes zero.
bool renderScript(const LoadedScript &script, const char *name, uint8_t *bgra, char *error,
                  size_t errorSize) noexcept;

}  // namespace mur::isl
