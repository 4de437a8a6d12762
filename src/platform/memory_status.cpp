/*
 * Small /proc text files are read into stack buffers, fields are looked up by name, and the memory
 * figure is worked out from them, with 0 as the answer when the basic field is missing.
 */
#include "platform/memory_status.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mur::platform {
int64_t availableMemoryKB(const char *meminfo, int overcommitMode) noexcept {
  const int64_t available = statusFieldKB(meminfo, "MemAvailable");
  if (available < 0) return 0;
  int64_t pageFile;
  if (overcommitMode == 2) {
    const int64_t limit = statusFieldKB(meminfo, "CommitLimit"), committed = statusFieldKB(meminfo, "Committed_AS");
    pageFile = limit >= 0 && committed >= 0 ? limit - committed : 0;
  } else {
    // A missing SwapFree yields -1 and counts as no swap.
    pageFile = available + std::max<int64_t>(statusFieldKB(meminfo, "SwapFree"), 0);
  }
  // Commitments can exceed the limit, making the difference negative; that reports 0.
  return std::max<int64_t>(std::min(available, pageFile), 0);
}

int64_t availableMemoryKB() noexcept {
  char meminfo[8192], mode[16];
  if (!readSmallTextFile("/proc/meminfo", meminfo, sizeof meminfo)) return 0;
  const int overcommit = readSmallTextFile("/proc/sys/vm/overcommit_memory", mode, sizeof mode) ? std::atoi(mode) : 0;
  return availableMemoryKB(meminfo, overcommit);
}

int64_t statusFieldKB(const char *text, const char *name) noexcept {
  const size_t n = std::strlen(name);
  for (const char *p = text; p && *p;) {
    // The name must start a line and be followed by the colon, so "Swap" does not match
    // "SwapFree:". strtoll skips the blanks and stops before the unit.
    if (std::strncmp(p, name, n) == 0 && p[n] == ':') return std::strtoll(p + n + 1, nullptr, 10);
    p = std::strchr(p, '\n');
    if (p) ++p;
  }
  return -1;
}

bool readSmallTextFile(const char *path, char *buf, size_t size) noexcept {
  std::FILE *f = std::fopen(path, "r");
  if (!f) return false;
  // One byte is kept for the terminator, so size must be at least 1.
  const size_t got = std::fread(buf, 1, size - 1, f);
  std::fclose(f);
  buf[got] = '\0';
  return got > 0;
}

}  // namespace mur::platform
