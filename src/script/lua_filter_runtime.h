// One run of a filter script over the current layer: the script reads the
// source RGBA32 work buffer, writes the destination one, and on success the
// destination becomes the layer's content, seen through the mask.
//
// Filter scripts are files users share, so by default they run in the
// script sandbox (with os.clock, os.time and os.date besides): an
// instruction budget the host may set (by default it grows with the
// document's size), a wall-clock backstop and a memory cap. A script the
// host marks as trusted may run on LuaJIT instead (see lua_filter_trusted.h).
#pragma once

#include <cstdint>

#include "script/lua_filter_context.h"

namespace mur::script {

struct FilterLimits {
  int64_t instructions = 0;  // 0: kBaseInstructions + kInstructionsPerPixel a document pixel
  double seconds = 0;        // 0: kDefaultSeconds
  size_t memoryBytes = 0;    // 0: kDefaultMemory
};
constexpr int64_t kBaseInstructions = 100'000'000;
constexpr int64_t kInstructionsPerPixel = 2'000;
constexpr double kDefaultSeconds = 600;
constexpr size_t kDefaultMemory = size_t(1) << 30;
// Script files beyond this are not read.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;

void setFilterLimits(const FilterLimits &limits) noexcept;
const FilterLimits &filterLimits() noexcept;

constexpr const char *kScriptErrorCaption = "Lua Script Error";

// Does nothing without both RGBA32 work buffers.
void runLuaFilter(const char *path, const FilterArguments &args);

}  // namespace mur::script
