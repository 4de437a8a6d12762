// What the machine reports about free memory (the Windows memory status).
#pragma once

#include <cstdint>

namespace mur::platform {
// The smaller of the available physical memory and the available swap plus
// physical memory, in kilobytes.
int64_t availableMemoryKB() noexcept;
}  // namespace mur::platform
