#include "platform/memory_status.h"

#include <sys/sysinfo.h>

namespace mur::platform {

int64_t availableMemoryKB() noexcept {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  const int64_t unit = info.mem_unit ? info.mem_unit : 1;
  const int64_t physical = int64_t(info.freeram + info.bufferram) * unit / 1024;
  // The page file of Windows is physical memory plus swap here.
  const int64_t pageFile = physical + int64_t(info.freeswap) * unit / 1024;
  return physical < pageFile ? physical : pageFile;
}

}  // namespace mur::platform
