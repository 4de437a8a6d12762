#include "io/system_queries.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "platform/x_composition.h"

namespace mur {
namespace {

char g_startDir[kStartDirSize] = {};
char g_dirInfo[kDirInfoSize] = {};
Appearance g_appearance;
std::string g_meminfoPath = "/proc/meminfo", g_statusPath = "/proc/self/status";

constexpr char kSystemFolder[] = "/usr/share";
constexpr uint64_t kUserAddressSpace = uint64_t(1) << 47;

// The value of a "Name:   value kB" line in kB, or -1.
int64_t fieldKB(const char *text, const char *name) {
  const size_t n = std::strlen(name);
  for (const char *p = text; p && *p;) {
    if (std::strncmp(p, name, n) == 0 && p[n] == ':') return std::strtoll(p + n + 1, nullptr, 10);
    p = std::strchr(p, '\n');
    if (p) ++p;
  }
  return -1;
}

int32_t megabytes(uint64_t bytes) { return int32_t(uint32_t(bytes >> 20)); }
int32_t megabytesFromKB(int64_t kb) { return kb <= 0 ? 0 : megabytes(uint64_t(kb) << 10); }

bool readText(const std::string &path, char *buf, size_t size) {
  std::FILE *f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  const size_t got = std::fread(buf, 1, size - 1, f);
  std::fclose(f);
  buf[got] = '\0';
  return true;
}

uint64_t addressSpaceLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kUserAddressSpace)
    return limit.rlim_cur;
  return kUserAddressSpace;
}

void keepOrReplace(int32_t &field, int32_t value) {
  if (value >= 0) field = value;
}

}  // namespace

void setStartDirectory(const char *path) noexcept {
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
    case MemoryFigure::AvailablePhysical: return megabytesFromKB(fieldKB(s.meminfo, "MemAvailable"));
    case MemoryFigure::TotalPaging: return megabytesFromKB(fieldKB(s.meminfo, "CommitLimit"));
    case MemoryFigure::AvailablePaging: {
      const int64_t limit = fieldKB(s.meminfo, "CommitLimit"), committed = fieldKB(s.meminfo, "Committed_AS");
      return limit < 0 || committed < 0 ? 0 : megabytesFromKB(limit - committed);
    }
    case MemoryFigure::TotalVirtual: return megabytes(s.addressSpaceBytes);
    case MemoryFigure::AvailableVirtual: {
      const int64_t size = fieldKB(s.status, "VmSize");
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
      s.totalRamBytes = uint64_t(info.totalram) * (info.mem_unit ? info.mem_unit : 1);
      break;
    }
    case MemoryFigure::AvailablePhysical:
    case MemoryFigure::TotalPaging:
    case MemoryFigure::AvailablePaging:
      if (!readText(g_meminfoPath, meminfo, sizeof meminfo)) return 0;
      break;
    case MemoryFigure::AvailableVirtual:
      if (!readText(g_statusPath, status, sizeof status)) return 0;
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
