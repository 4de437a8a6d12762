// What the machine reports about free memory (the Windows memory status).
#pragma once

#include <cstddef>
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

// The value of a "Name:   value kB" line of /proc/meminfo or
// /proc/self/status text, in kB; -1 when there is none.
int64_t statusFieldKB(const char *text, const char *name) noexcept;
// A small text file read whole into buf (size bytes, terminated); false
// when it cannot be read or is empty.
bool readSmallTextFile(const char *path, char *buf, size_t size) noexcept;

}  // namespace mur::platform
