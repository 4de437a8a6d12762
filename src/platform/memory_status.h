// What the machine reports about free memory (the Windows memory status).
#pragma once

#include <cstdint>

namespace mur::platform {

// The smaller of the available physical memory and the available page file,
// in kilobytes, read from /proc/meminfo:
//   physical:  MemAvailable, the kernel's own estimate of what it can give
//              without swapping (free RAM alone undercounts the page cache
//              it hands back);
//   page file: CommitLimit - Committed_AS when vm.overcommit_memory is 2
//              (the kernel then refuses commitments past the limit), else
//              MemAvailable + SwapFree;
// neither below 0. 0 when nothing can be read.
int64_t availableMemoryKB() noexcept;

// The same from the text of /proc/meminfo and the overcommit mode.
int64_t availableMemoryKB(const char *meminfo, int overcommitMode) noexcept;

}  // namespace mur::platform
