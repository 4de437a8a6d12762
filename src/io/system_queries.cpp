/*
 * Answers small host queries from file-level state and the running system. Memory figures work in
 * two steps: one overload gathers just the sources a figure needs, the other computes from those
 * sources alone, so it can be fed prepared text. System events only ever raise the engine's
 * displayChanged flag here; nothing in this code lowers it.
 */
#include "io/system_queries.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "platform/memory_status.h"
#include "platform/x_composition.h"

namespace mur {
namespace {

char g_startDir[kStartDirSize] = {};
char g_dirInfo[kDirInfoSize] = {};
Appearance g_appearance;
std::string g_meminfoPath = "/proc/meminfo", g_statusPath = "/proc/self/status";

constexpr char kSystemFolder[] = "/usr/share";
constexpr uint64_t kUserAddressSpace = uint64_t(1) << 47;

// Shifts by 20 bits and rounds down: the full 47-bit address space gives 134,217,728, which still
// fits in an int32_t.
int32_t megabytes(uint64_t bytes) { return int32_t(uint32_t(bytes >> 20)); }
// Zero and negative values give 0, which covers both a field reported as negative and a difference
// below 0.
int32_t megabytesFromKB(int64_t kb) { return kb <= 0 ? 0 : megabytes(uint64_t(kb) << 10); }

uint64_t addressSpaceLimit() {
  rlimit limit{};
  // An unlimited or larger RLIMIT_AS is replaced by the 47-bit bound, so the result never exceeds
  // it.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kUserAddressSpace)
    return limit.rlim_cur;
  return kUserAddressSpace;
}

void keepOrReplace(int32_t &field, int32_t value) {
  if (value >= 0) field = value;
}

}  // namespace

void setStartDirectory(const char *path) noexcept {
  // The longest path kept is 1,023 characters, leaving room for the terminator; a longer one is
  // refused whole, not cut.
  if (!path || std::strlen(path) >= kStartDirSize) return;
  std::memcpy(g_startDir, path, std::strlen(path) + 1);
}

const char *startDirectory() noexcept { return g_startDir; }

const Appearance &appearance() noexcept { return g_appearance; }

void setAppearance(const Appearance &v) noexcept {
  keepOrReplace(g_appearance.background, v.background);
  keepOrReplace(g_appearance.text, v.text);
  keepOrReplace(g_appearance.caption, v.caption);
  keepOrReplace(g_appearance.smallCaption, v.smallCaption);
  keepOrReplace(g_appearance.fixedFrame, v.fixedFrame);
}

int32_t memoryFigure(MemoryFigure which, const MemorySources &s) noexcept {
  switch (which) {
    case MemoryFigure::TotalPhysical: return megabytes(s.totalRamBytes);
    case MemoryFigure::AvailablePhysical: return megabytesFromKB(platform::statusFieldKB(s.meminfo, "MemAvailable"));
    case MemoryFigure::TotalPaging: return megabytesFromKB(platform::statusFieldKB(s.meminfo, "CommitLimit"));
    case MemoryFigure::AvailablePaging: {
      const int64_t limit = platform::statusFieldKB(s.meminfo, "CommitLimit"), committed = platform::statusFieldKB(s.meminfo, "Committed_AS");
      // Each field is tested before subtracting, or a missing Committed_AS of -1 would add to the
      // limit. With 8,388,608 kB and 6,291,456 kB committed the answer is 2,048.
      return limit < 0 || committed < 0 ? 0 : megabytesFromKB(limit - committed);
    }
    case MemoryFigure::TotalVirtual: return megabytes(s.addressSpaceBytes);
    case MemoryFigure::AvailableVirtual: {
      const int64_t size = platform::statusFieldKB(s.status, "VmSize");
      // Tested first because the subtraction is unsigned and would wrap to a huge figure if VmSize
      // exceeded the limit.
      if (size < 0 || uint64_t(size) << 10 >= s.addressSpaceBytes) return 0;
      return megabytes(s.addressSpaceBytes - (uint64_t(size) << 10));
    }
  }
  return 0;
}

int32_t memoryFigure(MemoryFigure which) noexcept {
  char meminfo[8192] = {}, status[8192] = {};
  MemorySources s;
  s.meminfo = meminfo;
  s.status = status;
  switch (which) {
    case MemoryFigure::TotalPhysical: {
      struct sysinfo info {};
      if (sysinfo(&info) != 0) return 0;
      // totalram counts units of mem_unit bytes; a unit of 0 is taken as 1. Widening before the
      // product keeps it in 64 bits.
      s.totalRamBytes = uint64_t(info.totalram) * (info.mem_unit ? info.mem_unit : 1);
      break;
    }
    case MemoryFigure::AvailablePhysical:
    case MemoryFigure::TotalPaging:
    case MemoryFigure::AvailablePaging:
      if (!platform::readSmallTextFile(g_meminfoPath.c_str(), meminfo, sizeof meminfo)) return 0;
      break;
    case MemoryFigure::AvailableVirtual:
      if (!platform::readSmallTextFile(g_statusPath.c_str(), status, sizeof status)) return 0;
      // Free virtual memory needs the address-space limit as well as VmSize, so this case must run
      // on into the next.
      [[fallthrough]];
    case MemoryFigure::TotalVirtual: s.addressSpaceBytes = addressSpaceLimit(); break;
  }
  return memoryFigure(which, s);
}

int32_t isCompositionEnabled() noexcept { return platform::compositingManagerRunning() ? 1 : 0; }

void notifySystemEvent(int32_t message, int32_t wParam) noexcept {
  constexpr int32_t kSettingChange = 0x1A, kUserChanged = 0x54, kDisplayChange = 0x7E, kActivateApp = 0x1C,
                    kPowerBroadcast = 0x218, kActivated = 1, kResumeSuspend = 7;
  switch (message) {
    case kSettingChange:
    case kUserChanged:
    case kDisplayChange: engine().displayChanged = true; break;
    case kActivateApp:
      if (wParam == kActivated) engine().displayChanged = true;
      break;
    case kPowerBroadcast:
      if (wParam == kResumeSuspend) engine().displayChanged = true;
      break;
    default: break;
  }
}

const char *systemFolder() noexcept {
  // Rewritten on each call, so whatever a caller wrote into the buffer does not last.
  std::snprintf(g_dirInfo, sizeof g_dirInfo, "%s", kSystemFolder);
  return g_dirInfo;
}

namespace system_seam {
void setProcFiles(const char *meminfo, const char *status) noexcept {
  g_meminfoPath = meminfo ? meminfo : "/proc/meminfo";
  g_statusPath = status ? status : "/proc/self/status";
}
}  // namespace system_seam

}  // namespace mur
